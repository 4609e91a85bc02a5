/*
 * Tests the undoing of a closed month: choosing the archive to reopen, the full reversal,
 * refusals, failing steps and a killed process. Most cases start from closeMarch, which leaves an
 * archive of March and an open April, and then call reverseClosing. The outcome has to be one of
 * two whole states: verifyReopened describes the reopened book, and a snapshot taken beforehand
 * describes the untouched one. Steps are reached through an observer that reverseClosing calls
 * with the step it has come to, which lets a test place an obstacle or die there.
 */
#include "closing/ReverseClosing.h"
#include "ClosingFixture.h"
#include "TestRegistry.h"
#include "books/BookCatalog.h"
#include "store/JournalRecord.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

// Lets ReverseStep travel through QVariant, which the addColumn and QFETCH calls below need. It
// has to stand outside any namespace, so the type is written with its full name.
Q_DECLARE_METATYPE(tolvane::ReverseStep)

namespace {

const QString book = ClosingFixture::book();
const QString closedName = QStringLiteral("2021年3月1日-2021年3月31日");
const QString nextName = QStringLiteral("2021年4月1日");

// Each record as "reason|status|cash in|bank out".
QStringList recordsOf(const QString &path)
{
    // A table that does not open gives a single line with the error instead of an empty list, so
    // the comparison that uses it fails and shows the reason.
    RecordTable table;
    if (!table.openTable(path))
        return {QStringLiteral("cannot open: ") + table.lastError()};
    QStringList found;
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords())
        found << QStringList {table.readField(JournalField::Reason).toString(),
            table.readField(JournalField::Status).toString(), table.readField(JournalField::CashIn).toString(),
            table.readField(JournalField::BankOut).toString()}
                     .join(u'|');
    return found;
}

// The second part, the status, is empty in both lines: closing marks the records 结账, and reversing
// has to take that mark away again.
const QStringList reopened {QStringLiteral("收房租||100.00|0"), QStringLiteral("||0|20.25")};

// March closed with two entries, the next period made by the closing.
void closeMarch(ClosingFixture &f)
{
    addEntries(f);
    const ClosingOutcome outcome = f.close();
    QVERIFY2(outcome.closed, qPrintable(outcome.failure));
}

// The book as a reverse closing of March leaves it.
void verifyReopened(const ClosingFixture &f)
{
    QCOMPARE(listPeriods(f.run.path(), book), QStringList({closedName, nextName}));
    QCOMPARE(recordsOf(f.paths.periodDatabasePath(book, closedName)), reopened);
    QCOMPARE(closedPeriodArchives(f.paths, book), QStringList());
    // Hidden files are listed too, so a staged copy or a journal left in the book folder makes
    // this comparison fail. The expected names stand in the order of the default sorting by name.
    QCOMPARE(QDir(f.paths.bookFolder(book)).entryList(QDir::Files | QDir::Hidden),
        QStringList({closedName + u".edb"_qs, nextName + u".edb"_qs}));
    QCOMPARE(f.setting(closedName, PeriodSettings::unitName), QStringLiteral("某某村委会"));
}

} // namespace

class ReverseClosingTest : public QObject
{
    Q_OBJECT
private slots:
    void choosesTheLatestStart_data()
    {
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QString>("latest");
        const QString january = QStringLiteral("2021年1月1日-2021年3月31日.edb");
        const QString april = QStringLiteral("2021年4月1日-2021年4月30日.edb");
        const QString octoberBefore = QStringLiteral("2020年10月1日-2020年12月31日.edb");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("later listed last") << QStringList({january, april}) << april;
        QTest::newRow("later listed first") << QStringList({april, january}) << april;
        // A name sorting after the later one's (“2021年1…” > “2020年1…”, but also “10月” < “4月”).
        QTest::newRow("not by the text") << QStringList({octoberBefore, april, january}) << april;
        // Both ranges start on 1 April. The one ending on 5 April is expected because it is listed
        // first; the later end of the other, 30 April, does not count.
        QTest::newRow("equal starts keep the first")
            << QStringList({u"2021年4月1日-2021年4月5日.edb"_qs, april}) << u"2021年4月1日-2021年4月5日.edb"_qs;
    }
    void choosesTheLatestStart()
    {
        QFETCH(QStringList, archives);
        QFETCH(QString, latest);
        QCOMPARE(latestClosedArchive(archives), latest);
    }

    // Only the plain period name is expected back: the name with a leading dot and ".staging" is a
    // copy not yet finished, and the text file is no archive at all.
    void listsArchivesWithoutAStagedOne()
    {
        ClosingFixture f;
        const QDir folder(f.paths.archiveFolder(book));
        writeBytes(folder.filePath(closedName + u".edb"_qs), "x");
        writeBytes(folder.filePath(u'.' + closedName + u".staging.edb"_qs), "x");
        writeBytes(folder.filePath(u"说明.txt"_qs), "x");
        QCOMPARE(closedPeriodArchives(f.paths, book), QStringList {closedName + u".edb"_qs});
    }

    // Close, reverse, change, close again: the restored period closes into its archive and makes no
    // further period beside the one the first closing made.
    void roundTrip()
    {
        ClosingFixture f;
        closeMarch(f);
        QCOMPARE(successorOf(f.paths, book, closedName), nextName);
        QCOMPARE(reverseClosing(f.paths, book, closedName), QString());
        verifyReopened(f);

        RecordTable live;
        QVERIFY(live.openTable(f.paths.periodDatabasePath(book, closedName)));
        live.gotoRecord(1);
        // Fields count from 1 and list positions from 0, so a list of Reason values ends exactly
        // with the reason. The values before it stay invalid QVariants.
        QVariantList changed(JournalField::Reason);
        changed[JournalField::Reason - 1] = QStringLiteral("收房租（更正）");
        QVERIFY(live.rewriteRecord(changed));
        const ClosingRequest again {f.run.path(), book, closedName, QDate(2021, 3, 1), QDate(2021, 3, 31),
            QStringLiteral("180.00"), QStringLiteral("75.50"), false};
        const ClosingOutcome outcome = closePeriod(again, live, f.run.prompter);
        QVERIFY2(outcome.closed, qPrintable(outcome.failure));
        // April already exists from the first closing, so the second one reports no new period.
        QCOMPARE(outcome.nextPeriod, QString());
        QCOMPARE(listPeriods(f.run.path(), book), QStringList {nextName});
        QCOMPARE(closedPeriodArchives(f.paths, book), QStringList {closedName + u".edb"_qs});
        // Parts 0 to 1 are the reason and the status: the archive must hold the corrected text,
        // not that of the first closing, and be marked closed again. With no records, value(0)
        // gives an empty string and the comparison fails.
        QCOMPARE(recordsOf(f.paths.archivePath(book, closedName)).value(0).section(u'|', 0, 1),
            QStringLiteral("收房租（更正）|结账"));
    }

    void refusesWithoutChange_data()
    {
        QTest::addColumn<QString>("obstacle"); // made before the reverse closing
        QTest::addColumn<bool>("asFolder");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a table of the period's name")
            << QStringLiteral("data/测试账套/") + closedName + u".edb"_qs << false << QStringLiteral("已经有期间");
        QTest::newRow("a closing under way")
            << QStringLiteral("data/测试账套/.closing-journal") << false << QStringLiteral("尚未完成");
        QTest::newRow("no settings folder")
            << QStringLiteral("data/测试账套/") + closedName << true << QStringLiteral("设置文件夹");
    }
    void refusesWithoutChange()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, asFolder);
        QFETCH(QString, failure);
        ClosingFixture f;
        closeMarch(f);
        // Here asFolder means that the folder is taken away, not that one is made: the missing
        // settings folder is itself the obstacle.
        if (asFolder)
            QVERIFY(QDir(f.run.file(obstacle)).removeRecursively());
        else
            writeBytes(f.run.file(obstacle), "x");
        // Taken after the obstacle is made, so the comparison below also proves that the obstacle
        // was left alone.
        const auto before = f.snapshot();
        const QString outcome = reverseClosing(f.paths, book, closedName);
        QVERIFY2(outcome.contains(failure), qPrintable(outcome));
        QVERIFY2(outcome.contains(QStringLiteral("保持原样")), qPrintable(outcome));
        QCOMPARE(f.snapshot(), before);
    }

    void leavesEverythingAsItWasWhenAStepFails_data()
    {
        QTest::addColumn<ReverseStep>("step");
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("the copy fails") << ReverseStep::StageCopy
                                        << QStringLiteral("data/测试账套/.") + closedName + u".reverse.edb"_qs;
        QTest::newRow("the copy cannot take the period's name")
            << ReverseStep::CommitCopy << QStringLiteral("data/测试账套/") + closedName + u".edb"_qs;
        QTest::newRow("the archive cannot be removed")
            << ReverseStep::RemoveArchive << QStringLiteral("期末备份/测试账套/") + closedName + u".edb-journal"_qs;
    }
    // Something stands, as a folder holding a file, in the step's way.
    void leavesEverythingAsItWasWhenAStepFails()
    {
        QFETCH(ReverseStep, step);
        QFETCH(QString, obstacle);
        ClosingFixture f;
        closeMarch(f);
        const auto before = f.snapshot();
        const QString outcome = reverseClosing(f.paths, book, closedName, [&](ReverseStep at) {
            // The obstacle may appear only now. The one for CommitCopy has the same path as the
            // table in refusesWithoutChange, and if it stood there from the start the reversal
            // would be refused before it reached this step.
            if (at == step) {
                QDir().mkpath(f.run.file(obstacle));
                writeBytes(f.run.file(obstacle + QStringLiteral("/x")), "x");
            }
        });
        QVERIFY2(outcome.contains(QStringLiteral("保持原样")), qPrintable(outcome));
        // Undoing must not sweep away what it did not make, so the file in the obstacle has to
        // survive. The obstacle is then taken out of the snapshot, as it was not there before.
        QVERIFY(QFileInfo::exists(f.run.file(obstacle + QStringLiteral("/x"))));
        QCOMPARE(without(f.snapshot(), obstacle), before);
    }

    void finishesOrUndoesAKilledReverseClosing_data()
    {
        QTest::addColumn<ReverseStep>("step");
        QTest::addColumn<bool>("restored");
        QTest::newRow("before the journal") << ReverseStep::WriteJournal << false;
        QTest::newRow("before the copy") << ReverseStep::StageCopy << false;
        QTest::newRow("before the copy's name") << ReverseStep::CommitCopy << false;
        // The removal of the archive is the turning point: killed before it, the period goes back
        // to closed; killed after it, with just the journal left to remove, the period stays open.
        QTest::newRow("before the archive goes") << ReverseStep::RemoveArchive << false;
        QTest::newRow("before the journal goes") << ReverseStep::RemoveJournal << true;
    }
    // The reverse closing runs in a child process, killed at the step; the next start then finds the
    // period either closed, as it was, or open again.
    void finishesOrUndoesAKilledReverseClosing()
    {
        QFETCH(ReverseStep, step);
        QFETCH(bool, restored);
        ClosingFixture f;
        closeMarch(f);
        const auto before = f.snapshot();
        QVERIFY(killedAt(
            step, [&](const ReverseObserver &observer) { reverseClosing(f.paths, book, closedName, observer); }));

        finishInterruptedReverseClosings(f.run.path(), f.run.prompter);
        if (restored)
            verifyReopened(f);
        else
            QCOMPARE(f.snapshot(), before);
        // Killed before the journal is written, the reversal has left nothing to recover and the
        // start says nothing. At the other steps exactly one message is expected, whether the work
        // was undone or finished.
        QCOMPARE(f.run.prompter.texts().size(), step == ReverseStep::WriteJournal ? 0 : 1);
    }
};

TOLVANE_TEST(ReverseClosingTest)
#include "ReverseClosingTest.moc"

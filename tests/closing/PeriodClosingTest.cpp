/*
 * Closes a period of a book and checks the files it leaves: archive, renamed settings folder, next
 * period and closing journal. closePeriod announces a step to an observer before doing it, and the
 * tests use that moment to put up an obstacle or to kill a child process. A closing that fails
 * must leave the run directory as it was; one that was killed is finished or undone by
 * finishInterruptedClosings. Accounts and entries are laid out first, and snapshots are taken
 * after that and before the closing.
 */
#include "ClosingFixture.h"
#include "FullDisk.h"
#include "TestRegistry.h"
#include "books/BookCatalog.h"
#include "closing/ClosingJournal.h"
#include "journal/JournalSettings.h"
#include "platform/IniFile.h"
#include "store/JournalRecord.h"
#include "store/TableCreation.h"
#include "store/ValueForms.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

// Lets a step be a column of the test tables, which QtTest keeps as QVariant.
Q_DECLARE_METATYPE(tolvane::ClosingStep)

namespace {

const QString closedName = QStringLiteral("2021年3月1日-2021年3月31日");
// The day after the closed range ends. A period made by a closing is named by its first day, an
// archive by its whole range.
const QString nextName = QStringLiteral("2021年4月1日");

void useAccounts(ClosingFixture &f, const QStringList &names, const QStringList &openings)
{
    f.period.setAccounts(names, openings);
    // Handling by account starts at two names. With none or one the state stays in single-account
    // mode, and the next period's journal then counts 0 accounts.
    f.run.state->multiBankAccounts = names.size() >= 2;
}

// The records of a table: the reason and status of each.
QStringList reasonsAndStatuses(const QString &path)
{
    RecordTable table;
    // A failed open comes back as the one element of the list, so the comparison in the test
    // prints the reason instead of an empty list.
    if (!table.openTable(path))
        return {QStringLiteral("cannot open: ") + table.lastError()};
    QStringList found;
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords())
        found << table.readField(JournalField::Reason).toString() + u'|'
                + table.readField(JournalField::Status).toString();
    return found;
}

// The book and the archives as a closing of March with the next period leaves them.
void verifyClosed(const ClosingFixture &f, const QString &expectedBalances, const QString &accountNames)
{
    const RunPaths &paths = f.paths;
    const QString book = ClosingFixture::book();
    QVERIFY(!QFileInfo::exists(paths.periodDatabaseFile(book, ClosingFixture::periodName())));
    QVERIFY(!QFileInfo::exists(paths.periodFolder(book, ClosingFixture::periodName())));
    // The settings are found under the range name now. They have gained the closed range and still
    // hold the unit name from before.
    QCOMPARE(f.setting(closedName, PeriodSettings::closedRange), closedName);
    QCOMPARE(f.setting(closedName, PeriodSettings::unitName), QStringLiteral("某某村委会"));
    // The second entry has no reason, hence the text that begins with the bar. Both records carry
    // the closed status.
    QCOMPARE(reasonsAndStatuses(paths.archivePath(book, closedName)),
        QStringList({QStringLiteral("收房租|结账"), QStringLiteral("|结账")}));
    // Hidden files are listed, so a staging copy left under its dotted name would break this
    // comparison.
    QCOMPARE(QDir(paths.archiveFolder(book)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {closedName + QStringLiteral(".edb")});
    QVERIFY(!QFileInfo::exists(ClosingJournal::pathOf(paths, book)));

    QCOMPARE(listPeriods(f.run.path(), book), QStringList {nextName});
    RecordTable next;
    QVERIFY2(next.openTable(paths.periodDatabasePath(book, nextName)), qPrintable(next.lastError()));
    QCOMPARE(next.recordCount(), qint64(0));
    const QString settings = paths.periodSettingsPath(book, nextName);
    // Comparing the whole key list and not just single values catches keys left over from an older
    // settings file, such as a closed range.
    QCOMPARE(IniFile::keys(settings, QStringLiteral("csz")),
        QStringList({QStringLiteral("sqxjjy"), QStringLiteral("sqyhjy"), QStringLiteral("dwmc"), QStringLiteral("ksrq"),
            QStringLiteral("djq"), QStringLiteral("sqyhjydzhje"), QStringLiteral("sqyhjydzhmc")}));
    QCOMPARE(f.setting(nextName, PeriodSettings::openingCash), QStringLiteral("180.00"));
    QCOMPARE(f.setting(nextName, PeriodSettings::openingBank), QStringLiteral("75.50"));
    QCOMPARE(f.setting(nextName, PeriodSettings::unitName), QStringLiteral("某某村委会"));
    QCOMPARE(f.setting(nextName, PeriodSettings::startDate), nextName);
    QCOMPARE(f.setting(nextName, PeriodSettings::periodNumber), QStringLiteral("4"));
    // A stored list ends with a comma after its last value: three balances read 10.00,-0.25,30.00,
    // while no accounts give an empty text.
    QCOMPARE(f.setting(nextName, PeriodSettings::accountOpenings), expectedBalances);
    QCOMPARE(f.setting(nextName, PeriodSettings::accountNames), accountNames);
}

} // namespace

class PeriodClosingTest : public QObject
{
    Q_OBJECT
private slots:
    void closesThePeriod_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<QStringList>("lastBalances");
        QTest::addColumn<QString>("expectedBalances");
        QTest::newRow("one account") << QStringList() << QStringList() << QStringList() << QString();
        // The second account goes from 20.00 to -0.25, so a closing that carried the openings
        // instead of the last balances would fail here, and so would one that lost the minus sign.
        QTest::newRow("three accounts") << QStringList({u"工行"_qs, u"农行"_qs, u"建行"_qs})
                                        << QStringList({u"10.00"_qs, u"20.00"_qs, u"30.00"_qs})
                                        << QStringList({u"10.00"_qs, u"-0.25"_qs, u"30.00"_qs})
                                        << QStringLiteral("10.00,-0.25,30.00,");
    }
    void closesThePeriod()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, openings);
        QFETCH(QStringList, lastBalances);
        QFETCH(QString, expectedBalances);
        ClosingFixture f;
        useAccounts(f, names, openings);
        addEntries(f, lastBalances);
        const ClosingOutcome outcome = f.close();
        QVERIFY2(outcome.closed, qPrintable(outcome.failure));
        QCOMPARE(outcome.unfinished, QStringList());
        QCOMPARE(outcome.nextPeriod, nextName);
        QVERIFY(!f.period.isOpen());
        verifyClosed(f, expectedBalances, joinCommaList(names));
        QCOMPARE(f.run.prompter.texts(), QStringList());

        // The journal of the next period starts from the carried balances.
        JournalSettings next(f.paths.periodDatabasePath(ClosingFixture::book(), nextName));
        QCOMPARE(next.read(), QStringList());
        QCOMPARE(next.openingCashText(), QStringLiteral("180.00"));
        QCOMPARE(next.journalBankCount(), int(names.size() >= 2 ? names.size() : 0));
        // Accounts are numbered from 1 while lastBalances starts at 0, so account 2 is compared
        // with element 1, which is -0.25. With a count of 0 the loop checks nothing.
        for (int k = 1; k <= next.journalBankCount(); ++k)
            QCOMPARE(next.accountOpening(k).toAmountText(), lastBalances.at(k - 1));
    }

    void closesAOneDayPeriod()
    {
        ClosingFixture f;
        addEntries(f);
        // Start and end may be the same day. The range name then repeats that day, and the next
        // period starts one day later, on 2 March.
        const ClosingOutcome outcome = f.close(f.request(QDate(2021, 3, 1), QDate(2021, 3, 1)));
        QVERIFY2(outcome.closed, qPrintable(outcome.failure));
        QCOMPARE(outcome.nextPeriod, QStringLiteral("2021年3月2日"));
        QVERIFY(QFileInfo::exists(f.paths.archiveFile(ClosingFixture::book(), u"2021年3月1日-2021年3月1日"_qs)));
        QCOMPARE(listPeriods(f.run.path(), ClosingFixture::book()), QStringList {u"2021年3月2日"_qs});
    }

    // Without records the accounts carry their openings forward.
    void carriesTheOpeningsOfAnEmptyPeriod()
    {
        ClosingFixture f;
        useAccounts(f, {u"工行"_qs, u"农行"_qs}, {u"10.00"_qs, u"20.00"_qs});
        QVERIFY(f.close().closed);
        QCOMPARE(f.setting(nextName, PeriodSettings::accountOpenings), QStringLiteral("10.00,20.00,"));
    }

    void refusesWithoutChange_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("archiveExists");
        QTest::addColumn<QString>("failure");
        // The end lies one day before the start, 1 March. It is the nearest end that must be
        // refused, as the one-day period is the shortest that must be accepted.
        QTest::newRow("reversed range") << QDate(2021, 2, 28) << false << QStringLiteral("结账截止日期选择有误");
        QTest::newRow("archive exists") << QDate(2021, 3, 31) << true << QStringLiteral("的备份已经存在，不能再次结账");
    }
    void refusesWithoutChange()
    {
        QFETCH(QDate, end);
        QFETCH(bool, archiveExists);
        QFETCH(QString, failure);
        ClosingFixture f;
        addEntries(f);
        if (archiveExists)
            QVERIFY(RecordTable::createTable(
                f.paths.archivePath(ClosingFixture::book(), closedName), journalRecordFields()));
        // Taken with the blocking archive already in place, so that archive has to survive the
        // refusal as well.
        const auto before = f.snapshot();
        // The same request goes to closingRefusal and then to the closing itself, as both must
        // give the reason. If nothing were refused, the empty text would not contain the failure
        // and the check would fail.
        QCOMPARE(closingRefusal(f.request(QDate(2021, 3, 1), end)).value_or(QString()).contains(failure), true);
        const ClosingOutcome outcome = f.close(f.request(QDate(2021, 3, 1), end));
        QVERIFY(!outcome.closed);
        QVERIFY2(outcome.failure.contains(failure), qPrintable(outcome.failure));
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.period.table().recordCount(), qint64(2));
    }

    // Another period in the book does not stop the closing. The period is archived, but no next
    // one is made and nextPeriod comes back empty. The second row uses the very name the next
    // period would have had.
    void makesNoNextPeriodBesideAnother_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("another open period") << QStringLiteral("2021年2月1日");
        QTest::newRow("a period named by the next start") << nextName;
    }
    void makesNoNextPeriodBesideAnother()
    {
        QFETCH(QString, other);
        ClosingFixture f;
        addEntries(f);
        QVERIFY(createPeriodDatabase(f.run.path(), ClosingFixture::book() + u'/' + other, f.run.prompter));
        // In the second row a closing that made its next period regardless would write to this
        // file, so the bytes are kept for comparison.
        const QByteArray otherTable = fileBytes(f.paths.periodDatabaseFile(ClosingFixture::book(), other));
        const ClosingOutcome outcome = f.close();
        QVERIFY2(outcome.closed, qPrintable(outcome.failure));
        QCOMPARE(outcome.nextPeriod, QString());
        QCOMPARE(listPeriods(f.run.path(), ClosingFixture::book()), QStringList {other});
        QCOMPARE(fileBytes(f.paths.periodDatabaseFile(ClosingFixture::book(), other)), otherTable);
        // Creating the table alone makes no settings folder, so one found here would come from the
        // closing.
        QVERIFY(!QFileInfo::exists(f.paths.periodFolder(ClosingFixture::book(), other)));
        QCOMPARE(f.setting(closedName, PeriodSettings::closedRange), closedName);
    }

    // A deleted period leaves its settings folder; the next period of that date gets settings of its own.
    void writesFreshSettingsOverALeftoverFolder()
    {
        ClosingFixture f;
        addEntries(f);
        // None of the values written here may survive: verifyClosed expects an opening cash of
        // 180.00 and not 999.00, and a key list without a closed range or a closing end.
        const PeriodSettings old(f.paths.periodSettingsPath(ClosingFixture::book(), nextName));
        QVERIFY(QDir().mkpath(f.paths.periodFolder(ClosingFixture::book(), nextName)));
        QVERIFY(old.setText(PeriodSettings::closedRange, u"2021年4月1日-2021年4月30日"_qs));
        QVERIFY(old.setText(PeriodSettings::closingEnd, u"2021年4月30日"_qs));
        QVERIFY(old.setText(PeriodSettings::openingCash, u"999.00"_qs));
        QVERIFY(f.close().closed);
        verifyClosed(f, QString(), QString());
    }

    // A period brought back by a reverse closing is named by its old range, and so is its settings folder.
    void renamesTheOwnFolderOfARestoredPeriod()
    {
        TempRunDirectory run;
        const RunPaths paths(run.path());
        const QString book = ClosingFixture::book();
        const QString restored = QStringLiteral("2021年3月1日-2021年3月20日");
        QVERIFY(QDir().mkpath(paths.periodFolder(book, restored)));
        QVERIFY(QDir().mkpath(paths.archiveFolder(book)));
        QVERIFY(createPeriodDatabase(run.path(), book + u'/' + restored, run.prompter));
        // The book already has the period that would follow, so this closing has no next period to
        // make and the list at the end still holds this one.
        QVERIFY(createPeriodDatabase(run.path(), book + u'/' + nextName, run.prompter));
        QVERIFY(run.state->periodTable.openTable(paths.periodDatabasePath(book, restored)));
        // The period is named by a range up to 20 March but is closed up to 31 March, so its
        // folder has to move from the old range to the new one, not from a name that is just a
        // start day.
        const ClosingRequest request {
            run.path(), book, restored, QDate(2021, 3, 1), QDate(2021, 3, 31), u"1.00"_qs, u"2.00"_qs, false};
        const ClosingOutcome outcome = closePeriod(request, run.state->periodTable, run.prompter);
        QVERIFY2(outcome.closed, qPrintable(outcome.failure));
        QVERIFY(!QFileInfo::exists(paths.periodFolder(book, restored)));
        QCOMPARE(
            PeriodSettings(paths.periodSettingsPath(book, closedName)).text(PeriodSettings::closedRange), closedName);
        QCOMPARE(listPeriods(run.path(), book), QStringList {nextName});
    }

    // The rows follow the order of the steps, so a later row leaves more finished work to undo:
    // the last one fails after the copy, the next period and the folder rename.
    void leavesThePeriodAsItWasWhenAStepFails_data()
    {
        QTest::addColumn<ClosingStep>("step");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("failure");
        QTest::newRow("the archive copy fails")
            << ClosingStep::StageArchive << QStringLiteral("期末备份/测试账套/.") + closedName + u".staging.edb"_qs
            << QStringLiteral("不能覆盖");
        QTest::newRow("the next period cannot be created")
            << ClosingStep::CreateNextPeriod << QStringLiteral("data/测试账套/") + nextName + u".edb"_qs
            << QStringLiteral("新期间未能创建");
        QTest::newRow("the settings folder cannot be renamed")
            << ClosingStep::RenameSettingsFolder << QStringLiteral("data/测试账套/") + closedName
            << QStringLiteral("改名");
        QTest::newRow("the archive cannot take its name")
            << ClosingStep::CommitArchive << QStringLiteral("期末备份/测试账套/") + closedName + u".edb"_qs
            << QStringLiteral("改名");
    }
    // Something stands, as a folder holding a file, where the step puts its result.
    void leavesThePeriodAsItWasWhenAStepFails()
    {
        QFETCH(ClosingStep, step);
        QFETCH(QString, obstacle);
        QFETCH(QString, failure);
        ClosingFixture f;
        addEntries(f);
        const auto before = f.snapshot();
        // The obstacle is put up when the step is announced and not sooner. An archive standing
        // there from the start would be refused before the first step, and there would be nothing
        // to undo.
        const ClosingOutcome outcome = f.close(f.request(), [&](ClosingStep at) {
            if (at == step) {
                // A folder with a file in it can be neither replaced by a rename nor removed as an
                // empty folder, so the step is bound to fail.
                QDir().mkpath(f.run.file(obstacle));
                writeBytes(f.run.file(obstacle + QStringLiteral("/x")), "x");
            }
        });
        QVERIFY(!outcome.closed);
        QVERIFY2(outcome.failure.contains(failure), qPrintable(outcome.failure));
        QVERIFY2(outcome.failure.contains(QStringLiteral("保持结账前的状态")), qPrintable(outcome.failure));
        // Undoing may remove what the closing made, but not what stood in its way.
        QVERIFY(QFileInfo::exists(f.run.file(obstacle + QStringLiteral("/x"))));
        // The obstacle came after the first snapshot, so it is left out; the rest must match.
        QCOMPARE(without(f.snapshot(), obstacle), before);
        // The caller can go on working after the failure: the table is open and has its two
        // records.
        QVERIFY(f.period.isOpen());
        QCOMPARE(f.period.table().recordCount(), qint64(2));
        QCOMPARE(listPeriods(f.run.path(), ClosingFixture::book()), QStringList {ClosingFixture::periodName()});
        QVERIFY(!QFileInfo::exists(ClosingJournal::pathOf(f.paths, ClosingFixture::book())));
    }

    void leavesThePeriodAsItWasOnAFullDisk()
    {
        ClosingFixture f;
        addEntries(f);
        // The small disk stands in for the archive folder, so the copy of the table is what runs
        // out of space. Where it cannot be mounted the test is skipped, not failed.
        const FullDisk full(f.paths.archiveFolder(ClosingFixture::book()));
        if (!full.isMounted())
            QSKIP(qPrintable(full.why()));
        // Filled before the snapshot, so that the filling is not taken for a change made by the
        // closing.
        QVERIFY(full.fill());
        const auto before = f.snapshot();
        const ClosingOutcome outcome = f.close();
        QVERIFY(!outcome.closed);
        QVERIFY2(outcome.failure.contains(QStringLiteral("保持结账前的状态")), qPrintable(outcome.failure));
        QCOMPARE(f.snapshot(), before);
    }

    // The outcome turns on the archive taking its final name. Killed before CommitArchive, the
    // period is put back as it was; killed before WriteClosedRange, the step after it, the closing
    // is carried to its end.
    void finishesOrUndoesAKilledClosing_data()
    {
        QTest::addColumn<ClosingStep>("step");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("other"); // a period of the book besides the one closed, "" for none
        QTest::newRow("before the journal") << ClosingStep::WriteJournal << false << QString();
        QTest::newRow("before the copy") << ClosingStep::StageArchive << false << QString();
        QTest::newRow("before the next period") << ClosingStep::CreateNextPeriod << false << QString();
        QTest::newRow("before the folder rename") << ClosingStep::RenameSettingsFolder << false << QString();
        QTest::newRow("before the archive's name") << ClosingStep::CommitArchive << false << QString();
        QTest::newRow("before the closed range") << ClosingStep::WriteClosedRange << true << QString();
        QTest::newRow("before the live table goes") << ClosingStep::RemoveLiveTable << true << QString();
        QTest::newRow("before the journal goes") << ClosingStep::RemoveJournal << true << QString();
        // The closing makes no next period then, and neither finishing nor undoing touches the other one.
        QTest::newRow("beside another period, undone")
            << ClosingStep::CommitArchive << false << QStringLiteral("2021年2月1日");
        QTest::newRow("beside the next start's period, undone") << ClosingStep::CommitArchive << false << nextName;
        QTest::newRow("beside the next start's period, finished") << ClosingStep::RemoveLiveTable << true << nextName;
    }
    // The closing runs in a child process, which is killed at the step; the next start then finds the
    // period either as it was or closed.
    void finishesOrUndoesAKilledClosing()
    {
        QFETCH(ClosingStep, step);
        QFETCH(bool, closed);
        QFETCH(QString, other);
        ClosingFixture f;
        useAccounts(f, {u"工行"_qs, u"农行"_qs}, {u"10.00"_qs, u"20.00"_qs});
        addEntries(f, {u"5.00"_qs, u"6.00"_qs});
        // With an empty other this path names no real period and is not used.
        const QString otherFile = f.paths.periodDatabaseFile(ClosingFixture::book(), other);
        if (!other.isEmpty())
            QVERIFY(createPeriodDatabase(f.run.path(), ClosingFixture::book() + u'/' + other, f.run.prompter));
        const QByteArray otherTable = other.isEmpty() ? QByteArray() : fileBytes(otherFile);
        const ClosingRequest request = f.request();
        const QString livePath = f.period.path();
        // The child opens the table itself: a database connection must not cross a fork.
        f.period.table().closeTable();
        // Taken once the table is closed, so both snapshots show the files at rest.
        const auto before = f.snapshot();

        QVERIFY(killedAt(step, [&](const ClosingObserver &observer) {
            RecordTable live;
            // The child works on its own copy of the memory, so its messages could not reach the
            // parent. What the parent's prompter holds later comes from the recovery.
            ScriptedPrompter prompter;
            // _exit ends the child at once, without running exit handlers or flushing buffers
            // inherited from the parent.
            if (!live.openTable(livePath))
                _exit(2);
            closePeriod(request, live, prompter, observer);
        }));

        // The recovery gets no more than the run directory and a prompter, so what it knows of the
        // killed closing has to come from the disk.
        finishInterruptedClosings(f.run.path(), f.run.prompter);
        // verifyClosed expects a next period made by the closing, so a book with another period
        // needs checks of its own.
        if (closed && !other.isEmpty()) {
            QCOMPARE(listPeriods(f.run.path(), ClosingFixture::book()), QStringList {other});
            QCOMPARE(fileBytes(otherFile), otherTable);
            QVERIFY(!QFileInfo::exists(f.paths.periodFolder(ClosingFixture::book(), other)));
            QVERIFY(QFileInfo::exists(f.paths.archiveFile(ClosingFixture::book(), closedName)));
            QCOMPARE(f.setting(closedName, PeriodSettings::closedRange), closedName);
            QVERIFY(!QFileInfo::exists(ClosingJournal::pathOf(f.paths, ClosingFixture::book())));
        } else if (closed) {
            // The balances are those of the entries, 5.00 and 6.00, not the openings of 10.00 and
            // 20.00, even though the process that carried them over was killed.
            verifyClosed(f, QStringLiteral("5.00,6.00,"), QStringLiteral("工行,农行,"));
            QCOMPARE(f.run.prompter.texts(),
                QStringList {u"测试账套账套2021年3月1日期间的期末结账上次未能进行到底，现已完成结账。"_qs});
        } else {
            QCOMPARE(f.snapshot(), before);
            // Before WriteJournal nothing on disk tells of the closing, so there is nothing to
            // report. From the next step on, the undoing is announced once.
            QCOMPARE(f.run.prompter.texts().size(), step == ClosingStep::WriteJournal ? 0 : 1);
        }
        // A second start finds nothing to do.
        f.run.prompter.clear();
        finishInterruptedClosings(f.run.path(), f.run.prompter);
        QCOMPARE(f.run.prompter.texts(), QStringList());
    }

    void reportsAJournalItCannotRead()
    {
        ClosingFixture f;
        addEntries(f);
        // The journal lies in this book's place but names another book, so nothing may be finished
        // or undone from it. It is reported and stays where it is.
        writeBytes(ClosingJournal::pathOf(f.paths, ClosingFixture::book()), "[closing]\nbook=别的\n");
        const auto before = f.snapshot();
        finishInterruptedClosings(f.run.path(), f.run.prompter);
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("错误"));
        QCOMPARE(f.snapshot(), before);
        // The unreadable journal left in place also blocks a new closing of the book.
        QVERIFY(closingRefusal(f.request()).has_value());
    }

    // A reverse closing of the book that is not finished yet may still remove or keep tables of the book.
    void refusesWhileAReverseClosingIsUnfinished()
    {
        ClosingFixture f;
        addEntries(f);
        // The section heading alone is enough to block the closing; no further contents of the
        // journal are needed.
        writeBytes(f.run.file(u"data/"_qs + ClosingFixture::book() + u"/.reverse-journal"_qs), "[reverse]\n");
        const auto before = f.snapshot();
        QVERIFY(closingRefusal(f.request()).value_or(QString()).contains(u"反结账"_qs));
        QVERIFY(!f.close().closed);
        QCOMPARE(f.snapshot(), before);
    }
};

TOLVANE_TEST(PeriodClosingTest)
#include "PeriodClosingTest.moc"

/*
 * Checks that deleting a period or a whole book removes what was asked for, keeps what belongs to
 * others and reports the outcome. A test lays out a temporary run directory, may queue the user's
 * answer in run.prompter, and calls deletePeriod or deleteBook. It then compares the returned
 * DeletionResult, the messages shown and the files left on disk. The answer has to be queued
 * before the call, because the confirmation is asked inside it. Failures are provoked through the
 * file system, by a folder in a file's place or by missing write permission.
 */
#include "books/BookDeletion.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/PeriodSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");
const QString period = QStringLiteral("2021年3月1日");

// Creates missing parent folders first, so touching x.edb/inside makes x.edb a folder. QVERIFY
// returns from this function alone, so a caller carries on after a failure here.
void touch(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A book laid out as a new book leaves it, with an archive, and a second book beside it.
void layOutBooks(const TempRunDirectory &run)
{
    touch(run.file(u"data/帐/2021年3月1日.edb"_qs));
    QVERIFY(QDir().mkpath(run.file(u"data/帐/2021年3月1日"_qs)));
    QVERIFY(
        PeriodSettings(run.file(u"data/帐/2021年3月1日/peizhi.ini"_qs)).setText(PeriodSettings::unitName, u"单位"_qs));
    touch(run.file(u"data/帐/帐/帐nidode.edb"_qs));
    touch(run.file(u"data/帐/aa"_qs));
    touch(run.file(u"期末备份/帐/2020年1月1日-2020年12月31日.edb"_qs));
    // The second book's name ends with the first one's, so a deletion that matched names loosely
    // or took the whole root would be caught.
    touch(run.file(u"data/另一帐/2021年1月1日.edb"_qs));
    touch(run.file(u"期末备份/另一帐/2020年1月1日-2020年12月31日.edb"_qs));
}

bool exists(const TempRunDirectory &run, const QString &relative)
{
    return QFileInfo::exists(run.file(relative));
}

// What SQLite may leave beside a table, e.g. after a crash.
const QStringList sideFiles {u"-journal"_qs, u"-wal"_qs, u"-shm"_qs};

} // namespace

class BookDeletionTest : public QObject
{
    Q_OBJECT
private slots:
    void deletePeriodAsksThenDeletesOnlyTheTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("cancel keeps the file") << int(MessageAnswer::Cancel) << int(DeletionResult::Cancelled);
        QTest::newRow("OK deletes it") << int(MessageAnswer::Ok) << int(DeletionResult::Deleted);
    }

    void deletePeriodAsksThenDeletesOnlyTheTable()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        TempRunDirectory run;
        layOutBooks(run);
        for (const QString &side : sideFiles)
            touch(run.file(u"data/帐/2021年3月1日.edb"_qs + side));
        run.prompter.answerNext(answer);

        QCOMPARE(int(deletePeriod(*run.state, run.prompter, book, period)), result);
        const bool deleted = result == int(DeletionResult::Deleted);
        // The question is shown in both rows and a success message follows only a deletion, hence
        // two messages or one.
        QCOMPARE(run.prompter.shown.size(), deleted ? 2 : 1);
        QCOMPARE(run.prompter.shown[0].text, u"确定要删除帐2021年3月1日期间吗？"_qs);
        QCOMPARE(run.prompter.shown[0].flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
        QCOMPARE(run.prompter.shown[0].caption, u"删除期间"_qs);
        if (deleted) {
            QCOMPARE(run.prompter.shown[1].text, u"帐2021年3月1日期间删除成功。"_qs);
            QCOMPARE(run.prompter.shown[1].flags, int(MessageFlag::IconInformation));
            QCOMPARE(run.prompter.shown[1].caption, u"删除期间"_qs);
        }
        QCOMPARE(exists(run, u"data/帐/2021年3月1日.edb"_qs), !deleted);
        // The side files share the table's fate. SQLite could otherwise play a left-over journal
        // back into a later table of the same name.
        for (const QString &side : sideFiles)
            QVERIFY2(exists(run, u"data/帐/2021年3月1日.edb"_qs + side) == !deleted, qPrintable(side));
        // The period's settings and the book's claims table stay even when the period's table has
        // gone.
        QVERIFY(exists(run, u"data/帐/2021年3月1日/peizhi.ini"_qs));
        QVERIFY(exists(run, u"data/帐/帐/帐nidode.edb"_qs));
    }

    void failedPeriodDeletionIsReported()
    {
        TempRunDirectory run;
        // A folder in the table's place cannot be deleted as a file, whoever runs the test.
        touch(run.file(u"data/帐/2021年3月1日.edb/inside"_qs));
        touch(run.file(u"data/帐/2021年3月1日.edb-journal"_qs)); // stays with the table it may put right

        // No answer is queued, yet the deletion is attempted: the prompter lets an unanswered
        // question through as consent. The second message is the failure report.
        QCOMPARE(deletePeriod(*run.state, run.prompter, book, period), DeletionResult::Failed);
        QCOMPARE(run.prompter.shown.size(), 2);
        QVERIFY(run.prompter.shown[1].text.startsWith(u"帐2021年3月1日期间删除失败"_qs));
        QCOMPARE(run.prompter.shown[1].caption, u"错误"_qs);
        QVERIFY(exists(run, u"data/帐/2021年3月1日.edb/inside"_qs));
        QVERIFY(exists(run, u"data/帐/2021年3月1日.edb-journal"_qs));
    }

    void deleteBookRemovesBothFolders()
    {
        TempRunDirectory run;
        layOutBooks(run);
        run.prompter.answerNext(MessageAnswer::Cancel);
        QCOMPARE(deleteBook(*run.state, run.prompter, book), DeletionResult::Cancelled);
        QVERIFY(exists(run, u"data/帐/2021年3月1日.edb"_qs));
        QCOMPARE(run.prompter.texts(),
            QStringList {u"删除账套包含该账套下所有期间数据库，删除后不能恢复，确定要删除帐的账套吗？"_qs});
        QCOMPARE(run.prompter.shown[0].flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
        QCOMPARE(run.prompter.shown[0].caption, QString());

        // Forgets the first call's question, so the count below covers the second call alone. One
        // message there means that a deleted book, unlike a deleted period, is not followed by a
        // success message.
        run.prompter.clear();
        QCOMPARE(deleteBook(*run.state, run.prompter, book), DeletionResult::Deleted);
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY(!exists(run, u"data/帐"_qs));
        QVERIFY(!exists(run, u"期末备份/帐"_qs));
        QVERIFY(exists(run, u"data/另一帐/2021年1月1日.edb"_qs));
        QVERIFY(exists(run, u"期末备份/另一帐/2020年1月1日-2020年12月31日.edb"_qs));
    }

    void deleteBookNeverRemovesTheRoots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // As part of a path, an empty name or a dot would mean the root folder itself, two dots
        // its parent, and 另一帐/.. would lead back to the root.
        QTest::newRow("no book") << QString() << u"没有可以删除的账套。"_qs;
        QTest::newRow("dot") << u"."_qs << u"账套名称不能是“.”或“..”。"_qs;
        QTest::newRow("dot dot") << u".."_qs << u"账套名称不能是“.”或“..”。"_qs;
        QTest::newRow("a path") << u"另一帐/.."_qs << u"账套名称不能含有以下字符：/ \\ < > : \" | ? *"_qs;
    }

    void deleteBookNeverRemovesTheRoots()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TempRunDirectory run;
        layOutBooks(run);
        QVERIFY(deleteBook(*run.state, run.prompter, name) != DeletionResult::Deleted);
        QCOMPARE(run.prompter.texts(), QStringList {message});
        QVERIFY(exists(run, u"data/帐/2021年3月1日.edb"_qs));
        QVERIFY(exists(run, u"期末备份/另一帐/2020年1月1日-2020年12月31日.edb"_qs));
    }

    void linkedFoldersGoAsLinks()
    {
        TempRunDirectory run;
        layOutBooks(run);
        touch(run.file(u"data/链/2021年1月1日.edb"_qs));
        // The book's archive folder is a link to the data root: only the link may go.
        QVERIFY(QFile::link(run.file(u"data"_qs), run.file(u"期末备份/链"_qs)));

        QCOMPARE(deleteBook(*run.state, run.prompter, u"链"_qs), DeletionResult::Deleted);
        QVERIFY(!exists(run, u"data/链"_qs));
        // Looks at the link itself, since exists() would follow it and answer for the data root.
        QVERIFY(!QFileInfo(run.file(u"期末备份/链"_qs)).isSymLink());
        QVERIFY(exists(run, u"data/帐/2021年3月1日.edb"_qs));
        QVERIFY(exists(run, u"data/另一帐/2021年1月1日.edb"_qs));
    }

    void failedBookDeletionIsReported()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not stop root from deleting");
        TempRunDirectory run;
        layOutBooks(run);
        const QString archives = run.file(u"期末备份/帐"_qs);
        // Without write permission on the folder its archive cannot be removed, while read and
        // execute still let the deletion list and enter it.
        QVERIFY(QFile::setPermissions(archives, QFile::ReadOwner | QFile::ExeOwner));

        QCOMPARE(deleteBook(*run.state, run.prompter, book), DeletionResult::Failed);
        // Write access returns before the remaining checks, because a failing check leaves the
        // method at once and the folder's content would stay undeletable.
        QFile::setPermissions(archives, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.prompter.shown.size(), 2);
        QVERIFY(run.prompter.shown[1].text.startsWith(u"帐账套没有完全删除"_qs));
        QVERIFY(run.prompter.shown[1].text.contains(QDir::toNativeSeparators(archives)));
        QCOMPARE(run.prompter.shown[1].caption, u"错误"_qs);
        // The data folder goes although the archive folder could not: the book is partly gone,
        // which is why the message speaks of an incomplete deletion.
        QVERIFY(!exists(run, u"data/帐"_qs));
    }
};

TOLVANE_TEST(BookDeletionTest)
#include "BookDeletionTest.moc"

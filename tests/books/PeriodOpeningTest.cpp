/*
 * Checks when openPeriod opens a period and what it leaves behind when it does not. makeBook lays
 * out a sound book with its claims table and one period; a test may then spoil or replace one
 * file, or pass an empty name, before it calls openPeriod. Success means that both tables in
 * AppState are open and the current names and paths are set. A refusal must give a single message
 * that fits the cause, leave the claims table closed and keep the bytes of a damaged or foreign
 * file.
 */
#include "books/PeriodOpening.h"
#include "FileBytes.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");
const QString period = QStringLiteral("2021年3月1日");

// A book as a new book makes it: its claims table and one period.
void makeBook(TempRunDirectory &run)
{
    QVERIFY(QDir().mkpath(run.file(u"data/帐/帐"_qs)));
    // Names are relative to the data folder and lack the extension: 帐/帐/帐nidode becomes
    // data/帐/帐/帐nidode.edb.
    QVERIFY(createClaimsDatabase(run.path(), u"帐/帐/帐nidode"_qs, run.prompter));
    QVERIFY(createPeriodDatabase(run.path(), u"帐/2021年3月1日"_qs, run.prompter));
}

// Overwrites the file, or creates it if absent, with 4096 bytes that lack SQLite's file header.
// The fixed content lets a test check afterwards that the file was left alone.
void damage(const QString &file)
{
    QFile table(file);
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(QByteArray(4096, 'x'));
}

// A database another program made where the table should be: valid SQLite, tables of its own.
void putForeignDatabase(const QString &file)
{
    // Without this, sqlite3_open would open the table already there and customers would be added
    // to it.
    QVERIFY(QFile::remove(file));
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                 "CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);"
                 "INSERT INTO customers VALUES(1, 'x');",
                 nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

class PeriodOpeningTest : public QObject
{
    Q_OBJECT
private slots:
    void opensBothTables()
    {
        TempRunDirectory run;
        makeBook(run);
        AppState &state = *run.state;
        QVERIFY(openPeriod(state, run.prompter, book, period));
        QVERIFY(run.prompter.shown.isEmpty());
        QCOMPARE(state.currentBookName, book);
        QCOMPARE(state.currentPeriodName, period);
        // The recorded paths lack the .edb extension, while filePath() of the open tables includes
        // it.
        QCOMPARE(state.currentPeriodPath, run.file(u"data/帐/2021年3月1日"_qs));
        QCOMPARE(state.claimsDatabasePath, run.file(u"data/帐/帐/帐nidode"_qs));
        QVERIFY(state.periodTable.isOpen());
        // Compared as QFileInfo so that two spellings of the same path count as equal.
        QCOMPARE(QFileInfo(state.periodTable.filePath()), QFileInfo(run.file(u"data/帐/2021年3月1日.edb"_qs)));
        QVERIFY(state.claimsTable.isOpen());
        QCOMPARE(QFileInfo(state.claimsTable.filePath()), QFileInfo(run.file(u"data/帐/帐/帐nidode.edb"_qs)));
    }

    void refusedOrFailedOpenLeavesNothingOpen_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no book") << QString() << QString() << QString() << u"没有可以打开的账套，请先新建账套。"_qs
                                 << u"提示"_qs;
        QTest::newRow("book without period")
            << book << QString() << QString() << u"该账套下没有账务期间，请先新建期间。"_qs << u"提示"_qs;
        QTest::newRow("damaged period file")
            << book << period << u"data/帐/2021年3月1日.edb"_qs << u"帐2021年3月1日期间无法打开："_qs << u"错误"_qs;
        // Here damage() creates a file rather than spoiling one: both tables are sound, and the
        // unfinished closing alone has to stop the opening.
        QTest::newRow("closing not finished")
            << book << period << u"data/帐/.closing-journal"_qs << u"帐账套的期末结账尚未完成"_qs << u"提示"_qs;
        QTest::newRow("reverse closing not finished")
            << book << period << u"data/帐/.reverse-journal"_qs << u"帐账套的反结账尚未完成"_qs << u"提示"_qs;
        QTest::newRow("damaged claims file")
            << book << period << u"data/帐/帐/帐nidode.edb"_qs << u"帐账套的往来账数据库无法打开："_qs << u"错误"_qs;
    }

    void refusedOrFailedOpenLeavesNothingOpen()
    {
        // The fetched values hide the file-level book and period, so the empty names of the first
        // rows really reach openPeriod.
        QFETCH(QString, book);
        QFETCH(QString, period);
        QFETCH(QString, damaged);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        TempRunDirectory run;
        makeBook(run);
        // Rows without a damaged file must be able to open the table below; in the other rows that
        // may fail, since the period file itself can be the spoilt one.
        if (!damaged.isEmpty())
            damage(run.file(damaged));
        // A table left open before (a period just created) does not stay open either.
        QVERIFY(run.state->periodTable.openTable(run.file(u"data/帐/2021年3月1日"_qs)) || !damaged.isEmpty());

        QVERIFY(!openPeriod(*run.state, run.prompter, book, period));
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY2(run.prompter.shown[0].text.startsWith(message), qPrintable(run.prompter.shown[0].text));
        QCOMPARE(run.prompter.shown[0].caption, caption);
        if (!damaged.isEmpty()) {
            QVERIFY(run.prompter.shown[0].text.size() > message.size()); // the table's own error follows
            QVERIFY(!run.state->periodTable.isOpen());
            // A refused open must not repair, replace or recreate the file.
            QCOMPARE(fileBytes(run.file(damaged)), QByteArray(4096, 'x'));
        }
        QVERIFY(!run.state->claimsTable.isOpen());
    }

    // A database of another program in place of the period's or the claims table is not opened: the message
    // names the table, and the file stays as it was.
    void anotherProgramsDatabaseIsNotOpenedAndKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("period table") << u"data/帐/2021年3月1日.edb"_qs << u"帐2021年3月1日期间无法打开："_qs;
        QTest::newRow("claims table") << u"data/帐/帐/帐nidode.edb"_qs << u"帐账套的往来账数据库无法打开："_qs;
    }
    void anotherProgramsDatabaseIsNotOpenedAndKept()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        TempRunDirectory run;
        makeBook(run);
        putForeignDatabase(run.file(file));
        // Covers the run directory, not just the one file, so a side file that the refused open
        // left behind would count as a change.
        const QMap<QString, QByteArray> before = disk(run.path());

        QVERIFY(!openPeriod(*run.state, run.prompter, book, period));
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY2(run.prompter.shown[0].text.startsWith(message), qPrintable(run.prompter.shown[0].text));
        QCOMPARE(run.prompter.shown[0].caption, u"错误"_qs);
        QVERIFY(!run.state->periodTable.isOpen());
        QVERIFY(!run.state->claimsTable.isOpen());
        QCOMPARE(disk(run.path()), before);
    }

    // A period table whose fields are not the journal's 43 (their names, order and types) is not opened, and
    // the message says what is wrong. The per-account fields may carry the names of a book's accounts.
    void tableThatIsNotAJournalIsNotOpened_data()
    {
        // The numbers in a layout count fields from 1, whereas the list changed in the test counts
        // from 0: "type of 4" changes fields[3].
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("named"); // "": the period opens
        QTest::newRow("20 of 43 fields") << "20 fields"
                                         << "20";
        QTest::newRow("a field more") << "44 fields"
                                      << "44";
        QTest::newRow("a type changed") << "type of 4"
                                        << "现金支出";
        QTest::newRow("a length changed") << "length of 10"
                                          << "现金余额";
        // The message has to name the field expected at this place, 日期, not the 时间 that the table
        // carries.
        QTest::newRow("a name changed") << "name of 7"
                                        << "日期";
        QTest::newRow("two fields exchanged") << "exchange 3 and 4"
                                              << "现金收入";
        // A per-account field may have another name but not another type.
        QTest::newRow("a per-account type changed") << "type of 13"
                                                    << "银行1支";
        QTest::newRow("accounts' names") << "names of 12..17"
                                         << "";
    }
    void tableThatIsNotAJournalIsNotOpened()
    {
        QFETCH(QString, layout);
        QFETCH(QString, named);
        TempRunDirectory run;
        makeBook(run);
        const QString file = run.file(u"data/帐/2021年3月1日"_qs);
        // Starts from the real journal layout and changes one aspect of it, so a refusal can be
        // traced to that cause.
        QList<FieldSpec> fields = journalRecordFields();
        if (layout == u"20 fields")
            fields = fields.mid(0, 20);
        else if (layout == u"44 fields")
            fields << FieldSpec {u"备用"_qs, FieldType::Text, 10};
        else if (layout == u"type of 4")
            fields[3].type = FieldType::Single;
        else if (layout == u"length of 10")
            fields[9].maxLength = 12;
        else if (layout == u"name of 7")
            fields[6].name = u"时间"_qs;
        else if (layout == u"exchange 3 and 4")
            fields.swapItemsAt(2, 3);
        else if (layout == u"type of 13")
            fields[12].type = FieldType::Integer;
        else {
            // Six names make two accounts with three fields each. They go to indexes 11 + 0 to 11
            // + 5, which are fields 12 to 17; types and lengths stay, so the period has to open.
            const QStringList names {
                u"工行(收)"_qs, u"工行(支)"_qs, u"工行(余)"_qs, u"农行(收)"_qs, u"农行(支)"_qs, u"农行(余)"_qs};
            for (int i = 0; i < names.size(); ++i)
                fields[11 + i].name = names[i];
        }
        // Clears away the sound table from makeBook before the changed one is created in its
        // place. createTable takes the path without the extension.
        QVERIFY(QFile::remove(file + u".edb"_qs));
        QVERIFY(RecordTable::createTable(file, fields));

        const bool opened = openPeriod(*run.state, run.prompter, book, period);
        // An empty name marks the row that must open; it ends here because the checks below expect
        // a refusal.
        if (named.isEmpty()) {
            QVERIFY(opened);
            QCOMPARE(run.prompter.texts(), QStringList());
            return;
        }
        QVERIFY(!opened);
        QCOMPARE(run.prompter.shown.size(), 1);
        const QString text = run.prompter.shown[0].text;
        QVERIFY2(text.startsWith(u"帐2021年3月1日期间无法打开："_qs), qPrintable(text));
        QVERIFY2(text.contains(named), qPrintable(text));
        QCOMPARE(run.prompter.shown[0].caption, u"错误"_qs);
        QVERIFY(!run.state->periodTable.isOpen());
        // The claims table is sound here, but must not stay open without its period.
        QVERIFY(!run.state->claimsTable.isOpen());
    }
};

TOLVANE_TEST(PeriodOpeningTest)
#include "PeriodOpeningTest.moc"

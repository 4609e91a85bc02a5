/*
 * Searches, merges, filters and prints a small cash journal, and checks the listed entries, the
 * messages, the saved result table and the bytes of the archives. A Lookup ties together one
 * temporary folder, one open journal table, one list model and the LedgerLookup that fills that
 * list. A test writes the journal, opens it, passes a LedgerQuery to the lookup and then reads the
 * list and the scripted prompter. One search has three effects to look at: it fills the list,
 * replaces the result table on disk and writes the bounds it used back into the query. Where
 * messages are counted after a preparatory search, the prompter is cleared in between.
 */
#include "ledger/LedgerLookup.h"
#include "FileBytes.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "ledger/LedgerListModel.h"
#include "ledger/LedgerPrint.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace tolvane;
using namespace Qt::StringLiterals;
using tolvane::test::fileBytes;
using tolvane::test::TempRunDirectory;
using tolvane::test::writeBytes;

namespace {

// One journal line as a test writes it. Amounts are decimal text, as they are handed to the table,
// and default to 0 so that a row can fill in just the side it needs.
struct Entry
{
    QString reason;
    QString cashIn = QStringLiteral("0");
    QString cashOut = QStringLiteral("0");
    QString bankIn = QStringLiteral("0");
    QString bankOut = QStringLiteral("0");
    QDate date;
    QString status;
};

// A journal table at path (without u".edb"_s) with the entries, numbered 1, 2, 3, ...
bool makeJournal(const QString &path, const QList<Entry> &entries)
{
    if (!RecordTable::createTable(path, journalRecordFields()))
        return false;
    RecordTable table;
    if (!table.openTable(path))
        return false;
    qlonglong number = 0;
    for (const Entry &e : entries) {
        // The values go in by position, so their order has to match journalRecordFields(). An
        // invalid QTime with a valid date gives midnight, so the stored moment is the start of the
        // day.
        QVariantList values {++number, e.reason, e.cashIn, e.cashOut, e.bankIn, e.bankOut, QDateTime(e.date, QTime()),
            e.status, qlonglong(0), QStringLiteral("0"), QStringLiteral("0")};
        if (!table.appendRecord(values))
            return false;
    }
    return true;
}

// The small period every search runs over.
QList<Entry> period()
{
    // Expected numbers throughout the tests are positions in this list, so a new line belongs at
    // the end, and even then the full listings change. Entries 1 and 2 differ in the case of ABC,
    // entry 2 carries the status 删除, entries 3 and 4 share a date, and each amount column has few
    // non-zero values.
    return {
        {QStringLiteral("Office supplies ABC"), u"0"_s, u"100.00"_s, u"0"_s, u"0"_s, QDate(2021, 3, 2), u""_s},
        {QStringLiteral("bank fee abc"), u"0"_s, u"0"_s, u"0"_s, u"12.50"_s, QDate(2021, 3, 5), QStringLiteral("删除")},
        {QStringLiteral("sales"), u"500.00"_s, u"0"_s, u"0"_s, u"0"_s, QDate(2021, 3, 10), u""_s},
        {QStringLiteral("转账"), u"0"_s, u"0"_s, u"100.00"_s, u"0"_s, QDate(2021, 3, 10), u""_s},
        {QStringLiteral("rent"), u"0.10"_s, u"0"_s, u"0"_s, u"0"_s, QDate(2021, 3, 20), u""_s},
    };
}

// Reads entries() and not the rows, so the total row at the bottom is left out.
QList<qint64> listedNumbers(const LedgerListModel &list)
{
    QList<qint64> numbers;
    for (const LedgerEntry &entry : list.entries())
        numbers << entry.entryNumber;
    return numbers;
}

// Reads a row as the user sees it, which also works for the total row that entries() does not
// hold.
QStringList row(const LedgerListModel &list, int r)
{
    QStringList cells;
    for (int c = 0; c < LedgerListModel::ColumnCount; ++c)
        cells << list.cellText(r, c);
    return cells;
}

// The order of the members matters: paths and periodPath are built from run, and lookup from list,
// run.prompter and paths. They are destroyed in reverse, so lookup goes before the list and the
// prompter it works on.
struct Lookup
{
    TempRunDirectory run;
    RunPaths paths {run.path()};
    QString periodPath = run.file(QStringLiteral("period"));
    RecordTable table;
    LedgerListModel list;
    LedgerLookup lookup {list, run.prompter, paths.searchResultPath()};

    bool open(const QList<Entry> &entries = period())
    {
        return makeJournal(periodPath, entries) && table.openTable(periodPath);
    }
    QString archiveFolder() const { return paths.archiveFolder(QStringLiteral("book")); }
    // An archive is an ordinary journal table in the book's archive folder. The folder is made
    // first, since the table is created inside it.
    bool addArchive(const QString &name, const QList<Entry> &entries)
    {
        return QDir().mkpath(archiveFolder()) && makeJournal(QDir(archiveFolder()).filePath(name), entries);
    }
};

// Callers keep the result in a variable, because a search changes the query it is given.
LedgerQuery query(
    const QString &field, const QString &text1 = {}, const QString &text2 = {}, QDate d1 = {}, QDate d2 = {})
{
    return {field, text1, text2, d1, d2};
}

} // namespace

class LedgerLookupTest : public QObject
{
    Q_OBJECT
private slots:
    void searchModes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QDate>("date1");
        QTest::addColumn<QDate>("date2");
        QTest::addColumn<QList<qint64>>("found");
        // The two text bounds as they stand in the query after the search, with empty bounds
        // filled in and reversed ones swapped.
        QTest::addColumn<QStringList>("boundsAfter");
        const QDate none;
        QTest::newRow("text without regard to case")
            << u"事由"_s << u"abc"_s << u""_s << none << none << QList<qint64> {1, 2} << QStringList {u"abc"_s, u""_s};
        QTest::newRow("status, deleted entries too")
            << u"备注"_s << u"删除"_s << u""_s << none << none << QList<qint64> {2} << QStringList {u"删除"_s, u""_s};
        // Two empty bounds stand for the widest range. For an amount that begins at 0.01, so
        // entries with 0 in this column are not matched and entry 1 alone is found.
        QTest::newRow("amount, both bounds empty") << u"现金支出"_s << u""_s << u""_s << none << none
                                                   << QList<qint64> {1} << QStringList {u"0.01"_s, u"999999999999"_s};
        // For the entry number the widest range begins at 1, not 0.01, and so takes in the whole
        // period.
        QTest::newRow("编号, both bounds empty")
            << u"编号"_s << u""_s << u""_s << none << none << QList<qint64> {1, 2, 3, 4, 5}
            << QStringList {u"1"_s, u"999999999999"_s};
        // 500 and 0.05 become 0.05 to 500, which holds 500.00 of entry 3 and 0.10 of entry 5; the
        // zeros of the others lie below it.
        QTest::newRow("reversed range swapped") << u"现金收入"_s << u"500"_s << u"0.05"_s << none << none
                                                << QList<qint64> {3, 5} << QStringList {u"0.05"_s, u"500"_s};
        // The bound 100 matches the stored 100.00, so amounts are compared by value and not as
        // text.
        QTest::newRow("exact amount, inclusive ends") << u"银行收入"_s << u"100"_s << u"100"_s << none << none
                                                      << QList<qint64> {4} << QStringList {u"100"_s, u"100"_s};
        QTest::newRow("编号 range") << u"编号"_s << u"2"_s << u"4"_s << none << none << QList<qint64> {2, 3, 4}
                                    << QStringList {u"2"_s, u"4"_s};
        QTest::newRow("date range, inclusive ends")
            << u"日期"_s << u""_s << u""_s << QDate(2021, 3, 5) << QDate(2021, 3, 10) << QList<qint64> {2, 3, 4}
            << QStringList {u""_s, u""_s};
        QTest::newRow("one-day date range") << u"日期"_s << u""_s << u""_s << QDate(2021, 3, 5) << QDate(2021, 3, 5)
                                            << QList<qint64> {2} << QStringList {u""_s, u""_s};
        // A start one day after the end is a reversed range like any other.
        QTest::newRow("start one day after end")
            << u"日期"_s << u""_s << u""_s << QDate(2021, 3, 10) << QDate(2021, 3, 9) << QList<qint64> {3, 4}
            << QStringList {u""_s, u""_s};
        QTest::newRow("every record") << u"全部"_s << u""_s << u""_s << none << none << QList<qint64> {1, 2, 3, 4, 5}
                                      << QStringList {u""_s, u""_s};
    }
    void searchModes()
    {
        QFETCH(QString, field);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(QDate, date1);
        QFETCH(QDate, date2);
        QFETCH(QList<qint64>, found);
        QFETCH(QStringList, boundsAfter);
        Lookup l;
        QVERIFY(l.open());
        LedgerQuery q = query(field, text1, text2, date1, date2);
        QVERIFY(l.lookup.search(l.table, q));
        QCOMPARE(listedNumbers(l.list), found);
        QCOMPARE((QStringList {q.text1, q.text2}), boundsAfter);
        QCOMPARE(l.run.prompter.lastText(), QStringLiteral("一共找到 %1 个记录。").arg(found.size()));
        // The row with 10 March as start and 9 March as end passes only if search has swapped the
        // dates in the query itself.
        QVERIFY(q.date1 <= q.date2 || !q.date1.isValid());
        // The search result table holds exactly the matches.
        RecordTable result;
        QVERIFY(result.openTableReadOnly(l.paths.searchResultPath()));
        QCOMPARE(result.recordCount(), qint64(found.size()));
    }

    // No field, or a range with one bound filled in. Two empty bounds are a valid query, so they
    // do not belong here.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("message");
        QTest::newRow("no field") << u""_s << u"1"_s << u""_s << u"未选择查找条件。"_s;
        QTest::newRow("first bound only") << u"现金收入"_s << u"1"_s << u""_s << u"现金收入信息区间请填写完整。"_s;
        QTest::newRow("second bound only") << u"编号"_s << u""_s << u"3"_s << u"编号信息区间请填写完整。"_s;
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(QString, message);
        Lookup l;
        QVERIFY(l.open());
        // The same bad query goes to search, searchMerge and filterInList in turn, and each has to
        // give the one message and change nothing.
        for (int op = 0; op < 3; ++op) {
            // A refusal comes before anything touches the list or the search result table.
            LedgerQuery all = query(QStringLiteral("全部"));
            l.lookup.search(l.table, all);
            // With the result file gone, a refused call that still wrote a result would bring it
            // back and be noticed below.
            QVERIFY(QFile::remove(l.paths.searchResultFile()));
            l.run.prompter.clear();
            LedgerQuery q = query(field, text1, text2);
            // The return value of search tells the two refusals apart: false when no field is
            // chosen, true when a range is half filled in.
            if (op == 0)
                QCOMPARE(l.lookup.search(l.table, q), !field.isEmpty());
            else if (op == 1)
                l.lookup.searchMerge(l.table, q);
            else
                l.lookup.filterInList(q);
            QCOMPARE(l.run.prompter.texts(), QStringList {message});
            QCOMPARE(listedNumbers(l.list), (QList<qint64> {1, 2, 3, 4, 5}));
            QCOMPARE(l.list.mirror().size(), qsizetype(5));
            QVERIFY(!QFile::exists(l.paths.searchResultFile()));
            l.list.clear();
        }
    }

    // The bank income 1.005 adds 1.01 to its total, so a half cent is rounded up, while 0.10, 0.20
    // and 0.10 make exactly 0.40. A zero is blank in an entry's row but 0.00 in the total row.
    void totalsAreTwoDecimalCents()
    {
        Lookup l;
        QVERIFY(l.open({{u"a"_s, u"0.10"_s, u"0"_s, u"0"_s, u"0"_s, QDate(2021, 3, 1), u""_s},
            {u"b"_s, u"0.20"_s, u"0"_s, u"1.005"_s, u"0"_s, QDate(2021, 3, 1), u""_s},
            {u"c"_s, u"0.10"_s, u"0"_s, u"0"_s, u"0"_s, QDate(2021, 3, 1), u""_s}}));
        LedgerQuery q = query(QStringLiteral("全部"));
        l.lookup.search(l.table, q);
        QCOMPARE(l.list.rowCount(), 4);
        QCOMPARE(row(l.list, 3),
            (QStringList {u""_s, u""_s, u"合计金额"_s, u"0.40"_s, u"0.00"_s, u"1.01"_s, u"0.00"_s, u""_s, u""_s}));
        QCOMPARE(row(l.list, 0),
            (QStringList {u"1"_s, u"1"_s, u"a"_s, u"0.10"_s, u""_s, u""_s, u""_s, u"2021年3月1日"_s, u""_s}));
    }

    // The total row is there even with no entries, so the list never has fewer than one row after
    // a search.
    void emptyPeriodListsOnlyTheTotalRow()
    {
        Lookup l;
        QVERIFY(l.open({}));
        LedgerQuery q = query(QStringLiteral("全部"));
        l.lookup.search(l.table, q);
        QCOMPARE(l.list.rowCount(), 1);
        QCOMPARE(l.list.cellText(0, LedgerListModel::Reason), QStringLiteral("合计金额"));
        QCOMPARE(l.run.prompter.lastText(), QStringLiteral("一共找到 0 个记录。"));
    }

    void searchResultReplacedWhole()
    {
        Lookup l;
        QVERIFY(l.open());
        // A stale result of an earlier run, with more records than the next search finds.
        QVERIFY(makeJournal(l.paths.searchResultPath(), period() + period()));
        // Finds one record where the stale table holds ten, so a result written over the old
        // records without dropping the rest would show in the count.
        LedgerQuery q = query(QStringLiteral("备注"), QStringLiteral("删除"));
        l.lookup.search(l.table, q);
        RecordTable result;
        QVERIFY(result.openTableReadOnly(l.paths.searchResultPath()));
        QCOMPARE(result.recordCount(), qint64(1));
        result.gotoFirst();
        QCOMPARE(result.readField(JournalField::Reason).toString(), QStringLiteral("bank fee abc"));
    }

    // A copy that fails leaves the earlier result as it was, and no staging file beside it.
    void failedSearchResultKeepsTheEarlierOne()
    {
        Lookup l;
        QVERIFY(l.open());
        QVERIFY(makeJournal(l.paths.searchResultPath(), period()));
        const QString file = l.paths.searchResultPath() + u".edb"_s;
        const QByteArray before = fileBytes(file);
        QString error;
        // Record 1 exists and record 6 does not, as the period has five. The copy therefore fails
        // at its second record, with a good one before it.
        const std::vector<qint64> pastTheLast {1, 6};
        QVERIFY(!writeSearchResult(l.table, pastTheLast, l.paths.searchResultPath(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(file), before);
        // Hidden files are listed too, so a leftover staging file is found even if its name begins
        // with a dot.
        QCOMPARE(
            QDir(l.run.path()).entryList({u"*找到库*"_s}, QDir::Files | QDir::Hidden), QStringList {u"找到库.edb"_s});
    }

    // A result that cannot take the place of what stands at its name (here a folder) is reported in the
    // cashier's words, and its staged copy does not stay behind.
    void resultThatCannotTakeItsPlaceIsReported()
    {
        Lookup l;
        QVERIFY(l.open());
        const QString file = l.paths.searchResultPath() + u".edb"_s;
        // The folder takes the very name of the result file, and the subfolder keeps it from being
        // empty, so it cannot simply be removed as an empty folder.
        QVERIFY(QDir().mkpath(file + u"/kept"_s));
        QString error;
        const std::vector<qint64> first {1};
        QVERIFY(!writeSearchResult(l.table, first, l.paths.searchResultPath(), &error));
        QVERIFY2(error.startsWith(u"无法将"_s) && error.contains(QDir::toNativeSeparators(file)), qPrintable(error));
        QVERIFY(QFileInfo(file + u"/kept"_s).isDir());
        // The obstacle is itself a folder, so all kinds of entries are listed here, not files
        // alone; it must be the only match.
        QCOMPARE(QDir(l.run.path()).entryList({u"*找到库*"_s}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList {u"找到库.edb"_s});
    }

    void searchResultFailureDoesNotSpoilTheSearch()
    {
        TempRunDirectory run;
        RecordTable table;
        QVERIFY(makeJournal(run.file(QStringLiteral("period")), period()));
        QVERIFY(table.openTable(run.file(QStringLiteral("period"))));
        LedgerListModel list;
        // The folder missing is not created, so the result table has nowhere to go, while the
        // journal itself opens as usual.
        LedgerLookup lookup(list, run.prompter, run.file(QStringLiteral("missing/找到库")));
        LedgerQuery q = query(QStringLiteral("全部"));
        lookup.search(table, q);
        QCOMPARE(list.entries().size(), qsizetype(5));
        // Two messages in this order: first that the result could not be stored, then the usual
        // count, because the list was filled all the same.
        QCOMPARE(run.prompter.shown.size(), 2);
        QVERIFY(run.prompter.shown[0].text.startsWith(QStringLiteral("查找结果未能存入找到库：")));
        QCOMPARE(run.prompter.shown[1].text, QStringLiteral("一共找到 5 个记录。"));
    }

    void merge_data()
    {
        QTest::addColumn<bool>("fromArchive");
        QTest::addColumn<QString>("firstReason");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<QStringList>("serials");
        QTest::newRow("into an empty list") << false << u""_s << QList<qint64> {1, 2} << QStringList {u"1"_s, u"2"_s};
        // The first search lists entry 2. Merging abc matches 1 and 2, leaves out the 2 already
        // there and puts 1 behind it, which gives 2, 1.
        QTest::newRow("duplicates left out")
            << false << u"bank"_s << QList<qint64> {2, 1} << QStringList {u"1"_s, u"2"_s};
        // Here the listed entry 2 comes from an archive. The open period's entry 2 has the same
        // number but another period, so it is no duplicate, and the list becomes 2, 1, 2.
        QTest::newRow("same 编号 of another period")
            << true << u"bank"_s << QList<qint64> {2, 1, 2} << QStringList {u"1"_s, u"2"_s, u"3"_s};
    }
    void merge()
    {
        QFETCH(bool, fromArchive);
        QFETCH(QString, firstReason);
        QFETCH(QList<qint64>, listed);
        QFETCH(QStringList, serials);
        Lookup l;
        QVERIFY(l.open());
        if (!firstReason.isEmpty()) {
            LedgerQuery first = query(QStringLiteral("事由"), firstReason);
            if (fromArchive) {
                const QString name = closedPeriodName(QDate(2020, 1, 1), QDate(2020, 12, 31));
                QVERIFY(l.addArchive(name, period()));
                l.lookup.searchArchives(l.archiveFolder(), {name}, first);
            } else {
                l.lookup.search(l.table, first);
            }
        }
        LedgerQuery q = query(QStringLiteral("事由"), QStringLiteral("abc"));
        // Drops the count messages of the first search, so that what is left at the end comes from
        // the merge alone.
        l.run.prompter.clear();
        QVERIFY(l.lookup.searchMerge(l.table, q));
        QCOMPARE(listedNumbers(l.list), listed);
        QStringList numbered;
        // Stops one short of rowCount(), since the last row is the total and has no serial number.
        for (int r = 0; r + 1 < l.list.rowCount(); ++r)
            numbered << l.list.cellText(r, LedgerListModel::Serial);
        QCOMPARE(numbered, serials);
        QCOMPARE(l.list.cellText(l.list.rowCount() - 1, LedgerListModel::Reason), QStringLiteral("合计金额"));
        QVERIFY(l.run.prompter.shown.isEmpty()); // no count message
    }

    void filterHideShowRoundTrip()
    {
        Lookup l;
        QVERIFY(l.open());
        LedgerQuery all = query(QStringLiteral("全部"));
        l.lookup.search(l.table, all);
        LedgerQuery bounds = query(QStringLiteral("现金支出"), QString(), QString());
        // A reversed range again, 600 and 0.05. It keeps entries 3 and 5, whose 500.00 and 0.10
        // make the total of 500.10.
        LedgerQuery amounts = query(QStringLiteral("现金收入"), QStringLiteral("600"), QStringLiteral("0.05"));
        QVERIFY(l.lookup.filterInList(amounts));
        QCOMPARE(listedNumbers(l.list), (QList<qint64> {3, 5}));
        // The two serials joined as text: the rows left by the filter are numbered anew from 1.
        QCOMPARE(l.list.cellText(0, 0) + l.list.cellText(1, 0), QStringLiteral("12"));
        QCOMPARE(l.list.cellText(2, LedgerListModel::CashIn), QStringLiteral("500.10"));

        // Row 0 is entry 3. Hiding it takes its 500.00 out of the total as well, which leaves
        // 0.10.
        l.list.setTicked(0, true);
        l.list.hideTicked();
        QCOMPARE(listedNumbers(l.list), (QList<qint64> {5}));
        QCOMPARE(l.list.cellText(1, LedgerListModel::CashIn), QStringLiteral("0.10"));
        // Brings back what was hidden, in its old place and still ticked, but not what the filter
        // removed: entries 1, 2 and 4 stay away.
        l.list.showAll();
        QCOMPARE(listedNumbers(l.list), (QList<qint64> {3, 5}));
        QVERIFY(l.list.entries()[0].ticked);
        QCOMPARE(l.list.cellText(2, LedgerListModel::CashIn), QStringLiteral("500.10"));

        LedgerQuery unchanged = query(QStringLiteral("全部"));
        QVERIFY(l.lookup.filterInList(unchanged));
        QCOMPARE(listedNumbers(l.list), (QList<qint64> {3, 5}));
        // Empty bounds become a range from 0.01 in a filter too. Entries 3 and 5 have no cash
        // expense, so none remains.
        QVERIFY(l.lookup.filterInList(bounds));
        QCOMPARE(listedNumbers(l.list), QList<qint64> {});
    }

    void tickFollowsItsEntryWhenSerialsRepeat()
    {
        Lookup l;
        QVERIFY(l.open());
        LedgerQuery all = query(QStringLiteral("全部"));
        l.lookup.search(l.table, all);
        // Row 1 is entry 2; hiding it leaves 1, 3, 4 and 5 with the serials they had.
        l.list.setTicked(1, true);
        l.list.hideTicked();
        // The merge brings entry 2 back as the fifth row, numbered 5 like entry 5 before it.
        QVERIFY(l.lookup.searchMerge(l.table, all));
        QCOMPARE(listedNumbers(l.list), (QList<qint64> {1, 3, 4, 5, 2}));
        // Row 4 is the returned entry 2. A tick looked up by serial number could land on entry 5
        // instead, as both show 5.
        l.list.setTicked(4, true);
        l.list.hideTicked();
        l.list.showAll();
        QList<qint64> ticked;
        for (const LedgerEntry &entry : l.list.entries()) {
            if (entry.ticked)
                ticked << entry.entryNumber;
        }
        QCOMPARE(ticked, QList<qint64> {2});
    }

    void crossYearOverArchives()
    {
        Lookup l;
        QVERIFY(l.open());
        const QString later = closedPeriodName(QDate(2020, 1, 1), QDate(2020, 12, 31));
        const QString earlier = closedPeriodName(QDate(2019, 1, 1), QDate(2019, 12, 31));
        const QString damaged = closedPeriodName(QDate(2018, 1, 1), QDate(2018, 12, 31));
        QVERIFY(l.addArchive(later, period()));
        QVERIFY(l.addArchive(earlier, period().mid(0, 2)));
        const QDir folder(l.archiveFolder());
        // Bears a proper archive name but holds no table, so it is listed with the others and
        // fails only when it is opened.
        writeBytes(folder.filePath(damaged + QStringLiteral(".edb")), QByteArray("not a table", 11));
        // A staging file lies in the same folder with the same ending, and archiveNames must leave
        // it out.
        writeBytes(folder.filePath(QStringLiteral(".x.staging.edb")), QByteArray("staging", 7));
        const QStringList names = LedgerLookup::archiveNames(l.archiveFolder());
        QCOMPARE(names, (QStringList {damaged, earlier, later}));
        // The archives are closed books, so their bytes are kept here and compared after the
        // search, the damaged file included.
        QMap<QString, QByteArray> before;
        for (const QString &name : names)
            before[name] = fileBytes(folder.filePath(name + QStringLiteral(".edb")));

        // Fills the list with the five entries of the open period. The archive search has to drop
        // them, or more than its own four would be listed.
        LedgerQuery first = query(QStringLiteral("全部"));
        l.lookup.search(l.table, first);
        l.run.prompter.clear();
        LedgerQuery q = query(QStringLiteral("事由"), QStringLiteral("ABC"));
        l.lookup.searchArchives(l.archiveFolder(), names, q);
        const QStringList texts = l.run.prompter.texts();
        // One message for each archive and one for the sum: the damaged file gives an error and
        // the search goes on, then 2 and 2 records are reported, then 4 in all.
        QCOMPARE(texts.size(), 4);
        QVERIFY(texts[0].contains(damaged));
        QCOMPARE(l.run.prompter.shown[0].caption, QStringLiteral("错误"));
        QCOMPARE(texts[1], earlier + QStringLiteral("期间找到 2 个记录。"));
        QCOMPARE(texts[2], later + QStringLiteral("期间找到 2 个记录。"));
        QCOMPARE(texts[3], QStringLiteral("一共找到 4 个记录。"));
        QCOMPARE(l.list.entries().size(), qsizetype(4));
        // The first two entries are from the earlier archive, so the third is the first one of the
        // later archive.
        QCOMPARE(l.list.entries()[2].period, later);
        for (const QString &name : names)
            QCOMPARE(fileBytes(folder.filePath(name + QStringLiteral(".edb"))), before[name]);

        // A search of the open period after a cross-year search starts from an empty list.
        LedgerQuery again = query(QStringLiteral("全部"));
        l.lookup.search(l.table, again);
        QCOMPARE(l.list.entries().size(), qsizetype(5));
    }

    void crossYearWithoutArchive()
    {
        Lookup l;
        QVERIFY(l.open());
        LedgerQuery all = query(QStringLiteral("全部"));
        l.lookup.search(l.table, all);
        l.run.prompter.clear();
        // With no period chosen the user is told to pick one, and the list of the search before is
        // emptied down to its total row.
        l.lookup.searchArchives(l.archiveFolder(), {}, all);
        QCOMPARE(l.run.prompter.texts(), QStringList {QStringLiteral("请选择要查找的期间。")});
        QCOMPARE(l.list.rowCount(), 1);
        QCOMPARE(l.list.cellText(0, LedgerListModel::Reason), QStringLiteral("合计金额"));
    }

    void printLaysOutTheList()
    {
        Lookup l;
        QVERIFY(l.open());
        LedgerQuery q = query(QStringLiteral("事由"), QStringLiteral("abc"));
        l.lookup.search(l.table, q);
        const GridReport grid = buildLedgerPrint(l.list, QStringLiteral("某单位"));
        // Two rows for title and headings, then two entries and the total. Grid cells count from
        // 1, so the second entry is row 4 and the list's column 0 is column 1.
        QCOMPARE(grid.gridRowCount(), 2 + 3);
        QCOMPARE(grid.gridColumnCount(), 9);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("某单位出纳明细账"));
        QCOMPARE(grid.cellText(2, 3), QStringLiteral("事由"));
        QCOMPARE(grid.cellText(2, 5), QStringLiteral("现金支出"));
        QCOMPARE(grid.cellText(4, 7), QStringLiteral("12.50"));
        QCOMPARE(grid.cellText(5, 3), QStringLiteral("合计金额"));
        QCOMPARE(grid.cellText(5, 5), QStringLiteral("100.00"));
    }
};

TOLVANE_TEST(LedgerLookupTest)

#include "LedgerLookupTest.moc"

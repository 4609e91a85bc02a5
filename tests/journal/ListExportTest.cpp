#include "journal/ListExport.h"
#include "FileBytes.h"
#include "FullDisk.h"
#include "JournalPeriod.h"
#include "ModelCells.h"
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"
#include "XlsxSheet.h"
#include "journal/JournalExport.h"
#include "journal/JournalListModel.h"
#include "journal/JournalModel.h"
#include "platform/Progress.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QStandardItemModel>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QStringList threeAccounts {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};

// Records what the export showed of its progress, and cancels when it reaches the step given.
class ScriptedProgress : public Progress
{
public:
    void start(const QString &, qint64 steps) override { total = steps; }
    bool advance(qint64 done) override
    {
        last = done;
        return cancelAt < 0 || done < cancelAt;
    }
    void finish() override { ++finished; }

    qint64 cancelAt = -1;
    qint64 total = -1;
    qint64 last = -1;
    int finished = 0;
};

// A period of count entries over three accounts with right running balances: entry i brings in i yuan in
// cash and 1.00 into account (i - 1) % 3 + 1; the reasons given go to the first entries.
bool fillThreeAccounts(JournalPeriod &period, int count, const QStringList &reasons)
{
    period.setAccounts(threeAccounts, {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("30.50")});
    Money cash = Money::fromCents(10000);
    Money bank = Money::fromCents(6050);
    Money accounts[3] = {Money::fromCents(1000), Money::fromCents(2000), Money::fromCents(3050)};
    RecordTable::Transaction transaction(period.table());
    for (int i = 1; i <= count; ++i) {
        const int k = (i - 1) % 3 + 1;
        cash += Money::fromCents(i * 100);
        bank += Money::fromCents(100);
        accounts[k - 1] += Money::fromCents(100);
        TestEntry e;
        e.reason = reasons.value(i - 1, QStringLiteral("收款") + QString::number(i));
        e.cashIn = Money::fromCents(i * 100).toAmountText();
        e.bankIn = QStringLiteral("1.00");
        e.cashBalance = cash.toAmountText();
        e.bankBalance = bank.toAmountText();
        for (int a = 1; a <= 3; ++a)
            e.accountFields[3 * (a - 1) + 2] = accounts[a - 1].toAmountText();
        e.accountFields[3 * (k - 1)] = QStringLiteral("1.00");
        e.bankAccount = QString::number(k);
        if (!period.append(e))
            return false;
    }
    return transaction.commit();
}

// The list's titles and cells as a sheet reader sees them: the titles in row 0, each row below.
QList<QStringList> shownCells(const QAbstractItemModel &list)
{
    return QList<QStringList> {modelTitles(list)} + modelRows(list);
}

// The sheet's rows padded to the width given, as the reader leaves out the empty cells at a row's end.
QList<QStringList> padded(QList<QStringList> rows, int columns)
{
    for (QStringList &row : rows) {
        while (row.size() < columns)
            row << QString();
    }
    return rows;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QStandardItemModel *listOf(int rows, int columns, const QStringList &texts = {})
{
    auto *list = new QStandardItemModel(rows, columns);
    for (int c = 0; c < columns; ++c)
        list->setHeaderData(c, Qt::Horizontal, QStringLiteral(" 第 %1 列 ").arg(c + 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            list->setItem(r, c, new QStandardItem(texts.value(r * columns + c, QStringLiteral("%1-%2").arg(r).arg(c))));
    }
    return list;
}

// Exports a list of rows x 10 cells into the file; the one message must be the failure's, naming the cause.
void exportFailsWith(TempRunDirectory &run, const QString &file, int rows, const QString &cause)
{
    run.fileChooser.paths.enqueue(file);
    const std::unique_ptr<QStandardItemModel> list(listOf(rows, 10));
    NoProgress progress;
    exportListViewToExcel(*list, run.prompter, run.fileChooser, progress);
    QCOMPARE(run.prompter.shown.size(), 1);
    const QString text = run.prompter.lastText();
    QVERIFY2(text.startsWith(QStringLiteral("数据导出失败：")) && text.contains(cause), qPrintable(text));
    QCOMPARE(run.prompter.shown.last().caption, QStringLiteral("错误"));
    QCOMPARE(run.prompter.shown.last().flags, 16);
}

} // namespace

class ListExportTest : public QObject
{
    Q_OBJECT
private slots:
    // The journal's export holds every record of the period, as one page holding them all shows it, and its
    // one subtotal row, cell by cell: the titles with their blanks, the per-account columns, a reason that
    // begins with "=" as its text. The journal keeps its rows per page and the page it shows.
    void journalExportEqualsTheWholePeriodList()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        const QString formula = QStringLiteral("=SUM(A1:A9)");
        QVERIFY(fillThreeAccounts(period, 25, {formula, QStringLiteral("  前后有空格  "), QStringLiteral("0012")}));
        JournalModel journal(period.table(), period.path());
        QVERIFY(journal.reload().isEmpty());
        journal.showLastPage();
        const qint64 pageBefore = journal.paging().journalCurrentPage();
        const int rowsBefore = int(journal.shownPage().rows.size());

        const QString file = run.file(QStringLiteral("出纳.xlsx"));
        run.fileChooser.paths.enqueue(file);
        ScriptedProgress progress;
        exportJournalList(journal, run.prompter, run.fileChooser, progress);

        QCOMPARE(run.prompter.texts(), QStringList {u"数据导出成功！"_qs});
        QCOMPARE(run.prompter.shown.last().flags, 64);
        QCOMPARE(run.prompter.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(progress.total, qint64(26));
        QCOMPARE(progress.finished, 1);
        const XlsxSheet sheet = readXlsxSheet(file);
        QCOMPARE(sheet.error, QString());
        QCOMPARE(sheet.nonTextCells, QStringList());

        // What the journal list shows of a page holding every record.
        JournalModel onePage(period.table(), period.path());
        QVERIFY(onePage.reload().isEmpty());
        QVERIFY(onePage.setPageSize(25));
        JournalListModel list;
        list.setAccountColumns(onePage.bankAccountNames());
        list.setPage(onePage.showFirstPage());
        QCOMPARE(list.rowCount(), 26);
        QCOMPARE(padded(sheet.rows, list.columnCount()), shownCells(list));

        QCOMPARE(sheet.cell(0, 1), QStringLiteral("        事          由"));
        QCOMPARE(sheet.cell(0, JournalColumn::accountIn(3)), QStringLiteral("建行（收）"));
        QCOMPARE(sheet.cell(1, 1), formula);
        QCOMPARE(sheet.cell(2, 1), QStringLiteral("  前后有空格  "));
        QCOMPARE(sheet.cell(3, 1), QStringLiteral("0012"));
        QCOMPARE(sheet.cell(25, JournalColumn::CashBalance), QStringLiteral("425.00"));
        QCOMPARE(sheet.cell(26, 1), QStringLiteral("小  计"));
        QCOMPARE(sheet.cell(26, JournalColumn::CashIn), QStringLiteral("325.00")); // 1 + 2 + ... + 25
        QCOMPARE(sheet.cell(26, JournalColumn::accountIn(1)), QStringLiteral("9.00"));

        QCOMPARE(journal.paging().journalPageSize(), 20);
        QCOMPARE(journal.paging().journalCurrentPage(), pageBefore);
        QCOMPARE(int(journal.shownPage().rows.size()), rowsBefore);
    }

    // Records that cannot be read (damage on disk) fail the journal's export with the reason: never a file
    // of empty cells reported as exported.
    void unreadableRecordsFailTheJournalExport()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(fillThreeAccounts(period, 3000, {}));
        JournalModel journal(period.table(), period.path());
        QVERIFY(journal.reload().isEmpty());
        journal.showLastPage();
        QVERIFY(period.damageMiddlePage());

        const QString file = run.file(QStringLiteral("出纳.xlsx"));
        run.fileChooser.paths.enqueue(file);
        ScriptedProgress progress;
        exportJournalList(journal, run.prompter, run.fileChooser, progress);
        QCOMPARE(run.prompter.shown.size(), 1);
        const QString text = run.prompter.lastText();
        QVERIFY2(text.startsWith(QStringLiteral("数据导出失败：")) && text.contains(QStringLiteral("已损坏")),
            qPrintable(text));
        QCOMPARE(progress.finished, 1);
        QVERIFY(!QFile::exists(file));
    }

    // Any list: the titles go with the first row, so a list without rows gives a sheet without cells; the
    // columns go on past "Z"; every cell is a text cell, whatever it looks like.
    void listsKeepTheirShapeAndTexts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no rows") << 0 << 3 << QStringList();
        QTest::newRow("26 columns") << 2 << 26 << QStringList();
        QTest::newRow("31 columns: seven accounts") << 3 << 31 << QStringList();
        QTest::newRow("texts that look like other values")
            << 3 << 4
            << QStringList {u"=1+1"_qs, u"0012"_qs, u"1,234.50"_qs, u"TRUE"_qs, u"a<b&c>\"d\""_qs, u"  两边  "_qs,
                   u"2021-03-01"_qs, u"@x"_qs, u"_x0041_ 与 _x005F_"_qs, u"制表\t换行\n控制\u0001"_qs, u"'0012"_qs,
                   u"-5"_qs};
    }

    void listsKeepTheirShapeAndTexts()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QStringList, texts);
        TempRunDirectory run;
        const std::unique_ptr<QStandardItemModel> list(listOf(rows, columns, texts));
        const QString file = run.file(QStringLiteral("列表.xlsx"));
        run.fileChooser.paths.enqueue(file);
        NoProgress progress;
        exportListViewToExcel(*list, run.prompter, run.fileChooser, progress);

        QCOMPARE(run.prompter.texts(), QStringList {u"数据导出成功！"_qs});
        const XlsxSheet sheet = readXlsxSheet(file);
        QCOMPARE(sheet.error, QString());
        QCOMPARE(sheet.nonTextCells, QStringList());
        if (rows == 0) {
            QCOMPARE(sheet.cellCount, 0);
            return;
        }
        QCOMPARE(sheet.cellCount, (rows + 1) * columns);
        QCOMPARE(sheet.rows, shownCells(*list));
    }

    // A cancelled dialog ends the export: no message, no file.
    void cancelledDialogDoesNothing()
    {
        TempRunDirectory run;
        const std::unique_ptr<QStandardItemModel> list(listOf(2, 3));
        const QStringList before = filesIn(run.path());
        NoProgress progress;
        exportListViewToExcel(*list, run.prompter, run.fileChooser, progress);
        QCOMPARE(run.fileChooser.titles.size(), 1);
        QCOMPARE(run.prompter.texts(), QStringList());
        QCOMPARE(filesIn(run.path()), before);
    }

    // A cancelled export says nothing and leaves the folder as it was: no new file, an old one untouched.
    void cancelledExportLeavesNoFile_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("new file") << false;
        QTest::newRow("existing file") << true;
    }

    void cancelledExportLeavesNoFile()
    {
        QFETCH(bool, fileExists);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("列表.xlsx"));
        if (fileExists)
            QVERIFY(writeWholeFile(file, "the old export"));
        const QStringList before = filesIn(folder.path());
        TempRunDirectory run;
        run.fileChooser.paths.enqueue(file);
        const std::unique_ptr<QStandardItemModel> list(listOf(10, 3));
        ScriptedProgress progress;
        progress.cancelAt = 4;
        exportListViewToExcel(*list, run.prompter, run.fileChooser, progress);
        QCOMPARE(progress.last, qint64(4));
        QCOMPARE(progress.finished, 1);
        QCOMPARE(run.prompter.texts(), QStringList());
        QCOMPARE(filesIn(folder.path()), before);
        if (fileExists)
            QCOMPARE(fileBytes(file), QByteArray("the old export"));
    }

    // A write that fails is reported with its reason, and nothing half-written is left: not in a folder
    // that cannot be written, not in place of an earlier export on a full disk.
    void failedWriteIsReportedAndLeavesNoFile()
    {
        TempRunDirectory run;
        const QString folder = run.file(QStringLiteral("只读"));
        QVERIFY(QDir().mkpath(folder));
        const ReadOnlyFolder readOnly(folder);
        if (!readOnly.isReadOnly())
            QSKIP(qPrintable(readOnly.why()));
        const QString file = QDir(folder).filePath(QStringLiteral("列表.xlsx"));
        exportFailsWith(run, file, 2, QDir::toNativeSeparators(file));
        QCOMPARE(filesIn(folder), QStringList());
    }

    void fullDiskKeepsTheEarlierExport()
    {
        TempRunDirectory run;
        const QString folder = run.file(QStringLiteral("满盘"));
        QVERIFY(QDir().mkpath(folder));
        const FullDisk disk(folder);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.why()));
        const QString file = QDir(folder).filePath(QStringLiteral("列表.xlsx"));
        QVERIFY(writeWholeFile(file, "the old export"));
        QVERIFY(disk.fill());
        exportFailsWith(run, file, 200, QStringLiteral("磁盘空间不足"));
        disk.makeRoom();
        QCOMPARE(filesIn(folder), QStringList {u"列表.xlsx"_qs});
        QCOMPARE(fileBytes(file), QByteArray("the old export"));
    }
};

TOLVANE_TEST(ListExportTest)
#include "ListExportTest.moc"

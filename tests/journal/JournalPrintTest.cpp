/*
 * Checks how journal pages become printed grids and how those grids go out as a print job.
 * PrintedPeriod writes a period of entries into a temporary run directory and loads it into a
 * JournalModel. Some tests build a single page with buildJournalPrintPage and compare it with the
 * list's rows or the expected layout. The others call printAllJournalPages with a
 * RecordingPrinting in place of a printer, then look at the recorded jobs and at the messages the
 * run's prompter received.
 */
#include "journal/JournalPrint.h"
#include "JournalPeriod.h"
#include "ModelCells.h"
#include "TestRegistry.h"
#include "journal/JournalListModel.h"
#include "journal/JournalModel.h"
#include "platform/Printing.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Keeps each job's grids, and answers with the result given.
class RecordingPrinting : public Printing
{
public:
    PrintResult printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &name) override
    {
        // push_back copies the grids, so the test can examine them after the print call has
        // returned.
        jobs.push_back(grids);
        windows << window;
        names << name;
        return result;
    }
    // Images are not recorded, so a page sent this way would be missing from jobs.
    PrintResult printImage(QObject *, const QImage &, const QString &) override { return result; }

    // Both print functions answer with this value; a test that wants a failure or a cancellation
    // sets it before printing.
    PrintResult result = PrintResult::printed();
    std::vector<std::vector<GridReport>> jobs;
    // The pointers are just stored and compared, never dereferenced, so a null window is fine.
    QList<QObject *> windows;
    QStringList names;
};

// count cash entries, entry i dated on day i of March and bringing in i yuan, in a period of the unit
// "青山村委会" that starts on 1 March 2021.
class PrintedPeriod
{
public:
    explicit PrintedPeriod(int count, int pageSize = 20) : period(run), journal(run.state->periodTable, period.path())
    {
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("青山村委会"));
        // Cash opens at 100.00 and entry i adds i yuan, so the balances run 101.00, 103.00, 106.00
        // and so on.
        Money cash = Money::fromCents(10000);
        // The entries are appended inside one transaction, which has to be committed before the
        // journal reloads the table.
        RecordTable::Transaction transaction(period.table());
        for (int i = 1; i <= count; ++i) {
            TestEntry e;
            e.reason = QStringLiteral("收款") + QString::number(i);
            e.cashIn = Money::fromCents(i * 100).toAmountText();
            cash += Money::fromCents(i * 100);
            e.cashBalance = cash.toAmountText();
            e.bankBalance = QStringLiteral("50.00");
            // The day wraps after 28 entries: entry 29 falls on 1 March again, and entry 45 on 1 +
            // 44 % 28 = 17 March, the end date the 45-entry tests expect in the subtitle.
            e.date = QDate(2021, 3, 1).addDays((i - 1) % 28);
            if (!period.append(e))
                qFatal("append failed");
        }
        if (!transaction.commit())
            qFatal("commit failed");
        journal.setPageSize(pageSize);
        if (!journal.reload().isEmpty())
            qFatal("reload failed");
        // This leaves the journal on its last page, page 3 for 45 entries, which needs the record
        // count loaded by reload.
        journal.showLastPage();
    }

    // The list's rows of page p as the journal window shows them.
    QList<QStringList> listRows(qint64 page)
    {
        // A second model over the same table is used so that the fixture's own journal keeps the
        // page it shows.
        JournalModel shown(run.state->periodTable, period.path());
        shown.setPageSize(journal.paging().journalPageSize());
        // QVERIFY cannot be used in a function that returns a value, so a failure here ends the
        // program.
        if (!shown.reload().isEmpty() || !shown.showPage(QString::number(page)).isEmpty())
            qFatal("no such page");
        JournalListModel list;
        // The account columns are set before the page, and are left empty unless the journal is in
        // several-account mode.
        list.setAccountColumns(shown.multiBankAccounts() ? shown.bankAccountNames() : QStringList());
        list.setPage(shown.shownPage());
        return modelRows(list);
    }

    // The order of these members matters: period is built from run, and journal from both.
    // Destruction goes in reverse, so the directory outlives what uses it.
    TempRunDirectory run;
    JournalPeriod period;
    JournalModel journal;
};

QStringList rowTexts(const GridReport &grid, int row)
{
    // Grid columns count from 1, while the resulting list counts from 0.
    QStringList texts;
    for (int c = 1; c <= grid.gridColumnCount(); ++c)
        texts << grid.cellText(row, c);
    return texts;
}

} // namespace

class JournalPrintTest : public QObject
{
    Q_OBJECT
private slots:
    // A printed page: the title and the subtitle (the period's start, the date of the period's last record,
    // the page number) each merged over all columns, the column titles without blanks, then the page's rows
    // and its subtotal row as the list shows them.
    void pageHoldsTitlesAndTheListRows_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rows");
        QTest::newRow("page 1") << 1 << 20;
        QTest::newRow("page 2") << 2 << 20;
        QTest::newRow("last page") << 3 << 5;
    }

    void pageHoldsTitlesAndTheListRows()
    {
        QFETCH(int, page);
        QFETCH(int, rows);
        PrintedPeriod p(45);
        // The journal itself shows page 3 at this point, so the rows for pages 1 and 2 prove that
        // the page argument decides what is built.
        const GridReport grid = buildJournalPrintPage(p.journal, JournalPrintHeading::of(p.journal), page);

        QCOMPARE(grid.gridColumnCount(), 10);
        // Three heading rows come first and one subtotal row last, so the last page has 3 + 5 + 1
        // = 9 rows.
        QCOMPARE(grid.gridRowCount(), 3 + rows + 1);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("青山村委会出纳明细账"));
        QCOMPARE(grid.cellText(2, 1), QStringLiteral("2021年3月1日至2021年3月17日  第( %1 )页").arg(page));
        // Asking at the last column must return the block that starts in column 1, which shows
        // that the merge spans the full width.
        QCOMPARE(grid.mergeAt(1, 10), GridBlock({1, 1, 1, 10}));
        QCOMPARE(grid.mergeAt(2, 10), GridBlock({2, 1, 1, 10}));
        QCOMPARE(rowTexts(grid, 3),
            QStringList({u"编号"_qs, u"事由"_qs, u"现金收入"_qs, u"现金支出"_qs, u"现金余额"_qs, u"银行收入"_qs,
                u"银行支出"_qs, u"银行余额"_qs, u"日期"_qs, u"备注"_qs}));
        const QList<QStringList> list = p.listRows(page);
        // The list's rows include the subtotal, hence one more than the page's records.
        QCOMPARE(list.size(), rows + 1);
        for (int r = 0; r < list.size(); ++r)
            QCOMPARE(rowTexts(grid, r + 4), list[r]);
        QCOMPARE(grid.cellText(grid.gridRowCount(), 2), QStringLiteral("小  计"));
    }

    // The journal's print layout: widths, alignments, text sizes, styles, borders and page settings.
    void pageIsLaidOutForPrint()
    {
        PrintedPeriod p(3);
        const GridReport grid = buildJournalPrintPage(p.journal, JournalPrintHeading::of(p.journal), 1);
        // Rows 4 to 6 hold the three entries and row 7 the subtotal, so the loops over rows 4 to 7
        // below cover both kinds.
        QCOMPARE(grid.gridRowCount(), 7);
        const int widths[] = {120, 450, 250, 250, 250, 250, 250, 250, 250, 150};
        for (int c = 1; c <= 10; ++c)
            QCOMPARE(grid.columnWidth(c), widths[c - 1]);
        QCOMPARE(grid.rowHeight(1), 140);

        QCOMPARE(grid.cell(1, 1).textSize, 55);
        QCOMPARE(grid.cell(1, 1).textStyle, int(GridStyle::Bold));
        QCOMPARE(grid.cell(1, 1).alignment, int(GridStyle::Centre));
        QCOMPARE(grid.cell(2, 1).alignment, int(GridStyle::BottomRight));
        QCOMPARE(grid.cell(2, 1).textSize, 30);
        QCOMPARE(grid.cell(2, 1).textStyle, 0);
        for (int c = 1; c <= 10; ++c) {
            QCOMPARE(grid.cell(3, c).alignment, int(GridStyle::Centre));
            for (int r = 4; r <= 7; ++r) {
                // The reason column is the one aligned left; the subtotal row follows the same
                // rule as the entries.
                QCOMPARE(grid.cell(r, c).alignment, c == 2 ? int(GridStyle::MiddleLeft) : int(GridStyle::BottomRight));
                QCOMPARE(grid.cell(r, c).textSize, 30);
            }
            for (int r = 3; r <= 7; ++r) {
                const GridCell &cell = grid.cell(r, c);
                QVERIFY(cell.lineLeft && cell.lineTop && cell.lineRight && cell.lineBottom);
            }
            // The frame begins at the column titles, so the two heading rows must have no line
            // between them.
            QVERIFY(!grid.cell(2, c).lineTop && !grid.cell(1, c).lineBottom);
        }

        const PageSettings settings = grid.readPageSettings();
        const std::pair<int, int> fields[]
            = {{1, 2}, {2, 1}, {3, 80}, {4, 100}, {5, 80}, {6, 100}, {7, 0}, {12, 1}, {19, -1}};
        for (const auto &[field, value] : fields)
            QCOMPARE(settings.field(field), value);
    }

    // In several-account mode the accounts' columns print too, their titles and the per-account sums.
    void accountColumnsPrint()
    {
        PrintedPeriod p(2);
        p.period.setAccounts({u"工行"_qs, u"农 行"_qs}, {u"1.00"_qs, u"2.00"_qs});
        // The accounts were added after the fixture had loaded its journal, so it has to reload to
        // see them.
        QVERIFY(p.journal.reload().isEmpty());
        const GridReport grid = buildJournalPrintPage(p.journal, JournalPrintHeading::of(p.journal), 1);
        // Each account adds three columns to the ten fixed ones: 10 + 2 * 3 = 16. Column 11 is
        // then the first account's income and column 16 the second's balance, with the blank in
        // its name dropped.
        QCOMPARE(grid.gridColumnCount(), 16);
        QCOMPARE(grid.mergeAt(1, 16), GridBlock({1, 1, 1, 16}));
        QCOMPARE(grid.cellText(3, 11), QStringLiteral("工行（收）"));
        QCOMPARE(grid.cellText(3, 16), QStringLiteral("农行（余）"));
        QCOMPARE(rowTexts(grid, 4), p.listRows(1)[0]);
        // Row 6 is the subtotal, after three heading rows and two entries, so the borders must
        // reach its last account column.
        QCOMPARE(grid.cell(6, 16).lineBottom, true);
    }

    // One job of every page, over the window; the journal keeps the page it shows, and the period's table
    // is not written.
    void everyPageIsOneJob()
    {
        PrintedPeriod p(45);
        // Page 2 is neither the first nor the last, so a print that left the journal on either end
        // would be noticed.
        QVERIFY(p.journal.showPage(QStringLiteral("2")).isEmpty());
        const JournalPage shownBefore = p.journal.shownPage();
        const QByteArray tableBefore = p.period.tableBytes();
        RecordingPrinting printing;
        QObject window;
        printAllJournalPages(p.journal, printing, &window, p.run.prompter);

        QCOMPARE(printing.jobs.size(), size_t(1));
        QCOMPARE(printing.windows, QList<QObject *> {&window});
        const std::vector<GridReport> &pages = printing.jobs.front();
        QCOMPARE(pages.size(), size_t(3));
        for (int page = 1; page <= 3; ++page) {
            const GridReport &grid = pages[size_t(page - 1)];
            QCOMPARE(grid.cellText(2, 1), QStringLiteral("2021年3月1日至2021年3月17日  第( %1 )页").arg(page));
            // The first serial number on each page is 1, 21 and 41, which shows that the pages are
            // in order and do not overlap.
            QCOMPARE(grid.cellText(4, 1), QString::number((page - 1) * 20 + 1));
        }
        QCOMPARE(pages[2].gridRowCount(), 3 + 5 + 1);
        QCOMPARE(p.run.prompter.texts(), QStringList());
        QCOMPARE(p.journal.paging().journalCurrentPage(), qint64(2));
        QCOMPARE(p.journal.shownPage().rows.size(), shownBefore.rows.size());
        // Page 1 also has 20 rows, so the row count alone would not reveal a changed page; the
        // first row's cells do.
        QCOMPARE(p.journal.shownPage().rows.first().cells, shownBefore.rows.first().cells);
        QCOMPARE(p.period.tableBytes(), tableBefore);
    }

    // Records that cannot be read (damage on disk) stop the print before any page goes out: the failure is
    // said, never pages of empty cells.
    void unreadableRecordsPrintNothing()
    {
        PrintedPeriod p(3000);
        // The damage comes after the fixture has loaded the journal and shown its last page, so
        // the error has to surface while printing reads the records.
        QVERIFY(p.period.damageMiddlePage());
        RecordingPrinting printing;
        printAllJournalPages(p.journal, printing, nullptr, p.run.prompter);
        // No job at all may arrive, so an unreadable record has to be found before any grid is
        // handed to the printer.
        QCOMPARE(printing.jobs.size(), size_t(0));
        QCOMPARE(p.run.prompter.shown.size(), 1);
        const QString text = p.run.prompter.lastText();
        QVERIFY2(
            text.startsWith(QStringLiteral("打印失败：")) && text.contains(QStringLiteral("已损坏")), qPrintable(text));
        QCOMPARE(p.run.prompter.shown.last().flags, 16);
    }

    // A period without records has no page to print, and that counts as neither a failure nor a
    // reason for a message.
    void emptyPeriodPrintsNothing()
    {
        PrintedPeriod p(0);
        RecordingPrinting printing;
        printAllJournalPages(p.journal, printing, nullptr, p.run.prompter);
        QCOMPARE(printing.jobs.size(), size_t(0));
        QCOMPARE(p.run.prompter.texts(), QStringList());
    }

    // A print that fails says what failed; a cancelled one says nothing.
    void printFailureIsReported_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("failed") << false << QStringList {u"打印失败：打印机“财务室”缺纸。"_qs};
        QTest::newRow("cancelled") << true << QStringList();
    }

    void printFailureIsReported()
    {
        QFETCH(bool, cancelled);
        QFETCH(QStringList, messages);
        PrintedPeriod p(3);
        RecordingPrinting printing;
        printing.result
            = cancelled ? PrintResult::cancelled() : PrintResult::failed(u"打印失败：打印机“财务室”缺纸。"_qs);
        printAllJournalPages(p.journal, printing, nullptr, p.run.prompter);
        // The failure's text must appear exactly as the print result carries it, without a second
        // prefix in front.
        QCOMPARE(p.run.prompter.texts(), messages);
        // After a cancellation the list of shown messages is empty, so calling last() on it would
        // be invalid.
        if (!cancelled) {
            QCOMPARE(p.run.prompter.shown.last().caption, QStringLiteral("错误"));
            QCOMPARE(p.run.prompter.shown.last().flags, 16);
        }
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or its
// meta-object code would be missing at link time.
TOLVANE_TEST(JournalPrintTest)
#include "JournalPrintTest.moc"

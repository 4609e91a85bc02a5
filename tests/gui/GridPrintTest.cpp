/*
 * Prints grids to PDF files and reads back their page count, orientation and text, then tries the
 * on-screen preview. The helpers build a two-copy cashier report and journal pages of a chosen
 * length. The PDF tests print through PdfPrinter, which lists the files it wrote, and several
 * compare the result with GridPainter::pageCount, so the count and the printed output must agree.
 * The preview tests use QtPrinting, whose dialog blocks the call, so the watcher's step has to be
 * set before printing starts.
 */
#include "ModalWatcher.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "app/RunDirectory.h"
#include "platform/GridPainter.h"
#include "platform/GridReport.h"
#include "platform/PdfPrinter.h"
#include "platform/QtPrinting.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString unitName = QStringLiteral("东风村村民委员会");
const QString range = QStringLiteral("2021年3月1日-2021年3月31日");

// Reads the page settings, changes the fields given (number, value) and writes them back, as callers do.
void setPageFields(GridReport &grid, std::initializer_list<std::pair<int, int>> fields)
{
    // `page` is a copy: changes reach the grid only through writePageSettings, and fields not
    // given go back as they were read.
    PageSettings page = grid.readPageSettings();
    for (const auto &[field, value] : fields)
        page.setField(field, value);
    grid.writePageSettings(page);
}

// The cashier report as the closing fills it: copy 1 in rows 1 to 10, copy 2 twenty rows lower.
void fillCashierReport(GridReport &grid)
{
    // Each pair is cash, then bank, and the sums agree: 1200.00 + 1234.50 = 2434.50, less 300.25
    // leaves 2134.25; 56000 + 8000 = 64000, less 12000 leaves 52000.
    const QStringList amounts[] = {{QStringLiteral("1200.00"), QStringLiteral("56000.00")},
        {QStringLiteral("1234.50"), QStringLiteral("8000.00")}, {QStringLiteral("2434.50"), QStringLiteral("64000.00")},
        {QStringLiteral("300.25"), QStringLiteral("12000.00")},
        {QStringLiteral("2134.25"), QStringLiteral("52000.00")}};
    // The total is the sum of the counts above it: 3 + 2 + 1 + 4 + 1 + 0 = 11.
    const QString counts[]
        = {QStringLiteral("现金收入3笔，现金支出2笔；"), QStringLiteral("银行收入1笔，银行支出4笔；"),
            QStringLiteral("银行取现金1笔，现金存银行0笔；"), QStringLiteral("总计11笔。")};
    // Offset 20 moves row 2 to row 22 and the amounts from rows 4 to 8 to rows 24 to 28.
    for (int offset : {0, 20}) {
        grid.writeCell(2 + offset, 1, QStringLiteral("单位：") + unitName);
        grid.writeCell(2 + offset, 3, range);
        for (int i = 0; i < 5; ++i) {
            grid.writeCell(4 + i + offset, 2, amounts[i][0]);
            grid.writeCell(4 + i + offset, 3, amounts[i][1]);
        }
        for (int i = 0; i < 4; ++i)
            grid.writeCell(4 + i + offset, 4, counts[i]);
        const int a = 1 + offset, b = 2 + offset, c = 4 + offset, d = offset == 0 ? 10 : 20, e = 3 + offset;
        // The area calls take first row, first column, number of rows, number of columns and then
        // the value. The borders at (3, 1, 6, 4) thus cover rows 3 to 8 of the first copy.
        grid.setAreaTextSize(a, 1, 1, 4, 60);
        grid.setAreaTextSize(b, 1, 9, 4, 36);
        // The whole copy is set first and its title row after it; the other way round the title
        // would lose its style.
        grid.setAreaTextStyle(a, 1, 10, 4, 0);
        grid.setAreaTextStyle(a, 1, 1, 4, 5);
        grid.setColumnWidths(1, 1, 250);
        grid.setColumnWidths(2, 2, 300);
        grid.setColumnWidths(4, 1, 700);
        grid.setRowHeights(b, 9, 80);
        grid.setRowHeights(a, 1, 120);
        // The same goes for alignment: the wide area comes first, then the row and the amount
        // cells that differ.
        grid.setAreaAlignment(a, 1, 9, 4, 5);
        grid.setAreaAlignment(b, 1, 1, 4, 4);
        grid.setAreaAlignment(c, 2, 5, 2, 6);
        grid.setAreaAlignment(d, 1, 1, 4, 4);
        grid.setAreaBorders(e, 1, 6, 4, 63);
    }
    setPageFields(grid, {{1, 2}, {2, 0}, {3, 200}, {4, 80}, {5, 10}, {6, 10}, {18, 0}});
}

// A journal print page as the journal builds it: title, subtitle, headings and `entries` rows.
GridReport journalPage(int entries, int pageNumber)
{
    const QStringList headings = {QStringLiteral("编号"), QStringLiteral("事由"), QStringLiteral("现金收入"),
        QStringLiteral("现金支出"), QStringLiteral("银行收入"), QStringLiteral("银行支出"), QStringLiteral("现金余额"),
        QStringLiteral("银行余额"), QStringLiteral("日期"), QStringLiteral("备注")};
    const int n = int(headings.size());
    GridReport grid;
    grid.resetGrid(0, 0);
    // The three fixed rows are title, subtitle and headings, so entry r goes into row r + 3.
    grid.addGridRows(3);
    grid.addGridColumns(n);
    grid.setColumnWidths(1, n, 250);
    grid.setColumnWidths(1, 1, 120);
    grid.setColumnWidths(2, 1, 450);
    grid.setColumnWidths(10, 1, 150);
    // The grid has just its three fixed rows at this point; the entries get their alignment after
    // they are added.
    grid.setAreaAlignment(2, 1, grid.gridRowCount(), n, 6);
    grid.setAreaAlignment(2, 2, grid.gridRowCount(), 1, 4);
    grid.setRowHeights(1, 1, 140);
    grid.mergeCells(1, 1, 1, n);
    grid.writeCell(1, 1, unitName + QStringLiteral("出纳明细账"));
    grid.setAreaTextSize(1, 1, 1, 1, 55);
    grid.setAreaTextStyle(1, 1, 1, n, 1);
    grid.mergeCells(2, 1, 1, n);
    grid.writeCell(2, 1, QStringLiteral("2021年3月1日至2021年3月31日  第( %1 )页").arg(pageNumber));
    for (int i = 1; i <= n; ++i)
        grid.writeCell(3, i, headings[i - 1]);
    for (int r = 1; r <= entries; ++r) {
        // The row has to be added before its cells are written.
        grid.addGridRows(1);
        grid.writeCell(r + 3, 1, QString::number(r));
        grid.writeCell(r + 3, 2, QStringLiteral("第%1笔 购买办公用品、打印纸和墨盒，报销差旅费").arg(r));
        grid.writeCell(r + 3, 3, QStringLiteral("1,234,567.89"));
        grid.writeCell(r + 3, 7, QStringLiteral("12,345.60"));
        // The remainder keeps the day between 1 and 28, valid in any month: entry 1 gives day 2,
        // entry 27 day 28 and entry 28 day 1.
        grid.writeCell(r + 3, 9, QStringLiteral("2021年3月%1日").arg(r % 28 + 1));
        grid.writeCell(r + 3, 10, QStringLiteral("正常"));
    }
    // Counted again now that the entries are in, so that the areas below reach the last one: 20
    // entries make 23 rows.
    const int rows = grid.gridRowCount();
    grid.setAreaBorders(3, 1, rows - 1, n, 63);
    // The order of these four calls matters where their areas overlap. Rows 1 and 2 get 5, then
    // everything from row 2 down gets 9, which leaves 5 on the title alone. After that the reason
    // column of the entries gets 4 and the heading row gets 5 back.
    grid.setAreaAlignment(1, 1, 2, n, 5);
    grid.setAreaAlignment(2, 1, rows, n, 9);
    grid.setAreaAlignment(4, 2, rows, 1, 4);
    grid.setAreaAlignment(3, 1, 1, n, 5);
    grid.setAreaTextSize(2, 1, rows, n, 30);
    grid.setAreaTextSize(2, 9, rows, 1, 30);
    setPageFields(grid, {{1, 2}, {2, 1}, {3, 80}, {4, 100}, {5, 80}, {6, 100}, {7, 0}, {12, 1}, {19, -1}});
    return grid;
}

} // namespace

class GridPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void cashierReportPrintsBothCopiesOnOnePage()
    {
        QTemporaryDir run;
        // The run directory is laid out first because the grid template is loaded from it.
        QVERIFY(layOutRunDirectory(run.path()));
        GridReport grid;
        QString error;
        QVERIFY2(grid.loadGridTemplate(run.filePath(QStringLiteral("cnbgd.grd")), &error), qPrintable(error));
        fillCashierReport(grid);

        PdfPrinter printer(run.filePath(QStringLiteral("report.pdf")));
        QObject window;
        const PrintResult result = printer.printGridSingle(&window, grid, QStringLiteral("出纳报告单"));
        QVERIFY2(result.isPrinted(), qPrintable(result.error));
        QCOMPARE(printer.files.size(), 1);
        QCOMPARE(printer.windows.value(0), &window);
        QCOMPARE(pdfPageCount(printer.files[0]), 1);
        QVERIFY(!pdfPageIsLandscape(printer.files[0], 1));
        const QString text = pdfText(printer.files[0]);
        // Every text must appear exactly twice, once for each copy. 本期结余 is not written by
        // fillCashierReport, so finding it shows that the template's own text is printed too.
        for (const QString &expected : QStringList {QStringLiteral("单位：") + unitName, range,
                 QStringLiteral("1234.50"), QStringLiteral("64000.00"), QStringLiteral("现金收入3笔，现金支出2笔；"),
                 QStringLiteral("总计11笔。"), QStringLiteral("本期结余")})
            QVERIFY2(text.count(expected) == 2, qPrintable(expected + QStringLiteral(" in:\n") + text));
        // The title's letters are set apart by spaces, which the text layer does not keep.
        QCOMPARE(QString(text).remove(QLatin1Char(' ')).count(QStringLiteral("出纳报告单")), 2);
    }

    // A notice and the journal pages after it are one job: one file, each grid on its own pages and paper.
    void severalGridsAreOneJob()
    {
        QTemporaryDir run;
        QVERIFY(layOutRunDirectory(run.path()));
        GridReport notice;
        QVERIFY(notice.loadGridTemplate(run.filePath(QStringLiteral("cnbgd1.grd"))));
        // One cell holds two lines with an empty one between them.
        notice.writeCell(2, 1, QStringLiteral("单 位：") + unitName + QStringLiteral("\r\n\r\n期 间：") + range);
        notice.writeCell(10, 1, QStringLiteral("　　现进行财务公示（明细附后）。如有异议，请从即日起 7日内向\r\n"));
        notice.writeCell(11, 1, unitName + QStringLiteral("提出意见。"));
        const std::vector<GridReport> grids {notice, journalPage(20, 1), journalPage(5, 2)};

        PdfPrinter printer(run.filePath(QStringLiteral("notice.pdf")));
        const PrintResult result = printer.printGrids(nullptr, grids, QStringLiteral("财务公示"));
        QVERIFY2(result.isPrinted(), qPrintable(result.error));
        QCOMPARE(printer.files.size(), 1);
        const QString file = printer.files[0];
        // The notice and the short journal page must take one page each, while the journal page
        // with 20 entries may take more. The file then has 1 + journalPages + 1 pages.
        QCOMPARE(GridPainter::pageCount(grids[0]), 1);
        QCOMPARE(GridPainter::pageCount(grids[2]), 1);
        const int journalPages = GridPainter::pageCount(grids[1]);
        QCOMPARE(pdfPageCount(file), 2 + journalPages);
        // The paper turns within the file: the notice is upright and every journal page after it
        // lies on its side.
        QVERIFY(!pdfPageIsLandscape(file, 1));
        for (int page = 2; page <= 2 + journalPages; ++page)
            QVERIFY(pdfPageIsLandscape(file, page));
        QVERIFY(pdfText(file, 1).contains(QStringLiteral("期 间：") + range));
        QVERIFY(pdfText(file, 1).contains(unitName + QStringLiteral("提出意见。")));
        QVERIFY(pdfText(file, 2).contains(QStringLiteral("第( 1 )页")));
        // The last page of the file must belong to the third grid, which shows that the grids keep
        // their order.
        QVERIFY(pdfText(file, 2 + journalPages).contains(QStringLiteral("第( 2 )页")));
    }

    // A grid longer than a page goes on over further pages with its column headings on top of each.
    void aLongGridBreaksOntoPagesWithItsHeadings()
    {
        QTemporaryDir dir;
        const int entries = 90;
        const GridReport grid = journalPage(entries, 1);
        const int pages = GridPainter::pageCount(grid);
        // At least three pages are needed to have one that is neither the first nor the last.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        PdfPrinter printer(dir.filePath(QStringLiteral("long.pdf")));
        QVERIFY(printer.printGridSingle(nullptr, grid, QStringLiteral("出纳明细账")).isPrinted());
        QCOMPARE(pdfPageCount(printer.files[0]), pages);
        QString all;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(printer.files[0], page);
            QVERIFY2(text.contains(QStringLiteral("现金收入")) && text.contains(QStringLiteral("备注")),
                qPrintable(QStringLiteral("page %1:\n").arg(page) + text));
            // The headings are repeated on each page, but the title must stay on the first.
            QCOMPARE(text.contains(QStringLiteral("出纳明细账")), page == 1);
            all += text;
        }
        // Each entry must appear exactly once, neither lost nor repeated at a page break. With 第
        // before the number and 笔 after it, entry 1 is not found inside entry 11.
        for (int r = 1; r <= entries; ++r)
            QVERIFY2(all.count(QStringLiteral("第%1笔 ").arg(r)) == 1, qPrintable(QString::number(r)));
        QCOMPARE(all.count(QStringLiteral("1,234,567.89")), entries);

        GridReport numbered = grid;
        // Page numbers are turned on in a copy, and its pages are counted afresh, since numbering
        // may change how many the grid takes.
        setPageFields(numbered, {{PageSettings::PageNumbers, 1}});
        const int numberedPages = GridPainter::pageCount(numbered);
        QVERIFY(printer.printGridSingle(nullptr, numbered, {}).isPrinted());
        // The second job goes to a file of its own, so the first one stays in files[0].
        QCOMPARE(pdfPageCount(printer.files[1]), numberedPages);
        for (int page = 1; page <= numberedPages; ++page) // the text layer keeps no narrow spaces
            QVERIFY(pdfText(printer.files[1], page)
                        .remove(QLatin1Char(' '))
                        .contains(QStringLiteral("第%1页共%2页").arg(page).arg(numberedPages)));
    }

    // A text too long for its cell of fixed height is set smaller; none of it is lost.
    void aLongTextIsSetSmallerNotCut()
    {
        QTemporaryDir dir;
        GridReport grid;
        grid.resetGrid(2, 2);
        const QString longName = QStringLiteral("某某省某某市某某县某某镇东风村村民委员会经济合作社及其下属单位");
        // The merged cell is two columns of 250 wide and 80 high, too small for the name at text
        // size 36.
        grid.mergeCells(1, 1, 1, 2);
        grid.writeCell(1, 1, QStringLiteral("单位：") + longName);
        grid.writeCell(2, 2, QStringLiteral("123,456,789,012.34"));
        grid.setRowHeights(1, 2, 80);
        grid.setColumnWidths(1, 2, 250);
        grid.setAreaTextSize(1, 1, 2, 2, 36);
        grid.setAreaAlignment(2, 2, 1, 1, 6);
        PdfPrinter printer(dir.filePath(QStringLiteral("small.pdf")));
        QVERIFY(printer.printGridSingle(nullptr, grid, {}).isPrinted());
        // A text wrapped inside its cell comes back with line breaks, so these and the spaces are
        // removed before comparing.
        const QString text = pdfText(printer.files[0]).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        QVERIFY2(text.contains(longName), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("123,456,789,012.34")), qPrintable(text));
    }

    void aPrinterThatFailsIsReported()
    {
        QTemporaryDir dir;
        // The folder is never made, so the file cannot be created there.
        PdfPrinter printer(dir.filePath(QStringLiteral("no-such-folder/report.pdf")));
        GridReport grid;
        grid.resetGrid(1, 1);
        grid.writeCell(1, 1, QStringLiteral("x"));
        const PrintResult result = printer.printGridSingle(nullptr, grid, {});
        QVERIFY(result.isFailed());
        QVERIFY(!result.error.isEmpty());
        // A failed job must not be listed among the files.
        QVERIFY(printer.files.isEmpty());
        QVERIFY(printer.printImage(nullptr, QImage(), {}).isFailed());
    }

    // A list without grids and a grid without cells both count as printed, not as failed or
    // cancelled, and no file is made.
    void anEmptyJobPrintsNothing()
    {
        QTemporaryDir dir;
        PdfPrinter printer(dir.filePath(QStringLiteral("empty.pdf")));
        QVERIFY(printer.printGrids(nullptr, {}, {}).isPrinted());
        QVERIFY(printer.printGridSingle(nullptr, GridReport(), {}).isPrinted());
        QVERIFY(printer.files.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));
    }

    // The program's printing shows its preview over the window that asks; closing it prints nothing.
    void thePreviewIsOverTheAskingWindowAndCanBeClosed()
    {
        QWidget window;
        window.show();
        GridReport grid;
        grid.resetGrid(1, 1);
        grid.writeCell(1, 1, QStringLiteral("x"));
        ModalWatcher watcher;
        QWidget *parent = nullptr;
        // The parent is read while the dialog is open, since the dialog may be gone once the print
        // call returns.
        watcher.then([&parent](QDialog *dialog) {
            parent = dialog->parentWidget();
            dialog->reject();
        });
        QtPrinting printing;
        // Closing the preview counts as cancelled, which is told apart from a failure.
        QVERIFY(printing.printGridSingle(&window, grid, QStringLiteral("出纳报告单")).isCancelled());
        QCOMPARE(watcher.seen, QStringList {QStringLiteral("QPrintPreviewDialog")});
        QCOMPARE(parent, &window);
        QVERIFY(printing.printGrids(&window, {}, {}).isPrinted()); // nothing to print: no dialog
        QCOMPARE(watcher.seen.size(), 1);
    }

    // Grids that could not be made right close the preview before anything can be printed, and the print
    // fails with what went wrong, naming no printer.
    void thePreviewClosesOnGridsThatFail()
    {
        QWidget window;
        window.show();
        ModalWatcher watcher;
        // The preview should close by itself. This late reject keeps the test from hanging if it
        // does not, and as 3000 ms is beyond the 2500 allowed below, such a run still fails. If
        // the dialog is destroyed sooner, the timer does nothing.
        watcher.then([](QDialog *dialog) { QTimer::singleShot(3000, dialog, &QDialog::reject); }); // not at once
        QString failure;
        // The sequence is a number of grids, a function that makes the grid at an index, and one
        // that tells what went wrong, empty while nothing has.
        const GridSequence grids {2,
            [&failure](std::size_t i) {
                // Indexes count from 0, so 1 is the second page. A grid is returned even then, so
                // the failure shows only through the other function.
                if (i == 1)
                    failure = QStringLiteral("打印失败：读不出第2页");
                GridReport grid;
                grid.resetGrid(1, 1);
                grid.writeCell(1, 1, QStringLiteral("x"));
                return grid;
            },
            [&failure] { return failure; }};
        QElapsedTimer took;
        took.start();
        const PrintResult result = QtPrinting().printGridSequence(&window, grids, QStringLiteral("出纳明细账"));
        // The whole text is compared, so anything added to it, such as a printer's name, would
        // fail here.
        QCOMPARE(result.error, QStringLiteral("打印失败：读不出第2页"));
        QVERIFY2(took.elapsed() < 2500, "the preview stayed open");
    }

    void aPictureFillsOnePage()
    {
        QTemporaryDir dir;
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        PdfPrinter printer(dir.filePath(QStringLiteral("picture.pdf")));
        QVERIFY(printer.printImage(nullptr, picture, QStringLiteral("凭证图片")).isPrinted());
        // The picture is 400 by 300 pixels and must neither spill onto a second page nor leave an
        // empty one.
        QCOMPARE(pdfPageCount(printer.files[0]), 1);
        QCOMPARE(printer.documentNames, QStringList {QStringLiteral("凭证图片")});
    }
};

TOLVANE_TEST(GridPrintTest)

#include "GridPrintTest.moc"

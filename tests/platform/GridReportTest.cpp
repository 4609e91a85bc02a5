/*
 * Checks the grid that holds a report in memory and the way its rows are dealt out to pages. The
 * first class sizes a grid with resetGrid, changes it through calls that count rows and columns
 * from 1, and reads cells, merges, heading rows and page settings back. The second fills a
 * GridPagination by hand, without a grid, and compares pages(), which gives the row numbers of
 * each page. Each test builds its own object, so the tests share no state and can run in any
 * order.
 */
#include "platform/GridReport.h"
#include "TestRegistry.h"
#include "platform/GridPagination.h"

#include <QTest>

using namespace tolvane;

// The merges column of the page test holds a vector of these blocks, and QTest passes column
// values by metatype.
Q_DECLARE_METATYPE(GridBlock)

class GridReportTest : public QObject
{
    Q_OBJECT
private slots:
    // Callers pass blocks that reach beyond the last row (R rows from row 2 or 3); only the part inside counts.
    void blocksOutsideTheGridAreIgnored()
    {
        GridReport grid;
        grid.resetGrid(3, 2);
        // A block is row, column, number of rows, number of columns: this one names rows 2 to 4 of
        // a grid with three, so rows 2 and 3 take the size and row 1 keeps 0.
        grid.setAreaTextSize(2, 1, 3, 2, 30);
        // A block may also start before the grid. Rows and columns 0 to 9 are named here, and the
        // cells from (1,1) to (3,2) take the value.
        grid.setAreaAlignment(0, 0, 10, 10, 6);
        grid.writeCell(4, 1, QStringLiteral("outside"));
        grid.writeCell(0, 1, QStringLiteral("outside"));
        // Both calls start on the last row or column and reach past it; the neighbours before it
        // keep their defaults.
        grid.setRowHeights(3, 5, 80);
        grid.setColumnWidths(2, 3, 300);
        QCOMPARE(grid.cell(1, 1).textSize, 0);
        QCOMPARE(grid.cell(2, 2).textSize, 30);
        QCOMPARE(grid.cell(3, 1).textSize, 30);
        QCOMPARE(grid.cell(3, 2).alignment, 6);
        QCOMPARE(grid.cellText(4, 1), QString());
        QCOMPARE(grid.rowHeight(2), GridReport::automaticHeight);
        QCOMPARE(grid.rowHeight(3), 80);
        QCOMPARE(grid.columnWidth(1), GridReport::defaultColumnWidth);
        QCOMPARE(grid.columnWidth(2), 300);
    }

    void growingKeepsCellsAndResetEmptiesButKeepsPageSettings()
    {
        GridReport grid;
        grid.resetGrid(0, 0);
        grid.addGridRows(3);
        grid.addGridColumns(2);
        grid.writeCell(3, 2, QStringLiteral("末格"));
        grid.setAreaBorders(1, 1, 3, 2, 63);
        // The grid widens after cells are filled: the text must still be found at row 3, column 2
        // once a row has five cells instead of two.
        grid.addGridColumns(3);
        grid.addGridRows(1);
        QCOMPARE(grid.gridRowCount(), 4);
        QCOMPARE(grid.gridColumnCount(), 5);
        QCOMPARE(grid.cellText(3, 2), QStringLiteral("末格"));
        QVERIFY(grid.cell(3, 2).lineBottom);
        // An edge belongs to the cell it was set on, so a cell added later starts without a left
        // line although its left neighbour has all four edges.
        QVERIFY(!grid.cell(3, 3).lineLeft);

        PageSettings page = grid.readPageSettings();
        page.setField(PageSettings::Orientation, 1);
        page.setField(19, -1);
        grid.writePageSettings(page);
        // Puts a merge in place first, so that the check for no merges after the reset means
        // something.
        grid.mergeCells(1, 1, 1, 5);
        grid.resetGrid(0, 0);
        QCOMPARE(grid.gridRowCount(), 0);
        QCOMPARE(grid.gridColumnCount(), 0);
        QVERIFY(grid.merges().empty());
        QCOMPARE(grid.readPageSettings(), page);
    }

    void pageSettingsFieldsCountFromOne()
    {
        PageSettings page;
        QCOMPARE(page.field(PageSettings::TopMargin), page.fields[2]);
        // Field n is kept in fields[n - 1]: number 1 lands in fields[0].
        page.setField(1, 2);
        // Neither 20 nor 0 names a field: the write is dropped, and reading such a number gives 0
        // instead of 99.
        page.setField(20, 99);
        page.setField(0, 99);
        QCOMPARE(page.fields[0], 2);
        QCOMPARE(page.field(20), 0);
        QCOMPARE(page.field(0), 0);
    }

    void bordersDrawTheEdgesTheirBitsName_data()
    {
        QTest::addColumn<int>("borders");
        QTest::addColumn<QString>("corner"); // left, top, right, bottom of cell (1,1), then of cell (2,2)
        // The low four bits (15) are the outer edges of the block and the next two (16 + 32 = 48)
        // the lines between its cells, which makes 63 for all of them.
        QTest::newRow("every line") << 63 << QStringLiteral("1111 1111");
        QTest::newRow("outer frame") << 15 << QStringLiteral("1100 0011");
        QTest::newRow("inner lines") << 48 << QStringLiteral("0011 1100");
        QTest::newRow("none") << 0 << QStringLiteral("0000 0000");
        // 9 is 8 + 1. The bottom of (1,1) and the left of (2,2) stay off, because inside a two by
        // two block those are inner lines, not the frame.
        QTest::newRow("left and bottom") << 9 << QStringLiteral("1000 0001");
    }
    void bordersDrawTheEdgesTheirBitsName()
    {
        QFETCH(int, borders);
        QFETCH(QString, corner);
        GridReport grid;
        grid.resetGrid(3, 3);
        // All edges are drawn first, so the second call has to clear the edges its bits leave out:
        // borders replace what was there and do not add to it.
        grid.setAreaBorders(1, 1, 3, 3, 63);
        grid.setAreaBorders(1, 1, 2, 2, borders);
        // Gives the four edges as digits, such as 1100 for left and top; the casts to int turn
        // each flag into 0 or 1.
        const auto edges = [&grid](int r, int c) {
            const GridCell &cell = grid.cell(r, c);
            return QStringLiteral("%1%2%3%4")
                .arg(int(cell.lineLeft))
                .arg(int(cell.lineTop))
                .arg(int(cell.lineRight))
                .arg(int(cell.lineBottom));
        };
        QCOMPARE(edges(1, 1) + QLatin1Char(' ') + edges(2, 2), corner);
        QVERIFY(grid.cell(3, 3).lineRight); // outside the second block: untouched
    }

    void aMergeReplacesTheMergesItOverlaps()
    {
        GridReport grid;
        grid.resetGrid(4, 4);
        grid.mergeCells(1, 1, 1, 4);
        grid.mergeCells(2, 1, 2, 2);
        grid.mergeCells(3, 3, 1, 1); // a single cell is no merge
        QCOMPARE(grid.merges().size(), size_t(2));
        // Column 2 of rows 1 and 2 touches both earlier merges, and each goes as a whole: (1,1) is
        // no longer merged although the new block does not cover it.
        grid.mergeCells(1, 2, 2, 1);
        QCOMPARE(grid.merges().size(), size_t(1));
        QCOMPARE(grid.mergeAt(2, 2), (GridBlock {1, 2, 2, 1}));
        QVERIFY(!grid.mergeAt(1, 1));
        grid.mergeCells(4, 3, 5, 5); // clipped to the grid
        QCOMPARE(grid.mergeAt(4, 4), (GridBlock {4, 3, 1, 2}));
    }

    void headingRowsAreTheFirstBorderedRowUnlessSet()
    {
        GridReport grid;
        grid.resetGrid(10, 3);
        QVERIFY(!grid.headingRows());
        // Borders cover rows 3 to 10, so row 3 alone becomes the heading: the range is first row
        // and count, {3, 1}.
        grid.setAreaBorders(3, 1, 8, 3, 63);
        QCOMPARE(grid.headingRows(), (GridRowRange {3, 1}));
        grid.setHeadingRows(2, 2);
        QCOMPARE(grid.headingRows(), (GridRowRange {2, 2}));
        // Five rows from row 9 would end at 13; the grid ends at 10, which leaves two.
        grid.setHeadingRows(9, 5);
        QCOMPARE(grid.headingRows(), (GridRowRange {9, 2}));
        // A count of 0 takes the setting back, and the first bordered row counts again.
        grid.setHeadingRows(1, 0);
        QCOMPARE(grid.headingRows(), (GridRowRange {3, 1}));
    }
};

using Pages = std::vector<std::vector<int>>;
Q_DECLARE_METATYPE(Pages)

class GridPaginationTest : public QObject
{
    Q_OBJECT
private slots:
    // Heights are those of rows 1, 2, 3 and so on, measured against the page height of 10 that the
    // test sets.
    void rowsGoOntoPages_data()
    {
        QTest::addColumn<std::vector<double>>("heights");
        QTest::addColumn<int>("headingRow"); // 0: none
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<std::vector<GridBlock>>("merges");
        QTest::addColumn<Pages>("pages");

        const std::vector<GridBlock> none;
        // Without rows there is no page at all, not one empty page.
        QTest::newRow("no rows") << std::vector<double> {} << 0 << true << 0 << none << Pages {};
        QTest::newRow("one page") << std::vector<double> {3, 3, 3} << 0 << true << 0 << none << Pages {{1, 2, 3}};
        // 5 + 5 is just the page height: a break comes when the sum goes over it, not when it
        // reaches it.
        QTest::newRow("exactly full") << std::vector<double> {5, 5} << 0 << true << 0 << none << Pages {{1, 2}};
        QTest::newRow("break without headings")
            << std::vector<double> {4, 4, 4, 4} << 0 << true << 0 << none << Pages {{1, 2}, {3, 4}};
        // Rows 1 to 4 add up to 10. The next page starts with row 2 again, and row 1, which stands
        // above the heading, is not repeated.
        QTest::newRow("headings repeated")
            << std::vector<double> {2, 2, 3, 3, 3, 3} << 2 << true << 0 << none << Pages {{1, 2, 3, 4}, {2, 5, 6}};
        QTest::newRow("headings not repeated")
            << std::vector<double> {2, 2, 3, 3, 3, 3} << 2 << false << 0 << none << Pages {{1, 2, 3, 4}, {5, 6}};
        // Row 2 would still fit (8 + 1 = 9), but row 3 would not, and a heading must not end a
        // page without a row below it.
        QTest::newRow("headings kept with the next row")
            << std::vector<double> {8, 1, 3} << 2 << true << 0 << none << Pages {{1}, {2, 3}};
        // A repeated heading does not count towards the limit: page two holds row 1 again and two
        // further rows.
        QTest::newRow("rows per page") << std::vector<double> {1, 1, 1, 1, 1} << 1 << true << 2 << none
                                       << Pages {{1, 2}, {1, 3, 4}, {1, 5}};
        // Row 2 alone would fit after row 1 (5 + 3 = 8), but row 3 would make 11, so the merged
        // rows 2 and 3 move on together.
        QTest::newRow("merged rows stay together") << std::vector<double> {5, 3, 3, 3} << 0 << true << 0
                                                   << std::vector<GridBlock> {{2, 1, 2, 1}} << Pages {{1}, {2, 3, 4}};
        // The merge is 12 high and fits on no page, so its rows break as if they were not merged.
        QTest::newRow("a merge taller than a page breaks")
            << std::vector<double> {4, 4, 4} << 0 << true << 0 << std::vector<GridBlock> {{1, 1, 3, 2}}
            << Pages {{1, 2}, {3}};
        // Row 2 is higher than any page, so it gets a page to itself under the repeated heading,
        // and row 3 starts the next.
        QTest::newRow("a row taller than a page")
            << std::vector<double> {2, 30, 2} << 1 << true << 0 << none << Pages {{1}, {1, 2}, {1, 3}};
    }
    void rowsGoOntoPages()
    {
        QFETCH(std::vector<double>, heights);
        QFETCH(int, headingRow);
        QFETCH(bool, repeat);
        QFETCH(int, rowsPerPage);
        QFETCH(std::vector<GridBlock>, merges);
        QFETCH(Pages, pages);
        GridPagination pagination;
        pagination.rowHeights = heights;
        pagination.merges = merges;
        // Without a heading row the member keeps its initial state, which stands for no headings.
        if (headingRow > 0)
            pagination.headings = GridRowRange {headingRow, 1};
        pagination.repeatHeadings = repeat;
        pagination.rowsPerPage = rowsPerPage;
        pagination.pageHeight = 10;
        QCOMPARE(pagination.pages(), pages);
    }
};

TOLVANE_TEST(GridReportTest)
TOLVANE_TEST(GridPaginationTest)

#include "GridReportTest.moc"

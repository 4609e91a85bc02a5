/*
 * Works out the cashier report's balances and prepares its printed page. Figures are held as text:
 * each is parsed to Money for the sum and written back as amount text. For printing,
 * cashierReportCells() lists the texts of both copies with their places, and buildCashierReport()
 * loads the template, writes those cells and then styles each copy.
 */
#include "closing/CashierReport.h"

#include "platform/GridReport.h"
#include "store/Money.h"

namespace tolvane {

namespace {

Money amount(const QString &text)
{
    return Money::parse(text);
}

// The kind is used directly as an index with no range check; the callers here pass 0 to 5.
QString count(const KindCounts &counts, int kind)
{
    return QString::number(counts.counts[std::size_t(kind)]);
}

// The rows of one copy: its title, its first body row, its first amount row, the row below the table and the
// first row with borders.
struct CopyRows
{
    int title;
    int body;
    int amounts;
    int below;
    int borders;
};

void styleCopy(GridReport &grid, const CopyRows &r)
{
    grid.setAreaTextSize(r.title, 1, 1, 4, 60);
    grid.setAreaTextSize(r.body, 1, 9, 4, 36);
    // The ten rows set here include the title row, so the title's own style has to follow.
    grid.setAreaTextStyle(r.title, 1, 10, 4, 0);
    grid.setAreaTextStyle(r.title, 1, 1, 4, 5);
    grid.setColumnWidths(1, 1, 250);
    grid.setColumnWidths(2, 2, 300);
    grid.setColumnWidths(4, 1, 700);
    grid.setRowHeights(r.body, 9, 80);
    grid.setRowHeights(r.title, 1, 120);
    grid.setAreaAlignment(r.title, 1, 9, 4, 5);
    grid.setAreaAlignment(r.body, 1, 1, 4, 4);
    grid.setAreaAlignment(r.amounts, 2, 5, 2, 6);
    grid.setAreaAlignment(r.below, 1, 1, 4, 4);
    grid.setAreaBorders(r.borders, 1, 6, 4, 63);
}

} // namespace

// With an opening of 100, income of 50 and expense of 30, the total becomes 150 and the closing
// 120. The closing is read back from the total's text, so it follows the figure shown. Whatever
// the total and closing fields held before is overwritten.
void recomputeCashierReport(CashierFigures &f)
{
    // In this order: the closing balances use the totals just written.
    f.cashTotal = (amount(f.openingCash) + amount(f.cashIn)).toAmountText();
    f.bankTotal = (amount(f.openingBank) + amount(f.bankIn)).toAmountText();
    f.closingCash = (amount(f.cashTotal) - amount(f.cashOut)).toAmountText();
    f.closingBank = (amount(f.bankTotal) - amount(f.bankOut)).toAmountText();
}

QString cashierAmountText(const QString &typed)
{
    return amount(typed).toAmountText();
}

// The numbers 0 to 5 tie each label to its slot in the counts, so a reordering of the kinds must
// be repeated here. The order of the four texts matters as well: cashierReportCells() picks them
// by index.
QStringList kindCountTexts(const KindCounts &counts)
{
    return {QStringLiteral("现金收入") + count(counts, 0) + QStringLiteral("笔，现金支出") + count(counts, 1)
            + QStringLiteral("笔；"),
        QStringLiteral("银行收入") + count(counts, 2) + QStringLiteral("笔，银行支出") + count(counts, 3)
            + QStringLiteral("笔；"),
        QStringLiteral("银行取现金") + count(counts, 4) + QStringLiteral("笔，现金存银行") + count(counts, 5)
            + QStringLiteral("笔；"),
        QStringLiteral("总计") + QString::number(counts.total()) + QStringLiteral("笔。")};
}

QList<ReportCell> cashierReportCells(
    const CashierFigures &f, const KindCounts &counts, const QString &unitName, const QString &reportedRange)
{
    const QStringList kinds = kindCountTexts(counts);
    // Rows are those of a copy that starts at row 1; the loop below moves them.
    const QList<ReportCell> copy {
        {2, 1, QStringLiteral("单位：") + unitName},
        {2, 3, reportedRange},
        {4, 2, f.openingCash},
        {4, 3, f.openingBank},
        {4, 4, kinds.at(0)},
        {5, 2, f.cashIn},
        {5, 3, f.bankIn},
        {5, 4, kinds.at(1)},
        {6, 2, f.cashTotal},
        {6, 3, f.bankTotal},
        {6, 4, kinds.at(2)},
        {7, 2, f.cashOut},
        {7, 3, f.bankOut},
        {7, 4, kinds.at(3)},
        {8, 2, f.closingCash},
        {8, 3, f.closingBank},
    };
    QList<ReportCell> cells;
    for (const int first : cashierReportCopyRows) {
        for (const ReportCell &cell : copy)
            cells.append({cell.row + first - 1, cell.column, cell.text});
    }
    return cells;
}

bool buildCashierReport(GridReport &grid, const QString &templatePath, const QList<ReportCell> &cells, QString *error)
{
    // A failed load returns before any cell is written.
    if (!grid.loadGridTemplate(templatePath, error))
        return false;
    // Must be in the same order as cashierReportCopyRows, because one index is used for both.
    const CopyRows copies[] {{1, 2, 4, 10, 3}, {21, 22, 24, 20, 23}};
    for (int copy = 0; copy < 2; ++copy) {
        const int first = cashierReportCopyRows[copy];
        for (const ReportCell &cell : cells) {
            // Each copy takes the cells of its own 20 rows, 1 to 20 and 21 to 40; a cell beyond
            // these is not written.
            if (cell.row >= first && cell.row < first + 20)
                grid.writeCell(cell.row, cell.column, cell.text);
        }
        styleCopy(grid, copies[copy]);
    }
    grid.setPageFields({{1, 2}, {2, 0}, {3, 200}, {4, 80}, {5, 10}, {6, 10}, {18, 0}});
    return true;
}

} // namespace tolvane

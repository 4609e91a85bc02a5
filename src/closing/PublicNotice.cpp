/*
 * Prepares the public notice of a closed period in two steps. publicNoticeCells turns figures,
 * counts and names into positioned texts without touching a grid; buildPublicNotice loads the
 * template, writes such a list into it and sets the look. Both rely on the same fixed rows and
 * columns, so a moved row must be changed in both.
 */
#include "closing/PublicNotice.h"

#include "platform/GridReport.h"
#include "store/Money.h"

namespace tolvane {

namespace {

QString sumText(const QString &a, const QString &b)
{
    // Adds amounts, not texts: 1000.00 and 250.50 give 1250.50.
    return (Money::parse(a) + Money::parse(b)).toAmountText();
}

} // namespace

QList<ReportCell> publicNoticeCells(
    const PublicNoticeFigures &f, const KindCounts &counts, const QString &unitName, const QString &periodText)
{
    // Must hold at least four texts, as at() accepts no index past the end.
    const QStringList kinds = kindCountTexts(counts);
    // Row 8 takes the closing balances as given, not as row 6 less row 7.
    return {
        {2, 1, QStringLiteral("单 位：") + unitName + QStringLiteral("\r\n\r\n期 间：") + periodText},
        {4, 2, f.openingCash},
        {4, 3, f.openingBank},
        {5, 2, f.cashIn},
        {5, 3, f.bankIn},
        {6, 2, sumText(f.openingCash, f.cashIn)},
        {6, 3, sumText(f.openingBank, f.bankIn)},
        {7, 2, f.cashOut},
        {7, 3, f.bankOut},
        {8, 2, f.closingCash},
        {8, 3, f.closingBank},
        {4, 4, kinds.at(0)},
        {5, 4, kinds.at(1)},
        {6, 4, kinds.at(2)},
        {7, 4, kinds.at(3)},
        {10, 1, QStringLiteral("　　现进行财务公示（明细附后）。如有异议，请从即日起 7日内向\r\n")},
        {11, 1, unitName + QStringLiteral("提出意见。")},
        {12, 1, QStringLiteral("    监督电话：             ")},
        {16, 1, unitName + QStringLiteral("（盖章）　")},
        {18, 1, QStringLiteral("       年        月       日  ")},
    };
}

bool buildPublicNotice(GridReport &grid, const QString &templatePath, const QList<ReportCell> &cells, QString *error)
{
    if (!grid.loadGridTemplate(templatePath, error))
        return false;
    for (const ReportCell &cell : cells)
        grid.writeCell(cell.row, cell.column, cell.text);
    // Areas are given as first row, first column, number of rows, number of columns: 10, 1, 9, 1
    // is column 1 of rows 10 to 18.
    grid.setAreaTextSize(1, 1, 1, 4, 80);
    grid.setAreaTextSize(2, 1, 1, 1, 40);
    grid.setAreaTextSize(3, 1, 8, 4, 36);
    grid.setAreaTextSize(10, 1, 9, 1, 50);
    grid.setAreaTextStyle(1, 1, 10, 4, 0);
    grid.setAreaTextStyle(1, 1, 1, 4, 5);
    grid.setAreaTextStyle(10, 1, 9, 1, 0);
    grid.setColumnWidths(1, 1, 250);
    grid.setColumnWidths(2, 2, 300);
    grid.setColumnWidths(4, 1, 700);
    grid.setRowHeights(2, 1, 170);
    grid.setRowHeights(3, 16, 100);
    grid.setRowHeights(1, 1, 320);
    // Must follow the call for rows 3 to 18, whose height it replaces in rows 10 to 18.
    grid.setRowHeights(10, 9, 130);
    grid.setRowHeights(19, 13, 1);
    grid.setAreaAlignment(1, 1, 9, 4, 5);
    grid.setAreaAlignment(2, 1, 1, 4, 4);
    grid.setAreaAlignment(4, 2, 5, 2, 6);
    grid.setAreaAlignment(10, 1, 1, 4, 4);
    grid.setAreaAlignment(15, 1, 4, 4, 6);
    grid.setAreaBorders(3, 1, 6, 4, 63);
    grid.setPageFields({{1, 2}, {2, 0}, {3, 250}, {4, 80}, {5, 10}, {6, 10}, {18, 0}});
    return true;
}

} // namespace tolvane

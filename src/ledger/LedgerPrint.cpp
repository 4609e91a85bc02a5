/*
 * Lays the result list out as a printable grid and sends it to the printer. The grid has a merged
 * heading in row 1, the column titles in row 2 and the listed rows below, the total row last. The
 * text comes from the model's cellText, so hidden rows are not printed.
 */
#include "ledger/LedgerPrint.h"

#include "ledger/LedgerListModel.h"
#include "platform/Printing.h"
#include "platform/Prompter.h"

namespace tolvane {

GridReport buildLedgerPrint(const LedgerListModel &list, const QString &unitName)
{
    const QStringList &titles = LedgerListModel::columnTitles();
    const int n = int(titles.size());
    GridReport grid;
    grid.resetGrid(0, 0);
    grid.addGridRows(2);
    grid.addGridColumns(n);
    // Every column gets 250 and some are then changed, which leaves the four amount columns, 4 to
    // 7, at that width.
    grid.setColumnWidths(1, n, 250);
    grid.setColumnWidths(1, 1, 100);
    grid.setColumnWidths(2, 1, 100);
    grid.setColumnWidths(3, 1, 540);
    grid.setColumnWidths(8, 1, 240);
    grid.setColumnWidths(9, 1, 150);
    grid.setAreaAlignment(2, 1, grid.gridRowCount(), n, GridStyle::MiddleRight);
    grid.setAreaAlignment(2, 3, grid.gridRowCount(), 1, GridStyle::MiddleLeft);
    grid.setRowHeights(1, 1, 140);
    grid.mergeCells(1, 1, 1, n);
    grid.writeCell(1, 1, unitName + QStringLiteral("出纳明细账"));
    grid.setAreaTextSize(1, 1, 1, 1, 55);
    grid.setAreaTextStyle(1, 1, 2, n, GridStyle::Bold);
    // Titles are spaced out for the screen; the spaces are removed from a copy, as the model's own
    // list is const.
    for (int k = 0; k < n; ++k)
        grid.writeCell(2, k + 1, QString(titles[k]).remove(u' '));
    const int rows = list.rowCount();
    // Grid cells count from 1 and two rows lie above the data, so list row 0 goes to grid row 3.
    // With 2 entries and the total row, the last lands in row 5.
    for (int j = 0; j < rows; ++j) {
        grid.addGridRows(1);
        for (int k = 0; k < n; ++k)
            grid.writeCell(j + 3, k + 1, list.cellText(j, k));
    }
    // Read again only now, since the loop has added rows.
    const int rowCount = grid.gridRowCount();
    grid.setAreaTextSize(2, 1, rowCount, n, 30);
    grid.setAreaBorders(2, 1, rowCount - 1, n, 63);
    // The order matters: the left-aligned area of column 3 starts at row 2 and takes in that
    // column's title, so the top two rows are centred last.
    grid.setAreaAlignment(3, 1, rowCount, n, GridStyle::MiddleRight);
    grid.setAreaAlignment(2, 3, rowCount, 1, GridStyle::MiddleLeft);
    grid.setAreaAlignment(1, 1, 2, n, GridStyle::Centre);

    grid.setPageFields({{PageSettings::Scaling, 2}, {PageSettings::Orientation, 1}, {PageSettings::TopMargin, 80},
        {PageSettings::BottomMargin, 80}, {PageSettings::LeftMargin, 80}, {PageSettings::RightMargin, 100},
        {PageSettings::PageNumbers, 6}, {PageSettings::RepeatHeadings, 1}, {PageSettings::RowsPerPage, -1}});
    return grid;
}

// The user hears of a failed print only; a successful one passes without a message.
void printLedgerList(
    const LedgerListModel &list, const QString &unitName, Printing &printing, QObject *window, Prompter &prompter)
{
    const PrintResult result
        = printing.printGridSingle(window, buildLedgerPrint(list, unitName), QStringLiteral("出纳明细账"));
    if (result.isFailed())
        prompter.message(result.error, MessageFlag::IconStop, QStringLiteral("错误"));
}

} // namespace tolvane

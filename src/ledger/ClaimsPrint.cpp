/*
 * Lays the balance list and the entry list of the claims window out as grid reports and prints the
 * ones the user agrees to. buildClaimsPrint() makes the title row, the date row and an empty row
 * for the column titles; fillClaimsPrintTable() then fills that third row and adds one row for
 * each list row. printClaimsTables() builds a report only after its question was answered Yes.
 */
#include "ledger/ClaimsPrint.h"

#include "ledger/ClaimAccounts.h"
#include "platform/Printing.h"
#include "platform/Prompter.h"

namespace tolvane {

namespace {

// The table of the list from row 3 on, with its page settings.
void fillClaimsPrintTable(GridReport &grid, const ClaimsListModel &list)
{
    const int n = list.columnCount();
    // Grid cells count from 1 and list columns from 0. The titles lose the blanks that pad them on
    // screen.
    for (int k = 0; k < n; ++k)
        grid.writeCell(3, k + 1, QString(list.columnTitles().at(k)).remove(u' '));
    const int rows = list.rowCount();
    for (int j = 0; j < rows; ++j) {
        grid.addGridRows(1);
        // The first list row lands in grid row 4, below title, date and column titles: list row 2,
        // column 0 goes to cell (6, 1).
        for (int k = 0; k < n; ++k)
            grid.writeCell(j + 4, k + 1, list.cellText(j, k));
    }
    // Read only now, after the rows were added, so that the settings below reach the data rows
    // too.
    const int rowCount = grid.gridRowCount();
    grid.setAreaBorders(3, 1, rowCount - 1, n, 63);
    grid.setRowHeights(3, rowCount, 70);
    grid.setAreaAlignment(1, 1, 3, n, GridStyle::Centre);
    grid.setAreaAlignment(4, 1, rowCount, n, GridStyle::MiddleRight);
    grid.setAreaTextStyle(3, 1, rowCount, n, 0);
    grid.setAreaTextSize(3, 1, rowCount, n, 36);
    grid.setPageFields({{PageSettings::Scaling, 2}, {PageSettings::Orientation, 0}, {PageSettings::TopMargin, 80},
        {PageSettings::BottomMargin, 100}, {PageSettings::LeftMargin, 80}, {PageSettings::RightMargin, 100},
        {PageSettings::PageNumbers, 0}});
}

} // namespace

bool claimsQuestionAnswered(Prompter &prompter, const QString &question)
{
    return prompter.message(question, MessageFlag::YesNo | MessageFlag::IconQuestion, QStringLiteral("询问"))
        == MessageAnswer::Yes;
}

GridReport buildClaimsPrint(
    const ClaimsListModel &list, const QString &title, const QString &date, std::initializer_list<int> widths)
{
    const int n = list.columnCount();
    GridReport grid;
    grid.resetGrid();
    grid.addGridRows(3);
    grid.addGridColumns(n);
    int column = 1;
    // Widths are given from the first column on. A column beyond the end of the list is left as
    // addGridColumns() made it.
    for (const int width : widths)
        grid.setColumnWidths(column++, 1, width);
    grid.setAreaAlignment(2, 1, grid.gridRowCount(), n, GridStyle::MiddleRight);
    grid.setAreaAlignment(2, 2, grid.gridRowCount(), 1, GridStyle::MiddleLeft);
    grid.setRowHeights(1, 1, 80);
    grid.mergeCells(1, 1, 1, n);
    grid.writeCell(1, 1, title);
    grid.setAreaTextSize(1, 1, 1, 1, 45);
    grid.mergeCells(2, 1, 1, n);
    grid.writeCell(2, 1, date);
    // Comes last because it writes into the third of the rows added above and appends the data
    // rows after it.
    fillClaimsPrintTable(grid, list);
    return grid;
}

void printClaimsTables(const ClaimAccounts &accounts, const QString &accountName, const QString &date,
    Printing &printing, QObject *window, Prompter &prompter)
{
    const QString kind = QString(claimKindTexts(accounts.kind())->groupCaption).remove(u' ');
    // A failed print is shown and goes no further, so the question about the second table still
    // follows a failure of the first.
    const auto print = [&](const GridReport &grid, const QString &name) {
        const PrintResult result = printing.printGridSingle(window, grid, name);
        if (result.isFailed())
            prompter.message(result.error, MessageFlag::IconStop, QStringLiteral("错误"));
    };
    if (claimsQuestionAnswered(prompter, QStringLiteral("是否打印余额表？")))
        print(buildClaimsPrint(accounts.balanceList(), kind + QStringLiteral("余额表"), date, {200, 500, 350}),
            QStringLiteral("余额表"));
    if (claimsQuestionAnswered(prompter, QStringLiteral("是否打印明细表？")))
        print(buildClaimsPrint(
                  accounts.entryList(), kind + accountName + QStringLiteral("明细表"), date, {350, 120, 230, 550, 250}),
            QStringLiteral("明细表"));
}

} // namespace tolvane

/*
 * Lays out the journal's pages as print grids and sends them out as one print job. The heading
 * shared by the pages is read once, and the page count comes from the journal's paging. The job
 * then gets a sequence that builds a page only when asked, each from its own read of the records.
 * Read failures of heading and pages gather in one string, which the job can query between pages.
 */
#include "journal/JournalPrint.h"

#include "journal/JournalModel.h"
#include "platform/Printing.h"
#include "platform/Prompter.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/PeriodSettings.h"

namespace tolvane {

namespace {

// Column widths, in the grid's units.
constexpr int numberWidth = 120;
constexpr int reasonWidth = 450;
constexpr int statusWidth = 150;
constexpr int otherWidth = 250;

QString withoutBlanks(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0x3000)); // the ideographic blank
    return text;
}

void setJournalPageSettings(GridReport &grid)
{
    grid.setPageFields({{PageSettings::Scaling, 2}, {PageSettings::Orientation, 1}, {PageSettings::TopMargin, 80},
        {PageSettings::BottomMargin, 100}, {PageSettings::LeftMargin, 80}, {PageSettings::RightMargin, 100},
        {PageSettings::PageNumbers, 0}, {PageSettings::RepeatHeadings, 1}, {PageSettings::RowsPerPage, -1}});
}

} // namespace

JournalPrintHeading JournalPrintHeading::of(JournalModel &journal)
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(journal.periodPath());
    RecordTable &table = journal.table();
    table.gotoLast();
    QString lastDate;
    QString failure;
    // With no record to stand on, the date stays empty and the subtitle's start ends at "至".
    if (!table.isPastEnd()) {
        const QVariant date = table.readField(JournalField::Date);
        if (!date.isValid())
            failure = table.lastError();
        lastDate = toDateText(date.toDateTime().date());
    }
    return {settings.text(PeriodSettings::unitName).value_or(QString()) + QStringLiteral("出纳明细账"),
        settings.text(PeriodSettings::startDate).value_or(QString()) + QStringLiteral("至") + lastDate, failure};
}

GridReport buildJournalPrintPage(
    JournalModel &journal, const JournalPrintHeading &heading, qint64 page, QString *failure)
{
    const JournalPage rows = journal.readPage(page, failure);
    const QStringList titles
        = journalColumnTitles(journal.multiBankAccounts() ? journal.bankAccountNames() : QStringList());
    // The number of titles rules the whole layout: with several bank accounts their names bring
    // more columns, and widths, merges and cells all follow n.
    const int n = int(titles.size());

    GridReport grid;
    grid.resetGrid(0, 0);
    // Row 1 is the title, row 2 the subtitle and row 3 the column titles, so the first record
    // lands on row 4.
    grid.addGridRows(3);
    grid.addGridColumns(n);
    grid.setColumnWidths(1, n, otherWidth);
    // The grid counts columns from 1 and JournalColumn from 0, hence the 1 added. These three
    // widths come after the common one because they replace it.
    grid.setColumnWidths(1 + JournalColumn::EntryNumber, 1, numberWidth);
    grid.setColumnWidths(1 + JournalColumn::Reason, 1, reasonWidth);
    grid.setColumnWidths(1 + JournalColumn::Status, 1, statusWidth);
    grid.setAreaAlignment(2, 1, grid.gridRowCount(), n, GridStyle::MiddleRight);
    grid.setAreaAlignment(2, 2, grid.gridRowCount(), 1, GridStyle::MiddleLeft);
    grid.setRowHeights(1, 1, 140);

    grid.mergeCells(1, 1, 1, n);
    grid.writeCell(1, 1, heading.title);
    grid.setAreaTextSize(1, 1, 1, 1, 55);
    grid.setAreaTextStyle(1, 1, 1, n, GridStyle::Bold);
    grid.mergeCells(2, 1, 1, n);
    grid.writeCell(
        2, 1, heading.subtitleStart + QStringLiteral("  第( ") + QString::number(page) + QStringLiteral(" )页"));
    for (int i = 0; i < n; ++i)
        grid.writeCell(3, i + 1, withoutBlanks(titles[i]));

    // The page's rows, then its subtotal row, each cell as the list shows it.
    const auto addRow = [&grid, n](const JournalRow &row) {
        grid.addGridRows(1);
        const int r = grid.gridRowCount();
        // A row with fewer cells than titles gives empty cells here, as value() returns an empty
        // text past the end.
        for (int k = 0; k < n; ++k)
            grid.writeCell(r, k + 1, row.cells.value(k));
    };
    for (const JournalRow &row : rows.rows)
        addRow(row);
    addRow(rows.subtotal);

    // The blocks reach past the last row; the grid leaves that part out.
    const int rowCount = grid.gridRowCount();
    // The area calls take a first row, a first column, and then counts of rows and columns. With
    // 10 records there are 14 rows, and this block of 13 from row 3 would end at row 15.
    grid.setAreaBorders(3, 1, rowCount - 1, n, 63);
    // These blocks overlap, so their order counts: row 2 is centred and then set bottom right with
    // the rows below, and column 2 and the column titles get their own alignment last.
    grid.setAreaAlignment(1, 1, 2, n, GridStyle::Centre);
    grid.setAreaAlignment(2, 1, rowCount, n, GridStyle::BottomRight);
    grid.setAreaAlignment(4, 2, rowCount, 1, GridStyle::MiddleLeft);
    grid.setAreaAlignment(3, 1, 1, n, GridStyle::Centre);
    grid.setAreaTextSize(2, 1, rowCount, n, 30);
    grid.setAreaTextSize(2, 9, rowCount, 1, 30);
    setJournalPageSettings(grid);
    return grid;
}

void printAllJournalPages(JournalModel &journal, Printing &printing, QObject *window, Prompter &prompter)
{
    const qint64 pages = journal.paging().journalPageCount();
    if (pages <= 0)
        return;
    const JournalPrintHeading heading = JournalPrintHeading::of(journal);
    QString readFailure = heading.readFailure;
    const auto failed
        = [&readFailure] { return readFailure.isEmpty() ? QString() : QStringLiteral("打印失败：") + readFailure; };
    if (!readFailure.isEmpty()) {
        prompter.message(failed(), MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    }
    // Each page is made as the print reaches it, so that a long period is never held whole.
    const GridSequence grids {std::size_t(pages),
        [&](std::size_t i) { return buildJournalPrintPage(journal, heading, qint64(i) + 1, &readFailure); }, failed};
    // The sequence counts from 0 and pages from 1, so index 0 builds page 1. It refers to the
    // heading and failure text of this call, so it must not be used after the call returns.
    const PrintResult result = printing.printGridSequence(window, grids, heading.title);
    if (result.isFailed())
        prompter.message(result.error, MessageFlag::IconStop, QStringLiteral("错误"));
}

} // namespace tolvane

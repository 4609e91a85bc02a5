/*
 * Stores a grid's cells, sizes, merges and heading rows, and answers the questions layout and
 * painting ask. Cells lie row by row in one vector, so the column count is also the distance
 * between rows, and resize keeps cells, row heights and column widths in step. The area setters go
 * through forBlock, which clips to the grid before the unchecked cellRef is used. Reads outside
 * the grid give neutral values instead of failing.
 */
#include "platform/GridReport.h"

#include <algorithm>

namespace tolvane {

PageSettings::PageSettings() : fields {2, 0, 100, 100, 100, 100, 0, 0, 1, 0, 36, 1, 10, 20, 0, 0, 0, 0, -1} { }

int PageSettings::field(int n) const
{
    return n >= 1 && n <= fieldCount ? fields[size_t(n - 1)] : 0;
}

void PageSettings::setField(int n, int value)
{
    if (n >= 1 && n <= fieldCount)
        fields[size_t(n - 1)] = value;
}

void GridReport::resize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // Another column count moves cells: from 2 to 3 columns, cell (2, 1) goes from index 2 to 3. A
    // change in rows only adds or cuts at the end. m_rows and m_columns are updated last because
    // cellRef still needs the old layout here.
    if (columns != m_columns) {
        std::vector<GridCell> cells(size_t(rows) * size_t(columns));
        for (int r = 1; r <= std::min(rows, m_rows); ++r)
            for (int c = 1; c <= std::min(columns, m_columns); ++c)
                cells[size_t(r - 1) * size_t(columns) + size_t(c - 1)] = std::move(cellRef(r, c));
        m_cells = std::move(cells);
    } else {
        m_cells.resize(size_t(rows) * size_t(columns));
    }
    m_rowHeights.resize(size_t(rows), automaticHeight);
    m_columnWidths.resize(size_t(columns), defaultColumnWidth);
    m_rows = rows;
    m_columns = columns;
}

void GridReport::resetGrid(int rows, int columns)
{
    // Must be 0 before resize, which would otherwise move old cells out of the emptied vector.
    m_rows = m_columns = 0;
    m_cells.clear();
    m_rowHeights.clear();
    m_columnWidths.clear();
    m_merges.clear();
    m_headingRows.reset();
    resize(rows, columns);
}

void GridReport::addGridRows(int count)
{
    if (count > 0)
        resize(m_rows + count, m_columns);
}

void GridReport::addGridColumns(int count)
{
    if (count > 0)
        resize(m_rows, m_columns + count);
}

void GridReport::writeCell(int row, int column, const QString &text)
{
    if (inGrid(row, column))
        cellRef(row, column).text = text;
}

// Passes the row and column in the grid, not in the block, which setAreaBorders needs to recognise
// the outer edges.
template<typename Apply> void GridReport::forBlock(int row, int column, int rows, int columns, Apply apply)
{
    const int firstRow = std::max(row, 1);
    const int lastRow = std::min(row + rows - 1, m_rows);
    const int firstColumn = std::max(column, 1);
    const int lastColumn = std::min(column + columns - 1, m_columns);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c)
            apply(r, c, cellRef(r, c));
}

void GridReport::mergeCells(int row, int column, int rows, int columns)
{
    GridBlock block {std::max(row, 1), std::max(column, 1), 0, 0};
    // Row -1 with 4 rows ends at row 2, so 2 rows remain, starting at row 1.
    block.rows = std::min(row + rows - 1, m_rows) - block.row + 1;
    block.columns = std::min(column + columns - 1, m_columns) - block.column + 1;
    if (block.rows < 1 || block.columns < 1)
        return;
    const auto overlaps = [&block](const GridBlock &other) {
        return other.row <= block.lastRow() && block.row <= other.lastRow() && other.column <= block.lastColumn()
            && block.column <= other.lastColumn();
    };
    // Keeps merges free of overlap, so mergeAt can stop at its first hit. It runs before the size
    // test, so merging a single cell dissolves the merge over it.
    std::erase_if(m_merges, overlaps);
    if (block.rows > 1 || block.columns > 1)
        m_merges.push_back(block);
}

void GridReport::setRowHeights(int firstRow, int count, int height)
{
    // A height of 0 or less makes the row automatic again.
    for (int r = std::max(firstRow, 1); r <= std::min(firstRow + count - 1, m_rows); ++r)
        m_rowHeights[size_t(r - 1)] = std::max(height, 0);
}

void GridReport::setColumnWidths(int firstColumn, int count, int width)
{
    for (int c = std::max(firstColumn, 1); c <= std::min(firstColumn + count - 1, m_columns); ++c)
        m_columnWidths[size_t(c - 1)] = std::max(width, 0);
}

void GridReport::setAreaTextSize(int row, int column, int rows, int columns, int size)
{
    forBlock(row, column, rows, columns, [size](int, int, GridCell &cell) { cell.textSize = std::max(size, 0); });
}

void GridReport::setAreaTextStyle(int row, int column, int rows, int columns, int style)
{
    forBlock(row, column, rows, columns, [style](int, int, GridCell &cell) { cell.textStyle = style; });
}

void GridReport::setAreaAlignment(int row, int column, int rows, int columns, int alignment)
{
    forBlock(row, column, rows, columns, [alignment](int, int, GridCell &cell) { cell.alignment = alignment; });
}

void GridReport::setAreaBorders(int row, int column, int rows, int columns, int borders)
{
    // Edges of the block as given take the outer lines, the others the inner ones, also where the block
    // reaches beyond the grid.
    const int lastRow = row + rows - 1;
    const int lastColumn = column + columns - 1;
    const auto has = [borders](int bit) { return (borders & bit) != 0; };
    using namespace GridStyle;
    forBlock(row, column, rows, columns, [&](int r, int c, GridCell &cell) {
        // Sets all four flags anew, so a line whose bit is missing is cleared. With borders 17 on
        // columns 2 to 4, column 2 has lines left and right, column 4 only left.
        cell.lineLeft = has(c == column ? LeftEdge : InnerVertical);
        cell.lineRight = has(c == lastColumn ? RightEdge : InnerVertical);
        cell.lineTop = has(r == row ? TopEdge : InnerHorizontal);
        cell.lineBottom = has(r == lastRow ? BottomEdge : InnerHorizontal);
    });
}

void GridReport::setHeadingRows(int firstRow, int count)
{
    if (count < 1)
        m_headingRows.reset();
    else
        m_headingRows = GridRowRange {firstRow, count};
}

const GridCell &GridReport::cell(int row, int column) const
{
    // Lets the painter ask for neighbours beyond the grid's edges without testing first.
    static const GridCell none;
    return inGrid(row, column) ? m_cells[size_t(row - 1) * size_t(m_columns) + size_t(column - 1)] : none;
}

int GridReport::rowHeight(int row) const
{
    return row >= 1 && row <= m_rows ? m_rowHeights[size_t(row - 1)] : automaticHeight;
}

int GridReport::columnWidth(int column) const
{
    return column >= 1 && column <= m_columns ? m_columnWidths[size_t(column - 1)] : 0;
}

std::optional<GridBlock> GridReport::mergeAt(int row, int column) const
{
    for (const GridBlock &block : m_merges)
        if (block.contains(row, column))
            return block;
    return std::nullopt;
}

std::optional<GridRowRange> GridReport::headingRows() const
{
    if (m_headingRows) {
        const int first = std::max(m_headingRows->first, 1);
        const int last = std::min(m_headingRows->last(), m_rows);
        // Set rows that lie wholly outside the grid mean no headings; the search by borders is not
        // tried then.
        if (first > last)
            return std::nullopt;
        return GridRowRange {first, last - first + 1};
    }
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 1; c <= m_columns; ++c) {
            const GridCell &found = cell(r, c);
            if (found.lineLeft || found.lineTop || found.lineRight || found.lineBottom)
                return GridRowRange {r, 1};
        }
    return std::nullopt;
}

} // namespace tolvane

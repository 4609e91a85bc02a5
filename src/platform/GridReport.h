#pragma once

#include <QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tolvane {

// How a grid is put on paper: 19 whole numbers, read, partly changed and written back before a print.
// Lengths are in tenths of a millimetre. Fields 15 to 17 are kept but have no use.
struct PageSettings
{
    enum Field : int {
        Scaling = 1, // 1: the grid fills the page width; otherwise actual size, shrunk when wider than the page
        Orientation = 2, // 0 portrait, 1 landscape
        TopMargin = 3,
        BottomMargin = 4,
        LeftMargin = 5,
        RightMargin = 6,
        PageNumbers = 7, // 0 none; otherwise "第 n 页 共 m 页" centred in the bottom margin
        Paper = 8, // 0 A4, 1 A3, 2 A5, 3 B5, 4 Letter
        CentreHorizontally = 9, // 1 the grid stands centred between the side margins, 0 at the left margin
        CentreVertically = 10, // 1 a page's rows stand centred between top and bottom margin, 0 at the top
        DefaultTextSize = 11, // for cells whose text size is 0
        RepeatHeadings = 12, // 1 the heading rows are printed again at the top of every further page
        CellPadding = 13, // space between a cell's text and its edges
        LineWidth = 14, // of borders, in hundredths of a millimetre
        GridLines = 18, // 1 faint lines between cells that have no border, 0 none
        RowsPerPage = 19, // at most this many rows on a page besides the repeated headings; 0 or -1: as fit
    };
    static constexpr int fieldCount = 19;

    PageSettings();
    // Field n, counted from 1; a number outside 1..19 reads 0 and writes nothing.
    int field(int n) const;
    void setField(int n, int value);

    std::array<int, fieldCount> fields;

    bool operator==(const PageSettings &) const = default;
};

// Encodings of the styling values.
namespace GridStyle {
// Text style: sums of these bits.
enum : int { Bold = 1, Italic = 2, Underline = 4 };
// Alignment as the keys of a telephone keypad: 1 2 3 top left, centre, right; 4 5 6 middle; 7 8 9 bottom.
// 0 is 4 (middle, left).
enum : int {
    TopLeft = 1,
    TopCentre = 2,
    TopRight = 3,
    MiddleLeft = 4,
    Centre = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomCentre = 8,
    BottomRight = 9,
};
// Borders of a block: sums of these bits; 63 draws every line of the block.
enum : int { LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8, InnerVertical = 16, InnerHorizontal = 32 };
} // namespace GridStyle

// One cell: its text and its styling. A size or alignment of 0 takes the page's default.
struct GridCell
{
    QString text;
    int textSize = 0;
    int textStyle = 0;
    int alignment = 0;
    // The lines drawn on this cell's edges.
    bool lineLeft = false;
    bool lineTop = false;
    bool lineRight = false;
    bool lineBottom = false;

    bool operator==(const GridCell &) const = default;
};

// A block of cells: first row and column (from 1), and its extent.
struct GridBlock
{
    int row = 1;
    int column = 1;
    int rows = 1;
    int columns = 1;

    int lastRow() const { return row + rows - 1; }
    int lastColumn() const { return column + columns - 1; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= column && c <= lastColumn(); }
    bool operator==(const GridBlock &) const = default;
};

// Rows from first (from 1), count of them.
struct GridRowRange
{
    int first = 1;
    int count = 0;

    int last() const { return first + count - 1; }
    bool contains(int row) const { return row >= first && row <= last(); }
    bool operator==(const GridRowRange &) const = default;
};

// A printable report: a table of text cells with styling and page settings, filled by the program (or from a
// .grd template) and printed through the Printing seam. Rows and columns count from 1. Every operation on a
// block ignores the part of the block that lies outside the grid.
class GridReport
{
public:
    // Lengths used where a template or a caller gives none.
    static constexpr int defaultColumnWidth = 250;
    static constexpr int automaticHeight = 0; // the row grows to its text

    GridReport() = default;

    // Replaces the whole grid (cells, merges, sizes, heading rows, page settings) by the template's. On
    // failure the grid is left empty, and error (when given) says why: "报表模板<path>不存在" when the file is
    // missing, otherwise what is wrong with it.
    bool loadGridTemplate(const QString &path, QString *error = nullptr);
    // The same from a template's text; origin names it in the error.
    bool loadGridTemplateText(const QByteArray &text, const QString &origin, QString *error = nullptr);

    // Leaves rows x columns empty cells with no merges, sizes or heading rows; the page settings stay.
    void resetGrid(int rows = 0, int columns = 0);
    void addGridRows(int count);
    void addGridColumns(int count);
    int gridRowCount() const { return m_rows; }
    int gridColumnCount() const { return m_columns; }

    // "\r\n" (or "\n") breaks a line.
    void writeCell(int row, int column, const QString &text);
    // One cell spans the block; a merge that overlaps an older one replaces it.
    void mergeCells(int row, int column, int rows, int columns);
    void setRowHeights(int firstRow, int count, int height);
    void setColumnWidths(int firstColumn, int count, int width);
    void setAreaTextSize(int row, int column, int rows, int columns, int size);
    void setAreaTextStyle(int row, int column, int rows, int columns, int style);
    void setAreaAlignment(int row, int column, int rows, int columns, int alignment);
    void setAreaBorders(int row, int column, int rows, int columns, int borders);
    PageSettings readPageSettings() const { return m_page; }
    void writePageSettings(const PageSettings &settings) { m_page = settings; }
    // Sets the given fields (number, value) of the page settings and keeps the others.
    void setPageFields(std::initializer_list<std::pair<int, int>> fields)
    {
        for (const auto &[field, value] : fields)
            m_page.setField(field, value);
    }
    // The rows printed again at the top of every further page (when PageSettings::RepeatHeadings is 1).
    // Without such rows, the first row that has a border line stands for them: a table's column headings.
    void setHeadingRows(int firstRow, int count);

    // Reading back, for the painter and for tests.
    const GridCell &cell(int row, int column) const;
    QString cellText(int row, int column) const { return cell(row, column).text; }
    // automaticHeight for a row whose height was never set.
    int rowHeight(int row) const;
    int columnWidth(int column) const;
    // The merge that covers the cell, if any.
    std::optional<GridBlock> mergeAt(int row, int column) const;
    const std::vector<GridBlock> &merges() const { return m_merges; }
    // The heading rows as set, or as found from the borders; nothing when there are none.
    std::optional<GridRowRange> headingRows() const;

private:
    bool inGrid(int row, int column) const { return row >= 1 && row <= m_rows && column >= 1 && column <= m_columns; }
    GridCell &cellRef(int row, int column) { return m_cells[size_t(row - 1) * size_t(m_columns) + size_t(column - 1)]; }
    template<typename Apply> void forBlock(int row, int column, int rows, int columns, Apply apply);
    void resize(int rows, int columns);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<GridCell> m_cells; // row by row
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    std::vector<GridBlock> m_merges;
    std::optional<GridRowRange> m_headingRows;
    PageSettings m_page;
};

} // namespace tolvane

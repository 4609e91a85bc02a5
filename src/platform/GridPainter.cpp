/*
 * Lays out grids and paints them on a paged Qt device, and paints single pictures. A grid's page
 * settings become the device's page layout first; then MeasuredGrid converts tenths of a
 * millimetre to pixels, measures rows, has GridPagination break them into pages and paints one
 * page per call. The layout has to come before measuring, since the area between the margins
 * decides scale and page breaks. Measuring and painting share fontFor and fittedFont, so a change
 * there affects both row heights and printed text. Failures come back as text; an empty string
 * means success.
 */
#include "platform/GridPainter.h"

#include "platform/GridPagination.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

// An inch is 25.4 mm. At 1200 dpi a tenth of a millimetre is 1200 / 254, about 4.72 pixels.
constexpr double tenthsPerInch = 254.0;
// In tenths of a millimetre like a cell's text size; it goes through fontFor, so the footer scales
// with the grid.
constexpr int footerTextSize = 30;
const QColor gridLineColour(200, 200, 200);

// Takes the value of PageSettings::Paper; 0 and unknown codes come out as A4.
QPageSize pageSizeFor(int paper)
{
    switch (paper) {
    case 1:
        return QPageSize(QPageSize::A3);
    case 2:
        return QPageSize(QPageSize::A5);
    case 3:
        return QPageSize(QPageSize::B5);
    case 4:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

QPageLayout pageLayoutFor(const PageSettings &page)
{
    // The settings hold tenths of a millimetre, so 100 becomes 10.0 mm. A negative margin counts
    // as none.
    const auto mm = [&page](int field) { return std::max(page.field(field), 0) / 10.0; };
    return QPageLayout(pageSizeFor(page.field(PageSettings::Paper)),
        page.field(PageSettings::Orientation) == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(mm(PageSettings::LeftMargin), mm(PageSettings::TopMargin), mm(PageSettings::RightMargin),
            mm(PageSettings::BottomMargin)),
        QPageLayout::Millimeter);
}

// A printer that cannot print that near the edge may refuse the margins: the paper and its orientation still
// follow the grid.
void applyPageLayout(QPagedPaintDevice &device, const QPageLayout &layout)
{
    if (device.setPageLayout(layout))
        return;
    // Set one by one, so that margins the device refuses do not cost the paper size and
    // orientation as well.
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    device.setPageMargins(layout.margins(), layout.units());
}

Qt::Alignment alignmentFlags(int code)
{
    // Covers 0, which a cell has by default, and numbers outside the keypad.
    if (code < 1 || code > 9)
        code = GridStyle::MiddleLeft;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // With the code counted from 0, the remainder by 3 picks the horizontal place and the quotient
    // the vertical one: 6 gives 5 % 3 = 2, right, and 5 / 3 = 1, middle.
    return horizontal[(code - 1) % 3] | vertical[(code - 1) / 3];
}

QString printedText(const QString &text)
{
    QString result = text;
    // Pairs go first: replacing '\r' before them would turn "\r\n" into two line breaks.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A closing line break prints nothing; it would only push the text up.
    while (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    return result;
}

// A grid measured for one device: lengths in device pixels, rows broken into pages.
class MeasuredGrid
{
public:
    // The steps build on each other: the unit comes from the column widths, padding and font sizes
    // from the unit, the footer's height from both, then the row heights, and last the pages. The
    // grid and the device are held by reference and must outlive this object.
    MeasuredGrid(const GridReport &grid, const QPaintDevice &device, const QSizeF &area)
        : m_grid(grid), m_device(device), m_page(grid.readPageSettings())
    {
        const double perTenth = device.logicalDpiY() / tenthsPerInch;
        double width = 0;
        for (int c = 1; c <= grid.gridColumnCount(); ++c)
            width += grid.columnWidth(c);
        // Columns of 2500 tenths in all on an area 1900 tenths wide give a fit of 0.76. A grid
        // without any width keeps its scale instead of dividing by zero.
        const double fit = width > 0 ? area.width() / (width * perTenth) : 1;
        // With Scaling 1 a narrow grid is enlarged too; otherwise the factor is capped at 1. Text
        // sizes, set row heights and padding are multiplied by m_unit as well, so the proportions
        // stay.
        m_unit = perTenth * (m_page.field(PageSettings::Scaling) == 1 ? fit : std::min(fit, 1.0));
        const double gridWidth = width * m_unit;
        double x
            = m_page.field(PageSettings::CentreHorizontally) == 1 ? std::max((area.width() - gridWidth) / 2, 0.0) : 0.0;
        // The left edge goes in before the loop, so the right edge of column c ends up at index c.
        m_columnX.push_back(x);
        for (int c = 1; c <= grid.gridColumnCount(); ++c)
            m_columnX.push_back(x += grid.columnWidth(c) * m_unit);
        m_padding = std::max(m_page.field(PageSettings::CellPadding), 0) * m_unit;
        // Hundredths of a millimetre, hence 2540 to the inch: 20 at 1200 dpi is about 9.4 pixels.
        // m_unit is left out, so borders keep their thickness on a shrunk grid.
        m_lineWidth = std::max(m_page.field(PageSettings::LineWidth), 1) * device.logicalDpiY() / (tenthsPerInch * 10);
        m_area = area;
        // The footer's strip is taken from the rows' area before paginate reads the height; paint
        // draws the page number into that strip.
        if (m_page.field(PageSettings::PageNumbers) != 0)
            m_area.setHeight(area.height() - footerHeight());
        measureRows();
        paginate();
    }

    int pageCount() const { return int(m_pages.size()); }
    void paint(QPainter &painter, int pageIndex) const;

private:
    QFont fontFor(const GridCell &cell) const
    {
        QFont font(QStringList {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
        // Without hinting, text widths stay nearly proportional to the font size, which the
        // shrinking in fittedFont counts on.
        font.setHintingPreference(QFont::PreferNoHinting);
        const int size = cell.textSize > 0 ? cell.textSize : m_page.field(PageSettings::DefaultTextSize);
        // Qt takes whole pixel sizes above 0. A size of 36 at 1200 dpi and scale 1 is 170.08
        // pixels, so 170.
        font.setPixelSize(std::max(1, int(std::lround(std::max(size, 1) * m_unit))));
        font.setBold(cell.textStyle & GridStyle::Bold);
        font.setItalic(cell.textStyle & GridStyle::Italic);
        font.setUnderline(cell.textStyle & GridStyle::Underline);
        return font;
    }
    double footerHeight() const
    {
        GridCell footer;
        footer.textSize = footerTextSize;
        // The text is drawn at the bottom of this height, which leaves a gap between it and the
        // grid.
        return QFontMetricsF(fontFor(footer), &m_device).lineSpacing() + 4 * m_padding;
    }
    // The block the cell prints as: its merge, or itself.
    GridBlock blockAt(int row, int column) const
    {
        return m_grid.mergeAt(row, column).value_or(GridBlock {row, column, 1, 1});
    }
    double blockWidth(const GridBlock &block) const
    {
        // m_columnX holds the right edge of the last column at index lastColumn(), so the
        // difference spans merged columns too.
        return m_columnX[size_t(block.lastColumn())] - m_columnX[size_t(block.column - 1)];
    }
    // The font the text is printed in: smaller than the cell's own where the text would not fit its box.
    QFont fittedFont(const GridCell &cell, const QString &text, const QSizeF &box, bool fixedHeight) const;
    void measureRows();
    void paginate();
    void paintCell(QPainter &painter, const GridBlock &block, const QRectF &rect) const;
    // rowY has one entry more than rows: rows[i] reaches from rowY[i] to rowY[i + 1].
    void paintLines(
        QPainter &painter, const GridBlock &block, const std::vector<double> &rowY, const std::vector<int> &rows) const;

    const GridReport &m_grid;
    const QPaintDevice &m_device;
    PageSettings m_page;
    QSizeF m_area;
    double m_unit = 1; // pixels per tenth of a millimetre
    double m_padding = 0;
    double m_lineWidth = 1;
    std::vector<double> m_columnX; // left edge of column c at c - 1, the right edge of the last at the end
    std::vector<double> m_rowHeights; // of row r at r - 1
    std::vector<std::vector<int>> m_pages;
};

// Shrinks in two steps: text that is not left-aligned to the width of the box, then, where the
// height is fixed, any text until its wrapped height fits. Both steps have a lower limit, so the
// text may still be too large; paintCell wraps it and clips the rest.
QFont MeasuredGrid::fittedFont(const GridCell &cell, const QString &text, const QSizeF &box, bool fixedHeight) const
{
    QFont font = fontFor(cell);
    if (text.isEmpty() || box.width() <= 0)
        return font;
    const int nominal = font.pixelSize();
    const Qt::Alignment align = alignmentFlags(cell.alignment);
    // Figures and headings stay on one line, smaller where need be; running text wraps.
    if (!(align & Qt::AlignLeft)) {
        double widest = 0;
        const QFontMetricsF metrics(font, &m_device);
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // At a nominal size of 100 and a box 200 wide, a line of 250 gives 80. A line of 400 would
        // need 50 but stops at 60, and then wraps.
        if (widest > box.width())
            font.setPixelSize(std::max(1, int(std::max(nominal * box.width() / widest, nominal * 0.6))));
    }
    if (!fixedHeight)
        return font;
    // Half the nominal size ends the loop well before the 12 steps run out: from 100 it goes 92,
    // 84, 77, 70, 64, 58, 53, 48. nominal is still the size from before the width step.
    for (int step = 0; step < 12; ++step) {
        // A height of 1e7 stands for no limit: the text wraps at the box's width and the result
        // tells the height it needs.
        const QRectF needed = QFontMetricsF(font, &m_device)
                                  .boundingRect(QRectF(0, 0, box.width(), 1e7), int(align | Qt::TextWordWrap), text);
        if (needed.height() <= box.height() || font.pixelSize() <= nominal / 2 || font.pixelSize() <= 1)
            break;
        font.setPixelSize(std::max(1, int(font.pixelSize() * 0.92)));
    }
    return font;
}

// Adds one height per row in row order, because paint finds the height of row r at r - 1.
void MeasuredGrid::measureRows()
{
    GridCell plain;
    // The least height of an automatic row: one line of default text with padding above and below.
    const double emptyRow = QFontMetricsF(fontFor(plain), &m_device).lineSpacing() + 2 * m_padding;
    for (int r = 1; r <= m_grid.gridRowCount(); ++r) {
        const int set = m_grid.rowHeight(r);
        if (set != GridReport::automaticHeight) {
            m_rowHeights.push_back(set * m_unit);
            continue;
        }
        // A row of automatic height grows to the wrapped text of the cells that lie in it alone.
        double height = emptyRow;
        for (int c = 1; c <= m_grid.gridColumnCount(); ++c) {
            const GridBlock block = blockAt(r, c);
            // Skips cells covered by a merge, and merges over several rows, whose text is fitted
            // to the rows' height in paintCell instead. A merge within one row counts with its
            // full width.
            if (block.row != r || block.column != c || block.rows > 1)
                continue;
            const GridCell &cell = m_grid.cell(r, c);
            const QString text = printedText(cell.text);
            if (text.isEmpty())
                continue;
            // At least one pixel, since padding wider than the cell would leave no width to wrap
            // in.
            const double width = std::max(blockWidth(block) - 2 * m_padding, 1.0);
            // The height of 0 is not read, as fixedHeight is false.
            const QFont font = fittedFont(cell, text, QSizeF(width, 0), false);
            const QRectF needed = QFontMetricsF(font, &m_device)
                                      .boundingRect(QRectF(0, 0, width, 1e7),
                                          int(alignmentFlags(cell.alignment) | Qt::TextWordWrap), text);
            height = std::max(height, needed.height() + 2 * m_padding);
        }
        m_rowHeights.push_back(height);
    }
}

void MeasuredGrid::paginate()
{
    GridPagination pagination;
    // Row heights and page height are both in device pixels, the common unit GridPagination asks
    // for.
    pagination.rowHeights = m_rowHeights;
    pagination.merges = m_grid.merges();
    pagination.headings = m_grid.headingRows();
    pagination.repeatHeadings = m_page.field(PageSettings::RepeatHeadings) == 1;
    pagination.pageHeight = m_area.height();
    pagination.rowsPerPage = m_page.field(PageSettings::RowsPerPage);
    m_pages = pagination.pages();
}

// For a merge divided by a page break this runs once per page with the same block but that page's
// rect, so the text is printed on each of those pages.
void MeasuredGrid::paintCell(QPainter &painter, const GridBlock &block, const QRectF &rect) const
{
    const GridCell &cell = m_grid.cell(block.row, block.column);
    const QString text = printedText(cell.text);
    if (text.isEmpty())
        return;
    const QRectF box = rect.adjusted(m_padding, m_padding, -m_padding, -m_padding);
    // An automatic row already grew to its own cells. A merge over several rows was left out of
    // that, so its text has to fit the height the rows give it.
    const bool fixedHeight = block.rows > 1 || m_grid.rowHeight(block.row) != GridReport::automaticHeight;
    painter.setFont(fittedFont(cell, text, box.size(), fixedHeight));
    painter.save();
    // Clips at the cell's edge, not at the padding; restore lifts the clip again before the next
    // cell.
    painter.setClipRect(rect);
    painter.drawText(box, int(alignmentFlags(cell.alignment) | Qt::TextWordWrap), text);
    painter.restore();
}

// The edges of a block where it or its neighbour has a line, row by row and column by column, so that a table
// broken onto pages is closed at the bottom of one page and opened at the top of the next.
void MeasuredGrid::paintLines(
    QPainter &painter, const GridBlock &block, const std::vector<double> &rowY, const std::vector<int> &rows) const
{
    const double left = m_columnX[size_t(block.column - 1)];
    const double right = m_columnX[size_t(block.lastColumn())];
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        if (!block.contains(r, block.column))
            continue;
        const double top = rowY[i];
        const double bottom = rowY[i + 1];
        // Two cells share an edge and either may carry its line. Column 0 and the column after the
        // last read as a blank cell, so the grid's outer edges need no special case.
        if (m_grid.cell(r, block.column).lineLeft || m_grid.cell(r, block.column - 1).lineRight)
            painter.drawLine(QPointF(left, top), QPointF(left, bottom));
        if (m_grid.cell(r, block.lastColumn()).lineRight || m_grid.cell(r, block.lastColumn() + 1).lineLeft)
            painter.drawLine(QPointF(right, top), QPointF(right, bottom));
        // Horizontal lines belong to the ends of the part on this page. For a merge of rows 8 to
        // 12 cut after row 10, row 9 draws none, while row 10 closes the page if it has a bottom
        // line or row 11 a top line.
        const bool firstHere = i == 0 || rows[i - 1] != r - 1 || !block.contains(r - 1, block.column);
        const bool lastHere = i + 1 == rows.size() || rows[i + 1] != r + 1 || !block.contains(r + 1, block.column);
        // Goes by single columns, as the cells above or below a merge may have lines along part of
        // its width.
        for (int c = block.column; c <= block.lastColumn(); ++c) {
            const QPointF from(m_columnX[size_t(c - 1)], 0);
            const QPointF to(m_columnX[size_t(c)], 0);
            if (firstHere && (m_grid.cell(r, c).lineTop || m_grid.cell(r - 1, c).lineBottom))
                painter.drawLine(QPointF(from.x(), top), QPointF(to.x(), top));
            if (lastHere && (m_grid.cell(r, c).lineBottom || m_grid.cell(r + 1, c).lineTop))
                painter.drawLine(QPointF(from.x(), bottom), QPointF(to.x(), bottom));
        }
    }
}

void MeasuredGrid::paint(QPainter &painter, int pageIndex) const
{
    const std::vector<int> &rows = m_pages[size_t(pageIndex)];
    double used = 0;
    for (int r : rows)
        used += m_rowHeights[size_t(r - 1)];
    // Rows taller than the area start at 0 rather than above the page's top.
    double y = m_page.field(PageSettings::CentreVertically) == 1 ? std::max((m_area.height() - used) / 2, 0.0) : 0.0;
    std::vector<double> rowY;
    for (int r : rows) {
        rowY.push_back(y);
        y += m_rowHeights[size_t(r - 1)];
    }
    // The bottom of the last row, which the rectangles below read as rowY[end].
    rowY.push_back(y);

    // Each block is painted once per page, from the first of its rows on the page, over its rows that follow.
    const auto blocksOnPage = [&](auto paintBlock) {
        for (size_t i = 0; i < rows.size(); ++i)
            for (int c = 1; c <= m_grid.gridColumnCount(); ++c) {
                const GridBlock block = blockAt(rows[i], c);
                // A block also starts anew at the top of a page or after a jump in row numbers.
                // With heading row 1 repeated before rows 10 to 12, a merge of rows 8 to 12 starts
                // at row 10, because the row before it is 1 and not 9.
                const bool startsHere = block.column == c
                    && (rows[i] == block.row || i == 0 || rows[i - 1] != rows[i] - 1 || rows[i - 1] < block.row);
                if (!startsHere)
                    continue;
                // end is one past the block's last row on this page.
                size_t end = i + 1;
                while (end < rows.size() && rows[end] == rows[end - 1] + 1 && rows[end] <= block.lastRow())
                    ++end;
                const QRectF rect(QPointF(m_columnX[size_t(c - 1)], rowY[i]),
                    QPointF(m_columnX[size_t(block.lastColumn())], rowY[end]));
                paintBlock(block, rect, i, end);
            }
    };

    painter.save();
    // Faint lines come first, then text, then borders, so that black borders cover the faint lines
    // under them.
    if (m_page.field(PageSettings::GridLines) == 1) {
        painter.setPen(QPen(gridLineColour, m_lineWidth / 2));
        blocksOnPage([&](const GridBlock &, const QRectF &rect, size_t, size_t) { painter.drawRect(rect); });
    }
    painter.setPen(Qt::black);
    blocksOnPage([&](const GridBlock &block, const QRectF &rect, size_t, size_t) { paintCell(painter, block, rect); });
    // Square caps lengthen a line by half its width at both ends, which fills the corners where
    // borders meet.
    painter.setPen(QPen(Qt::black, m_lineWidth, Qt::SolidLine, Qt::SquareCap));
    blocksOnPage([&](const GridBlock &block, const QRectF &, size_t first, size_t end) {
        const std::vector<int> part(rows.begin() + long(first), rows.begin() + long(end));
        // One entry longer than part, for the bottom of its last row.
        const std::vector<double> partY(rowY.begin() + long(first), rowY.begin() + long(end) + 1);
        paintLines(painter, block, partY, part);
    });
    if (m_page.field(PageSettings::PageNumbers) != 0) {
        GridCell footer;
        footer.textSize = footerTextSize;
        painter.setFont(fontFor(footer));
        painter.setPen(Qt::black);
        // Starts right below the rows' area, which the constructor shortened by this same height.
        const QRectF place(0, m_area.height(), m_area.width(), footerHeight());
        // Counts the pages of this grid alone, so numbering starts at 1 again with the next grid.
        painter.drawText(place, int(Qt::AlignHCenter | Qt::AlignBottom),
            QStringLiteral("第 %1 页 共 %2 页").arg(pageIndex + 1).arg(pageCount()));
    }
    painter.restore();
}

QSizeF paintArea(const QPagedPaintDevice &device)
{
    // Read from the device after its layout is set, so it reflects the margins the device took.
    return device.pageLayout().paintRectPixels(device.logicalDpiX()).size().toSizeF();
}

} // namespace

QString GridPainter::paintGrids(QPagedPaintDevice &device, const std::vector<GridReport> &grids)
{
    // The maker returns a copy of each grid, and the vector is referred to only during this call.
    return paintGridSequence(device, {grids.size(), [&grids](std::size_t i) { return grids[i]; }, {}});
}

QString GridPainter::paintGridSequence(QPagedPaintDevice &device, const GridSequence &grids)
{
    QPainter painter;
    for (std::size_t i = 0; i < grids.count; ++i) {
        const GridReport grid = grids.grid(i);
        // Asked after the grid is made and before it is used, so a failure in making it stops the
        // print before that grid reaches the paper.
        if (const QString failure = grids.failureSoFar(); !failure.isEmpty())
            return failure;
        // An empty grid takes no page. If no grid has cells, the painter never begins and the
        // result is "".
        if (grid.gridRowCount() == 0 || grid.gridColumnCount() == 0)
            continue;
        // The layout has to be set before begin or newPage, since it applies to the page started
        // next.
        applyPageLayout(device, pageLayoutFor(grid.readPageSettings()));
        if (!painter.isActive()) {
            if (!painter.begin(&device))
                return QStringLiteral("无法开始打印：打印机或文件不可用。");
        } else if (!device.newPage()) {
            return QStringLiteral("打印中断：无法开始新的一页。");
        }
        const MeasuredGrid measured(grid, device, paintArea(device));
        for (int page = 0; page < measured.pageCount(); ++page) {
            // The first page is already open, from begin or from the newPage above.
            if (page > 0 && !device.newPage())
                return QStringLiteral("打印中断：无法开始新的一页。");
            measured.paint(painter, page);
        }
    }
    // Some failures show up only when the output is completed, so the result of end counts too.
    if (painter.isActive() && !painter.end())
        return QStringLiteral("打印失败：打印机或文件未能完成输出。");
    return {};
}

QString GridPainter::paintImage(QPagedPaintDevice &device, const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("没有可打印的图片。");
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("无法开始打印：打印机或文件不可用。");
    // Measured from the device rather than from the layout asked for, so the picture fits even if
    // that was refused.
    const QSizeF area = paintArea(device);
    // Small pictures are enlarged as well: 1000 x 500 on an area of 9000 x 13000 becomes 9000 x
    // 4500, placed 4250 from the top.
    const QSizeF size = image.size().toSizeF().scaled(area, Qt::KeepAspectRatio);
    const QRectF place(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, image);
    if (!painter.end())
        return QStringLiteral("打印失败：打印机或文件未能完成输出。");
    return {};
}

int GridPainter::pageCount(const GridReport &grid)
{
    // The same test as in paintGridSequence, which gives such a grid no page.
    if (grid.gridRowCount() == 0 || grid.gridColumnCount() == 0)
        return 0;
    QBuffer nowhere;
    QPdfWriter measuring(&nowhere);
    // Has to precede paintArea and MeasuredGrid, which read the resolution. No painter begins on
    // this writer; it serves for measuring alone.
    measuring.setResolution(1200);
    measuring.setPageLayout(pageLayoutFor(grid.readPageSettings()));
    return MeasuredGrid(grid, measuring, paintArea(measuring)).pageCount();
}

} // namespace tolvane

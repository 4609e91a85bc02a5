#include "platform/GridPagination.h"

#include <algorithm>

namespace tolvane {

namespace {

// Runs of rows that go onto one page together: the rows of a merge, and the heading rows with the row after.
std::vector<GridRowRange> bandsOf(const GridPagination &layout)
{
    const int rows = int(layout.rowHeights.size());
    std::vector<int> reach(size_t(rows) + 1); // reach[r]: the last row that must stay with row r
    for (int r = 1; r <= rows; ++r)
        reach[size_t(r)] = r;
    for (const GridBlock &merge : layout.merges)
        for (int r = std::max(merge.row, 1); r <= std::min(merge.lastRow(), rows); ++r)
            reach[size_t(r)] = std::max(reach[size_t(r)], std::min(merge.lastRow(), rows));
    if (layout.headings && layout.headings->first >= 1 && layout.headings->last() < rows)
        for (int r = layout.headings->first; r <= layout.headings->last(); ++r)
            reach[size_t(r)] = std::max(reach[size_t(r)], layout.headings->last() + 1);
    std::vector<GridRowRange> bands;
    for (int r = 1; r <= rows;) {
        int last = reach[size_t(r)];
        for (int k = r; k <= last; ++k)
            last = std::max(last, reach[size_t(k)]);
        bands.push_back({r, last - r + 1});
        r = last + 1;
    }
    return bands;
}

} // namespace

std::vector<std::vector<int>> GridPagination::pages() const
{
    const auto height = [this](int row) { return rowHeights[size_t(row - 1)]; };
    const auto bandHeight = [&height](const GridRowRange &band) {
        double sum = 0;
        for (int r = band.first; r <= band.last(); ++r)
            sum += height(r);
        return sum;
    };
    const bool repeat
        = repeatHeadings && headings && headings->first >= 1 && headings->last() <= int(rowHeights.size());
    const double headingHeight = repeat ? bandHeight(*headings) : 0;

    std::vector<std::vector<int>> result;
    std::vector<int> page;
    double used = 0;
    int placed = 0; // rows of this page besides the repeated headings
    const auto startPage = [&](int nextRow) {
        result.push_back(page);
        page.clear();
        used = 0;
        placed = 0;
        // Headings repeat only once they have been printed, and only where rows still fit below them.
        if (repeat && nextRow > headings->last() && headingHeight < pageHeight) {
            for (int r = headings->first; r <= headings->last(); ++r)
                page.push_back(r);
            used = headingHeight;
        }
    };
    const auto fits = [&](double h, int count) {
        const bool tooMany = rowsPerPage > 0 && placed + count > rowsPerPage;
        return !tooMany && used + h <= pageHeight * (1 + 1e-9);
    };
    const auto place = [&](int row) {
        page.push_back(row);
        used += height(row);
        ++placed;
    };

    for (const GridRowRange &band : bandsOf(*this)) {
        const double h = bandHeight(band);
        if (placed > 0 && !fits(h, band.count))
            startPage(band.first);
        if (fits(h, band.count)) {
            for (int r = band.first; r <= band.last(); ++r)
                place(r);
            continue;
        }
        // Taller than a page, or more rows than a page takes: broken row by row.
        for (int r = band.first; r <= band.last(); ++r) {
            if (placed > 0 && !fits(height(r), 1))
                startPage(r);
            place(r);
        }
    }
    if (placed > 0)
        result.push_back(page);
    return result;
}

} // namespace tolvane

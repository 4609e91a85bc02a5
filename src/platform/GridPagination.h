#pragma once

#include "platform/GridReport.h"

#include <optional>
#include <vector>

namespace tolvane {

// How the rows of a grid go onto pages, once their heights on the page are known.
struct GridPagination
{
    std::vector<double> rowHeights; // of rows 1..n, in any one unit
    std::vector<GridBlock> merges; // rows that a merge spans stay on one page where they fit
    std::optional<GridRowRange> headings; // kept with the row after them
    bool repeatHeadings = true; // printed again at the top of every further page
    double pageHeight = 0;
    int rowsPerPage = 0; // at most this many rows a page besides repeated headings; 0 or less: as many as fit

    // The row numbers of each page in printing order, the repeated heading rows first. A grid without rows
    // has no page; a row taller than a page has a page of its own.
    std::vector<std::vector<int>> pages() const;
};

} // namespace tolvane

#pragma once

#include "platform/GridReport.h"
#include "platform/Printing.h"

#include <QString>

#include <vector>

class QImage;
class QPagedPaintDevice;

namespace tolvane {

// Renders grids and pictures onto a paged device (a printer, a PDF writer, a print preview). Each grid sets
// the device's page layout from its own page settings, breaks onto further pages where its rows do not fit
// and repeats its heading rows there. Every length of the grid is in tenths of a millimetre.
class GridPainter
{
public:
    // Paints the grids one after another, each from a new page. Returns "" or what went wrong (the device
    // could not be painted on: a printer that fails, a file that cannot be written).
    static QString paintGrids(QPagedPaintDevice &device, const std::vector<GridReport> &grids);
    // The same with grids made one at a time: each is painted and let go before the next is made. Stops
    // with the sequence's failure once it says something.
    static QString paintGridSequence(QPagedPaintDevice &device, const GridSequence &grids);
    // One picture scaled to fit the page between margins of 10 mm.
    static QString paintImage(QPagedPaintDevice &device, const QImage &image);

    // The number of pages the grid takes on its page settings' paper, as paintGrids breaks it.
    static int pageCount(const GridReport &grid);
};

} // namespace tolvane

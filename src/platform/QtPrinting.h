#pragma once

#include "platform/Printing.h"

namespace tolvane {

// The program's printing: a print preview over the asking window, whose print button opens the print
// dialog (a printer, or a PDF file).
class QtPrinting : public Printing
{
public:
    PrintResult printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &documentName) override;
    PrintResult printImage(QObject *window, const QImage &image, const QString &documentName) override;
};

} // namespace tolvane

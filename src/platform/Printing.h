#pragma once

#include "platform/GridReport.h"

#include <QString>

#include <functional>
#include <vector>

class QImage;
class QObject;

namespace tolvane {

// What became of a print.
struct PrintResult
{
    enum class Status { Printed, Cancelled, Failed };

    Status status = Status::Printed;
    QString error; // with Failed: what went wrong, to show to the user

    static PrintResult printed() { return {}; }
    static PrintResult cancelled() { return {Status::Cancelled, {}}; }
    static PrintResult failed(QString error) { return {Status::Failed, std::move(error)}; }
    bool isPrinted() const { return status == Status::Printed; }
    bool isCancelled() const { return status == Status::Cancelled; }
    bool isFailed() const { return status == Status::Failed; }
};

// Grids made one at a time as a print reaches them, so that a long print never holds them all: how many
// there are, and grid i (from 0). A print may ask for a grid more than once (a preview paints every page
// for the screen, then again for the printer).
struct GridSequence
{
    std::size_t count = 0;
    std::function<GridReport(std::size_t index)> grid;
    // What went wrong making the grids so far, "" while all is well (may be left out): the print stops at
    // the first grid after which it says something, and fails with that text, so that no grid made of
    // what could not be read goes out as if it were right.
    std::function<QString()> failure;

    QString failureSoFar() const { return failure ? failure() : QString(); }
};

// Every print goes through this seam: the program shows a print preview and the print dialog over the
// window that asks (printer or PDF file); tests install one that writes a PDF file without dialogs. One call
// is one print job with one dialog, whatever the number of grids or pages.
class Printing
{
public:
    virtual ~Printing() = default;

    // Prints the grids one after another in one job, each starting on a new page with its own page
    // settings. Nothing is printed for an empty list (the result is Printed).
    virtual PrintResult printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &documentName)
        = 0;
    // The same job with grids made one at a time. This default makes them all first; the program's printing
    // and the PDF printer paint each as it is made.
    virtual PrintResult printGridSequence(QObject *window, const GridSequence &grids, const QString &documentName);
    // Prints one picture scaled to fit the page (kept in proportion, centred, never enlarged beyond the page).
    virtual PrintResult printImage(QObject *window, const QImage &image, const QString &documentName) = 0;

    // One grid as a job of its own.
    PrintResult printGridSingle(QObject *window, const GridReport &grid, const QString &documentName)
    {
        return printGrids(window, {grid}, documentName);
    }
};

// What a print says when its printer or output file failed: the printer by its name, or the file a print
// to a file went to. The cause, when known, comes first ("" when the printer only reported an error).
QString printTargetFailure(const QString &cause, const QString &printerName, const QString &outputFile);

// Stands in until the program installs its printing: every print fails with a message that says so.
Printing &unavailablePrinting();

} // namespace tolvane

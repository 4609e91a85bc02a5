#include "platform/QtPrinting.h"

#include "platform/GridPainter.h"

#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace tolvane {

namespace {

// The preview paints once for the screen and once more, after the print dialog, for the printer or file the
// user chose; what that last paint says is the job's outcome. A content failure (what the grids are made of
// could not be read) closes the preview at once, before anything can be printed, and is the outcome as it
// stands, without a printer named.
template<typename Paint>
PrintResult printWithPreview(
    QObject *window, const QString &documentName, Paint paint, const std::function<QString()> &contentFailure = {})
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName.isEmpty() ? QStringLiteral("Tolvane") : documentName);
    printer.setCreator(QStringLiteral("Tolvane"));
    QWidget *asking = qobject_cast<QWidget *>(window);
    QPrintPreviewDialog dialog(&printer, asking ? asking->window() : nullptr);
    dialog.setWindowTitle(
        documentName.isEmpty() ? QStringLiteral("打印预览") : documentName + QStringLiteral(" - 打印预览"));
    QString error;
    QString failedContent;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        error = paint(*target);
        if (failedContent.isEmpty() && contentFailure)
            failedContent = contentFailure();
        if (!failedContent.isEmpty())
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!failedContent.isEmpty())
        return PrintResult::failed(failedContent);
    if (!accepted)
        return PrintResult::cancelled();
    if (!error.isEmpty() || printer.printerState() == QPrinter::Error) {
        const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        return PrintResult::failed(printTargetFailure(error, printer.printerName(), file));
    }
    return PrintResult::printed();
}

} // namespace

PrintResult QtPrinting::printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &documentName)
{
    const bool anything = std::any_of(grids.begin(), grids.end(),
        [](const GridReport &grid) { return grid.gridRowCount() > 0 && grid.gridColumnCount() > 0; });
    if (!anything)
        return PrintResult::printed();
    return printWithPreview(
        window, documentName, [&grids](QPrinter &printer) { return GridPainter::paintGrids(printer, grids); });
}

PrintResult QtPrinting::printGridSequence(QObject *window, const GridSequence &grids, const QString &documentName)
{
    if (grids.count == 0)
        return PrintResult::printed();
    return printWithPreview(
        window, documentName, [&grids](QPrinter &printer) { return GridPainter::paintGridSequence(printer, grids); },
        grids.failure);
}

PrintResult QtPrinting::printImage(QObject *window, const QImage &image, const QString &documentName)
{
    if (image.isNull())
        return PrintResult::failed(QStringLiteral("没有可打印的图片。"));
    return printWithPreview(
        window, documentName, [&image](QPrinter &printer) { return GridPainter::paintImage(printer, image); });
}

} // namespace tolvane

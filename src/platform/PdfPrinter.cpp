/*
 * Sends each job through the print template, which records the request, then either returns a
 * scripted outcome or has GridPainter paint into a QPdfWriter. The list of written files also
 * determines the next file's name, so changing it from outside changes the naming.
 */
#include "platform/PdfPrinter.h"

#include "platform/GridPainter.h"

#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>

namespace tolvane {

PdfPrinter::PdfPrinter(QString path) : m_path(std::move(path)) { }

QString PdfPrinter::nextFile() const
{
    if (files.isEmpty())
        return m_path;
    // With one file written, "out/a.b.pdf" leads to "out/a.b-2.pdf". Jobs that wrote nothing do
    // not count, so their name is used again.
    const QFileInfo info(m_path);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-')
        + QString::number(files.size() + 1) + QLatin1Char('.') + info.suffix();
}

std::optional<PrintResult> PdfPrinter::takeScriptedOutcome()
{
    // Each outcome serves one job. If both are set, the cancellation goes first and the failure
    // waits for the following job.
    if (m_cancelNext) {
        m_cancelNext = false;
        return PrintResult::cancelled();
    }
    if (!m_failure.isEmpty())
        return PrintResult::failed(std::exchange(m_failure, QString()));
    return std::nullopt;
}

template<typename Paint> PrintResult PdfPrinter::print(QObject *window, const QString &documentName, Paint paint)
{
    windows << window;
    documentNames << documentName;
    if (const std::optional<PrintResult> scripted = takeScriptedOutcome())
        return *scripted;
    const QString file = nextFile();
    QString error;
    {
        // The writer finishes its file when destroyed, so it lives in this block, which ends
        // before the file is looked for.
        QPdfWriter writer(file);
        writer.setResolution(1200);
        writer.setTitle(documentName);
        writer.setCreator(QStringLiteral("Tolvane"));
        error = paint(writer);
    }
    if (!error.isEmpty())
        return PrintResult::failed(error);
    if (QFileInfo::exists(file)) // an empty list prints nothing
        files << file;
    return PrintResult::printed();
}

PrintResult PdfPrinter::printGrids(QObject *window, const std::vector<GridReport> &grids, const QString &documentName)
{
    return print(window, documentName, [&grids](QPdfWriter &writer) { return GridPainter::paintGrids(writer, grids); });
}

PrintResult PdfPrinter::printImage(QObject *window, const QImage &image, const QString &documentName)
{
    return print(window, documentName, [&image](QPdfWriter &writer) { return GridPainter::paintImage(writer, image); });
}

} // namespace tolvane

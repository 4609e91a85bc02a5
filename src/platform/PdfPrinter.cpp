#include "platform/PdfPrinter.h"

namespace tolvane {

PdfPrinter::PdfPrinter(QString path) : m_path(std::move(path)) { }

PrintResult PdfPrinter::printGrids(QObject *, const std::vector<GridReport> &, const QString &)
{
    return PrintResult::failed(QStringLiteral("打印功能不可用。"));
}

PrintResult PdfPrinter::printImage(QObject *, const QImage &, const QString &)
{
    return PrintResult::failed(QStringLiteral("打印功能不可用。"));
}

} // namespace tolvane

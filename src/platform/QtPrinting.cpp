#include "platform/QtPrinting.h"

namespace tolvane {

PrintResult QtPrinting::printGrids(QObject *, const std::vector<GridReport> &, const QString &)
{
    return PrintResult::failed(QStringLiteral("打印功能不可用。"));
}

PrintResult QtPrinting::printImage(QObject *, const QImage &, const QString &)
{
    return PrintResult::failed(QStringLiteral("打印功能不可用。"));
}

} // namespace tolvane

#include "platform/GridPainter.h"

#include <QImage>
#include <QPagedPaintDevice>

namespace tolvane {

QString GridPainter::paintGrids(QPagedPaintDevice &, const std::vector<GridReport> &)
{
    return QStringLiteral("打印功能不可用。");
}

QString GridPainter::paintImage(QPagedPaintDevice &, const QImage &)
{
    return QStringLiteral("打印功能不可用。");
}

int GridPainter::pageCount(const GridReport &)
{
    return 0;
}

} // namespace tolvane

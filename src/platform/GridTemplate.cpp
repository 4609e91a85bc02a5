#include "platform/GridReport.h"

namespace tolvane {

bool GridReport::loadGridTemplate(const QString &path, QString *error)
{
    resetGrid();
    if (error)
        *error = QStringLiteral("报表模板") + path + QStringLiteral("不存在");
    return false;
}

bool GridReport::loadGridTemplateText(const QByteArray &, const QString &origin, QString *error)
{
    resetGrid();
    if (error)
        *error = QStringLiteral("报表模板") + origin + QStringLiteral("不存在");
    return false;
}

} // namespace tolvane

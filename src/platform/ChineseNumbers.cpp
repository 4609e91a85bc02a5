#include "platform/ChineseNumbers.h"

namespace tolvane {

QString weekdayNumeral(int dayOfWeek)
{
    static const QString names[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return names[dayOfWeek - 1];
}

} // namespace tolvane

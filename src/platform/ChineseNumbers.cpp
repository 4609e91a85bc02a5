#include "platform/ChineseNumbers.h"

namespace tolvane {

namespace {

const char16_t capitalDigits[] = u"零壹贰叁肆伍陆柒捌玖";
const char16_t digitUnits[] = u"\0拾佰仟"; // within a group of four digits
const char16_t groupUnits[] = u"\0万亿";

// The whole yuan, up to twelve digits: groups of four under 万 and 亿. A group of zeros names no unit, and
// any run of zeros followed by a further digit is read as one 零.
QString capitalYuan(std::int64_t yuan)
{
    const QString digits = QString::number(yuan);
    QString text;
    bool zeroPending = false;
    bool groupHasDigit = false;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int place = int(digits.size() - 1 - i);
        const int digit = digits[i].unicode() - u'0';
        if (digit == 0) {
            zeroPending = !text.isEmpty();
        } else {
            if (zeroPending)
                text += QChar(capitalDigits[0]);
            zeroPending = false;
            groupHasDigit = true;
            text += QChar(capitalDigits[digit]);
            if (place % 4 != 0)
                text += QChar(digitUnits[place % 4]);
        }
        if (place % 4 == 0) {
            if (place > 0 && groupHasDigit)
                text += QChar(groupUnits[place / 4]);
            groupHasDigit = false;
        }
    }
    return text;
}

} // namespace

QString weekdayNumeral(int dayOfWeek)
{
    static const QString names[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return names[dayOfWeek - 1];
}

QString capitalAmountText(std::int64_t cents)
{
    if (cents < -maxCapitalAmountCents || cents > maxCapitalAmountCents)
        return QString();
    if (cents < 0)
        return QStringLiteral("负") + capitalAmountText(-cents);
    if (cents == 0)
        return QStringLiteral("零元整");

    const std::int64_t yuan = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);
    QString text;
    if (yuan > 0)
        text = capitalYuan(yuan) + QStringLiteral("元");
    if (jiao == 0 && fen == 0)
        return text + QStringLiteral("整");
    if (jiao > 0)
        text += QChar(capitalDigits[jiao]) + QStringLiteral("角");
    else if (yuan > 0)
        text += QChar(capitalDigits[0]); // 壹元零伍分
    if (fen > 0)
        text += QChar(capitalDigits[fen]) + QStringLiteral("分");
    return text;
}

} // namespace tolvane

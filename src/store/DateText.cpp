/*
 * Converts between dates and the one Chinese text form that names periods, and joins or splits two
 * such texts for a closed period. Parsing is strict, so a date has exactly one accepted text and
 * names can be compared as text.
 */
#include "store/DateText.h"

namespace tolvane {

namespace {
constexpr int minYear = 1;
constexpr int maxYear = 9999;
} // namespace

QString toDateText(const QDate &date)
{
    if (!date.isValid() || date.year() < minYear || date.year() > maxYear)
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

QString dateTextDisplayFormat()
{
    return QStringLiteral("yyyy年M月d日");
}

std::optional<QDate> parseDateText(QStringView text)
{
    int parts[3] = {};
    const char16_t marks[3] = {u'年', u'月', u'日'};
    qsizetype i = 0;
    for (int p = 0; p < 3; ++p) {
        // 1..4 digits without a leading zero, then the part's mark.
        const qsizetype start = i;
        // Stopping after four digits keeps the number small; a fifth digit then stands where the
        // mark is expected and is refused.
        while (i < text.size() && i - start < 4 && text[i] >= u'0' && text[i] <= u'9')
            parts[p] = parts[p] * 10 + (text[i++].unicode() - u'0');
        // Refuses a missing number, a leading zero as in "03月", and a missing or wrong mark.
        if (i == start || text[start] == u'0' || i >= text.size() || text[i] != QChar(marks[p]))
            return std::nullopt;
        ++i;
    }
    if (i != text.size())
        return std::nullopt;
    // The loop checks only the form; "2021年2月30日" gets this far and fails as a date.
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString closedPeriodName(const QDate &start, const QDate &end)
{
    const QString startText = toDateText(start);
    const QString endText = toDateText(end);
    if (startText.isEmpty() || endText.isEmpty())
        return QString();
    return startText + u'-' + endText;
}

std::optional<DateRange> parseClosedPeriodName(QStringView text)
{
    // A date text holds no "-", so the one "-" splits the two.
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return std::nullopt;
    // A second "-" ends up in the right half, where parseDateText() refuses it.
    const std::optional<QDate> start = parseDateText(text.left(dash));
    const std::optional<QDate> end = parseDateText(text.mid(dash + 1));
    if (!start || !end)
        return std::nullopt;
    return DateRange {*start, *end};
}

bool isPeriodName(QStringView text)
{
    return parseDateText(text).has_value() || parseClosedPeriodName(text).has_value();
}

} // namespace tolvane

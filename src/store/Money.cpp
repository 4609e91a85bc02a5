#include "store/Money.h"

#include <cmath>
#include <limits>

namespace tolvane {

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t maxUnits = Money::maxCents / 100;

// Sums and differences stay in -int64Max..int64Max, so negating never overflows either.
std::int64_t saturate(bool overflowed, std::int64_t result, bool towardsPositive)
{
    if (overflowed || result == std::numeric_limits<std::int64_t>::min())
        return towardsPositive ? int64Max : -int64Max;
    return result;
}

struct Scan
{
    bool hasNumber = false;
    bool tooLarge = false;
    bool negative = false;
    std::int64_t cents = 0; // magnitude, at most maxCents
    qsizetype end = 0; // index after the number
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

Scan scanAmount(QStringView text)
{
    Scan s;
    qsizetype i = skipBlanks(text, 0);
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        s.negative = text[i] == u'-';
        ++i;
    }
    std::int64_t units = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            s.hasNumber = true;
            if (units > maxUnits)
                s.tooLarge = true; // keep consuming digits so a strict read sees the whole number
            else
                units = units * 10 + (c.unicode() - u'0');
        } else if (c != u',' || !s.hasNumber) {
            break;
        }
    }
    int fraction = 0; // cents from the first two decimals
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (int place = 0; i < text.size() && isDigit(text[i]); ++i, ++place) {
            s.hasNumber = true;
            const int digit = text[i].unicode() - u'0';
            if (place == 0)
                fraction = digit * 10;
            else if (place == 1)
                fraction += digit;
            else if (place == 2)
                roundUp = digit >= 5; // half away from zero: the magnitude rounds up
        }
    }
    s.end = i;
    if (units > maxUnits)
        s.tooLarge = true;
    s.cents = s.tooLarge ? Money::maxCents : units * 100 + fraction + (roundUp ? 1 : 0);
    if (s.cents > Money::maxCents) {
        s.tooLarge = true;
        s.cents = Money::maxCents;
    }
    return s;
}

} // namespace

Money Money::parse(QStringView text)
{
    const Scan s = scanAmount(text);
    return Money(s.negative ? -s.cents : s.cents);
}

std::optional<Money> Money::tryParse(QStringView text)
{
    const Scan s = scanAmount(text);
    if (!s.hasNumber || s.tooLarge || skipBlanks(text, s.end) != text.size())
        return std::nullopt;
    return Money(s.negative ? -s.cents : s.cents);
}

Money Money::fromDouble(double value)
{
    if (std::isnan(value))
        return Money();
    const double scaled = value * 100.0;
    if (scaled >= double(maxCents))
        return Money(maxCents);
    if (scaled <= -double(maxCents))
        return Money(-maxCents);
    return Money(std::llround(scaled + std::copysign(1e-5, value)));
}

QString Money::toAmountText() const
{
    const bool negative = m_cents < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    QString text = QString::number(magnitude / 100) + u'.' + QString::number(magnitude % 100).rightJustified(2, u'0');
    return negative ? u'-' + text : text;
}

QString Money::toListCell() const
{
    const bool negative = m_cents < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    const QString units = QString::number(magnitude / 100);
    QString grouped;
    grouped.reserve(units.size() + units.size() / 3 + 5);
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (i > 0 && (units.size() - i) % 3 == 0)
            grouped += u',';
        grouped += units[i];
    }
    grouped += u'.' + QString::number(magnitude % 100).rightJustified(2, u'0');
    return negative ? u'-' + grouped : grouped;
}

Money Money::operator-() const
{
    return Money(m_cents == std::numeric_limits<std::int64_t>::min() ? int64Max : -m_cents);
}

Money &Money::operator+=(Money other)
{
    std::int64_t result = 0;
    const bool overflowed = __builtin_add_overflow(m_cents, other.m_cents, &result);
    m_cents = saturate(overflowed, result, other.m_cents > 0);
    return *this;
}

Money &Money::operator-=(Money other)
{
    std::int64_t result = 0;
    const bool overflowed = __builtin_sub_overflow(m_cents, other.m_cents, &result);
    m_cents = saturate(overflowed, result, other.m_cents < 0);
    return *this;
}

bool isZeroAmountText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == u"0";
}

} // namespace tolvane

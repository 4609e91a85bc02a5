#include "closing/Decimal.h"

#include <algorithm>

namespace tolvane {

namespace {

using Wide = __int128;
using WideUnsigned = unsigned __int128;

WideUnsigned powerOfTen(int n)
{
    WideUnsigned p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int digitCount(WideUnsigned n)
{
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

WideUnsigned magnitude(Wide n)
{
    return n < 0 ? WideUnsigned(-n) : WideUnsigned(n);
}

} // namespace

Decimal Decimal::rounded(Wide mantissa, int exponent)
{
    if (mantissa == 0)
        return {};
    const bool negative = mantissa < 0;
    WideUnsigned digits = magnitude(mantissa);
    const int excess = digitCount(digits) - significantDigits;
    if (excess > 0) {
        const WideUnsigned unit = powerOfTen(excess);
        const WideUnsigned rest = digits % unit;
        digits /= unit;
        if (rest * 2 >= unit)
            ++digits;
        exponent += excess;
    }
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    Decimal result;
    result.m_mantissa = negative ? -qint64(digits) : qint64(digits);
    result.m_exponent = exponent;
    return result;
}

Decimal Decimal::fromText(QStringView text)
{
    Wide digits = 0;
    int exponent = 0;
    int kept = 0;
    int firstDropped = -1;
    bool afterPoint = false;
    const bool negative = text.startsWith(u'-');
    for (const QChar c : text.mid(negative ? 1 : 0)) {
        if (c == u'.') {
            if (afterPoint)
                break;
            afterPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        const int d = c.unicode() - u'0';
        if (kept == 0 && d == 0) {
            exponent -= afterPoint ? 1 : 0;
        } else if (kept < significantDigits) {
            digits = digits * 10 + d;
            ++kept;
            exponent -= afterPoint ? 1 : 0;
        } else {
            if (firstDropped < 0)
                firstDropped = d;
            exponent += afterPoint ? 0 : 1;
        }
    }
    if (firstDropped >= 5)
        ++digits;
    return rounded(negative ? -digits : digits, exponent);
}

QString Decimal::toText() const
{
    if (m_mantissa == 0)
        return QStringLiteral("0");
    QString digits = QString::number(m_mantissa < 0 ? -m_mantissa : m_mantissa);
    if (m_exponent >= 0) {
        digits += QString(m_exponent, u'0');
    } else {
        const int whole = int(digits.size()) + m_exponent;
        if (whole > 0)
            digits.insert(whole, u'.');
        else
            digits = QStringLiteral("0.") + QString(-whole, u'0') + digits;
    }
    return m_mantissa < 0 ? u'-' + digits : digits;
}

int Decimal::leadingExponent() const
{
    return m_exponent + digitCount(magnitude(m_mantissa)) - 1;
}

Decimal Decimal::negated() const
{
    Decimal result = *this;
    result.m_mantissa = -m_mantissa;
    return result;
}

int Decimal::compareMagnitude(const Decimal &other) const
{
    if (isZero() || other.isZero())
        return int(!isZero()) - int(!other.isZero());
    if (leadingExponent() != other.leadingExponent())
        return leadingExponent() < other.leadingExponent() ? -1 : 1;
    // Same first place: the digits side by side, each filled to the full width.
    const auto filled = [](const Decimal &d) {
        const WideUnsigned m = magnitude(d.m_mantissa);
        return m * powerOfTen(significantDigits - digitCount(m));
    };
    const WideUnsigned a = filled(*this);
    const WideUnsigned b = filled(other);
    return a < b ? -1 : (a > b ? 1 : 0);
}

Decimal Decimal::operator+(const Decimal &other) const
{
    if (isZero())
        return other;
    if (other.isZero())
        return *this;
    const bool thisLarger = compareMagnitude(other) >= 0;
    const Decimal &large = thisLarger ? *this : other;
    const Decimal &small = thisLarger ? other : *this;
    // So far below the larger number's last rounding place that it cannot move the rounded sum.
    if (large.leadingExponent() - small.leadingExponent() > significantDigits + 1)
        return large;
    // Both at the smaller exponent: at most 31 digits.
    const int common = std::min(m_exponent, other.m_exponent);
    const Wide a = Wide(m_mantissa) * Wide(powerOfTen(m_exponent - common));
    const Wide b = Wide(other.m_mantissa) * Wide(powerOfTen(other.m_exponent - common));
    return rounded(a + b, common);
}

Decimal Decimal::operator-(const Decimal &other) const
{
    return *this + other.negated();
}

Decimal Decimal::operator*(const Decimal &other) const
{
    return rounded(Wide(m_mantissa) * Wide(other.m_mantissa), m_exponent + other.m_exponent);
}

Decimal Decimal::operator/(const Decimal &divisor) const
{
    if (isZero())
        return {};
    // The dividend widened to 37 digits leaves a quotient of at least 22: the dropped rest only decides
    // ties, and a tie with a rest is no tie, which rounding half up already treats so.
    const int widen = 37 - digitCount(magnitude(m_mantissa));
    const Wide quotient = Wide(m_mantissa) * Wide(powerOfTen(widen)) / Wide(divisor.m_mantissa);
    return rounded(quotient, m_exponent - widen - divisor.m_exponent);
}

Decimal Decimal::integerQuotient(const Decimal &divisor) const
{
    if (compareMagnitude(divisor) < 0)
        return {};
    // A quotient of 16 digits or more is rounded at its whole places, where the truncated and the full
    // quotient round alike.
    if (leadingExponent() - divisor.leadingExponent() > significantDigits)
        return *this / divisor;
    // At most 15 places apart: both at the smaller exponent fit in 30 digits.
    const int common = std::min(m_exponent, divisor.m_exponent);
    const Wide a = Wide(m_mantissa) * Wide(powerOfTen(m_exponent - common));
    const Wide b = Wide(divisor.m_mantissa) * Wide(powerOfTen(divisor.m_exponent - common));
    return rounded(a / b, 0);
}

Decimal Decimal::remainder(const Decimal &divisor) const
{
    if (compareMagnitude(divisor) < 0)
        return *this;
    const WideUnsigned a = magnitude(m_mantissa);
    WideUnsigned rest = 0;
    int exponent = 0;
    if (m_exponent >= divisor.m_exponent) {
        // a * 10^k modulo the divisor's digits, one power of ten at a time: k can be large.
        const WideUnsigned b = magnitude(divisor.m_mantissa);
        WideUnsigned power = 1 % b;
        for (int k = m_exponent - divisor.m_exponent; k > 0; --k)
            power = power * 10 % b;
        rest = a % b * power % b;
        exponent = divisor.m_exponent;
    } else {
        // The divisor is not larger than this, so its digits at this exponent stay below 10^15.
        const WideUnsigned b = magnitude(divisor.m_mantissa) * powerOfTen(divisor.m_exponent - m_exponent);
        rest = a % b;
        exponent = m_exponent;
    }
    const Wide signedRest = m_mantissa < 0 ? -Wide(rest) : Wide(rest);
    return rounded(signedRest, exponent);
}

} // namespace tolvane

#pragma once

#include <QString>
#include <QStringView>

namespace tolvane {

// A decimal number of at most 15 significant digits, the calculator's numbers. Each result is rounded half
// away from zero to 15 significant digits, so that a cashier's sums come out as written on paper (0.1 + 0.2
// is 0.3), which binary floating point does not promise.
class Decimal
{
public:
    static constexpr int significantDigits = 15;

    Decimal() = default;
    // Reads a minus sign, then the leading digits with at most one point; what follows is ignored, and a text without a
    // digit reads as 0. Digits beyond the fifteenth round the number.
    static Decimal fromText(QStringView text);
    // The digits without an exponent form and without trailing zeros after the point; zero is "0".
    QString toText() const;

    bool isZero() const { return m_mantissa == 0; }
    // Compares the absolute values: negative, 0 or positive.
    int compareMagnitude(const Decimal &other) const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    // The divisor is not zero.
    Decimal operator/(const Decimal &divisor) const;
    // The quotient truncated toward zero; the divisor is not zero.
    Decimal integerQuotient(const Decimal &divisor) const;
    // What is left after the truncated quotient: this - divisor * integerQuotient, with the sign of this.
    Decimal remainder(const Decimal &divisor) const;

private:
    // mantissa * 10^exponent, rounded to the significant digits.
    static Decimal rounded(__int128 mantissa, int exponent);
    Decimal negated() const;
    // The power of ten of the first digit.
    int leadingExponent() const;

    qint64 m_mantissa = 0; // fewer than 16 digits, no trailing zero
    int m_exponent = 0;
};

} // namespace tolvane

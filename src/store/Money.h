#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tolvane {

// An amount of money in whole cents. Amounts are parsed once from their stored or typed text and
// formatted once for a field or a list cell; in between they are added exactly, so totals over any number
// of entries are exact to the cent.
class Money
{
public:
    // The largest amount a text may give: 999 999 999 999 999.99. Arithmetic saturates at the int64 range
    // beyond it, so no total can overflow.
    static constexpr std::int64_t maxCents = 99'999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }

    // Reads an amount the way every amount text is read: leading and trailing blanks are skipped, a "+"
    // or "-" may lead, "," separates thousands, reading stops at the first other character ("12abc" reads
    // 12) and a text without a number reads 0. Rounded half away from zero to cents; beyond maxCents the
    // amount is clamped.
    static Money parse(QStringView text);
    // The same reading of a stored text given as its UTF-8 bytes.
    static Money parse(QByteArrayView utf8);
    // The amount whose toAmountText() is exactly this text; otherwise nothing.
    static std::optional<Money> fromAmountText(QByteArrayView text);
    // The whole text (blanks aside) must be an amount in the form above, within maxCents; otherwise
    // nothing. For values that must not silently read as 0.
    static std::optional<Money> tryParse(QStringView text);
    // Rounded half away from zero to cents; values within 0.0000001 of a half cent count as the half cent,
    // since amounts that close are equal. NaN reads 0, other values beyond maxCents are clamped.
    static Money fromDouble(double value);

    constexpr std::int64_t cents() const { return m_cents; }
    double toDouble() const { return double(m_cents) / 100.0; }
    constexpr bool isZero() const { return m_cents == 0; }

    // "1234.50", "-0.10", "0.00": two decimals, no separators.
    QString toAmountText() const;
    // The same text as its (ASCII) bytes.
    QByteArray toAmountBytes() const;
    // "1,234.50", "-1,234,567.00": two decimals with thousands separators.
    QString toListCell() const;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t cents) : m_cents(cents) { }
    std::int64_t m_cents = 0;
};

// True when an amount field holds no amount: its text is "" or "0" (blanks aside).
bool isZeroAmountText(QStringView text);

} // namespace tolvane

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
    // The largest amount whose amount text fromAmountText reads: 999 999 999 999 999.99. Larger amounts (sums
    // of many large entries) are read by parse and tryParse as long as their cents fit into 64 bits;
    // arithmetic saturates there, so no total can overflow.
    static constexpr std::int64_t maxCents = 99'999'999'999'999'999;
    // The largest amount a cashier may type: the largest that has a capital-letter text, 999 999 999 999.99.
    static constexpr std::int64_t maxTypedCents = 99'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents); }

    // Reads an amount the way every amount text is read: leading and trailing blanks are skipped, a "+"
    // or "-" may lead, "," separates thousands, reading stops at the first other character ("12abc" reads
    // 12) and a text without a number reads 0. Rounded half away from zero to cents; beyond the 64-bit range
    // of cents the amount is clamped. For texts that are shown or were checked already: a text that must not
    // be taken as another number is read by tryParse, readTyped or fromFieldText.
    static Money parse(QStringView text);
    // The same reading of a stored text given as its UTF-8 bytes.
    static Money parse(QByteArrayView utf8);
    // The amount whose toAmountText() is exactly this text, up to maxCents; otherwise nothing.
    static std::optional<Money> fromAmountText(QByteArrayView text);
    // The whole text (blanks aside) must be one amount: a sign, the units, a "." and decimals, read as
    // above; "," only between groups of three digits after a first group of one to three ("1,234.50", not
    // "1,2,3"); within the 64-bit range of cents. Otherwise nothing ("", "abc", "12abc", "1..2"). For
    // values that must not be taken as another number or as 0.
    static std::optional<Money> tryParse(QStringView text);
    // An amount as the cashier types it: the amount (tryParse); 0 for a text without any digit (blanks,
    // "abc"), as every amount text reads; nothing for a text that holds a number but is not an amount
    // ("1,2,3", "1..2", "12abc") or is beyond the 64-bit range.
    static std::optional<Money> readTyped(QStringView text);
    // A stored amount field, as its UTF-8 bytes: "" and blanks hold no amount (0); any other text must be
    // an amount (tryParse); bytes that are not UTF-8 are none. Otherwise nothing.
    static std::optional<Money> fromFieldText(QByteArrayView utf8);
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
    // "1234.5", "-50", "0": as many decimals as the cents need, no separators.
    QString toPlainText() const;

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

// What a text without any digit ("", blanks, "abc") is when it is typed as an amount to be stored: refused like
// any other text that is not an amount (the journal's amount), or the amount 0 (the opening and account boxes).
enum class TextWithoutNumber { Refused, IsZero };

// A typed amount read for storing: the amount, or the message that refuses the text.
struct TypedAmount
{
    std::optional<Money> amount;
    QString refusal; // "" exactly when there is an amount
};

// Reads a typed amount that is to be stored. Refused are amounts beyond maxTypedCents either way (they have no
// capital-letter text) and texts that hold a number but are not an amount ("1,2,3", "1..2", "12abc"), which
// would be stored as another number.
TypedAmount readTypedAmount(QStringView typed, TextWithoutNumber withoutNumber = TextWithoutNumber::Refused);

// Why the typed amount of an entry cannot be saved, "" when it can: no amount (nothing, or what reads as 0.00),
// a negative one, or a text that is not an amount. The journal's entries and their claims entries alike.
QString entryAmountRefusal(const QString &typed);

// What an amount box shows once the cashier leaves it: the amount text of what was typed (Money::readTyped), or
// the text as typed when it is not an amount, so that storing it is refused with the text the cashier sees.
QString typedAmountText(const QString &typed);

} // namespace tolvane

/*
 * Reads amounts from typed and stored text into whole cents, calculates with them and writes them
 * out again. scanAmount() does the general reading and reports what it met; the parse functions
 * differ in how much of that they tolerate, while fromAmountText() is a quick path for the exact
 * form that toAmountBytes() writes. Arithmetic stops at the 64-bit limits instead of wrapping. The
 * functions at the end turn typed text into an amount or a refusal to show.
 */
#include "store/Money.h"

#include "platform/ChineseNumbers.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane {

namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
// The whole units that a text may give: as many as 64-bit cents hold.
constexpr std::int64_t maxUnits = int64Max / 100;
// Ties the two limits together: changing one alone stops the build.
static_assert(Money::maxTypedCents == maxCapitalAmountCents);

// Sums and differences stay in -int64Max..int64Max, so negating never overflows either.
std::int64_t saturate(bool overflowed, std::int64_t result, bool towardsPositive)
{
    // The lowest 64-bit value has no positive counterpart, so it is moved up by one even without
    // an overflow.
    if (overflowed || result == std::numeric_limits<std::int64_t>::min())
        return towardsPositive ? int64Max : -int64Max;
    return result;
}

// What scanAmount() found. Lenient readers use only negative and cents; tryParse() also looks at
// the flags and at end.
struct Scan
{
    bool hasNumber = false;
    bool tooLarge = false;
    bool badGrouping = false; // "," elsewhere than between groups of three digits
    bool negative = false;
    std::int64_t cents = 0; // magnitude, at most int64Max
    qsizetype end = 0; // index after the number
};

// The scan reads UTF-16 text and, for stored fields, plain ASCII bytes alike.
char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    // A byte beyond ASCII is part of some other character: neither blank, digit nor sign.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? char16_t(byte) : u'\uFFFD';
}

template<typename Text> bool isDigitAt(Text text, qsizetype i)
{
    const char16_t c = unit(text[i]);
    return c >= u'0' && c <= u'9';
}

template<typename Text> qsizetype skipBlanks(Text text, qsizetype i)
{
    while (i < text.size() && QChar(unit(text[i])).isSpace())
        ++i;
    return i;
}

// Reads blanks, a sign, units with optional "," groups and decimals, and stops at the first
// character that does not fit. " 1,234.565" gives units 1234, fraction 56 and a round-up, so
// 123457 cents. Without a number, cents stays 0.
template<typename Text> Scan scanAmount(Text text)
{
    Scan s;
    qsizetype i = skipBlanks(text, 0);
    if (i < text.size() && (unit(text[i]) == u'-' || unit(text[i]) == u'+')) {
        s.negative = unit(text[i]) == u'-';
        // No blanks are skipped after the sign, so "- 5" holds no number.
        ++i;
    }
    std::int64_t units = 0;
    int groupDigits = 0; // digits since the first one or the last ","
    bool grouped = false;
    for (; i < text.size(); ++i) {
        if (isDigitAt(text, i)) {
            s.hasNumber = true;
            ++groupDigits;
            // Tested before multiplying: units up to maxUnits times 10 plus a digit still fits 64
            // bits.
            if (units > maxUnits)
                s.tooLarge = true; // keep consuming digits so a strict read sees the whole number
            else
                units = units * 10 + (unit(text[i]) - u'0');
        } else if (unit(text[i]) == u',' && s.hasNumber) {
            // The first group may have one to three digits, later ones exactly three: "12,34,567"
            // fails at its second ",".
            if (groupDigits < 1 || groupDigits > 3 || (grouped && groupDigits != 3))
                s.badGrouping = true;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    // The last group has no "," behind it and is checked here; this also catches "1234,".
    if (grouped && groupDigits != 3)
        s.badGrouping = true;
    int fraction = 0; // cents from the first two decimals
    bool roundUp = false;
    if (i < text.size() && unit(text[i]) == u'.') {
        ++i;
        // Only the third decimal decides the rounding. Later ones are passed over, so that end
        // lies behind the whole number.
        for (int place = 0; i < text.size() && isDigitAt(text, i); ++i, ++place) {
            s.hasNumber = true;
            const int digit = unit(text[i]) - u'0';
            if (place == 0)
                fraction = digit * 10;
            else if (place == 1)
                fraction += digit;
            else if (place == 2)
                roundUp = digit >= 5; // half away from zero: the magnitude rounds up
        }
    }
    s.end = i;
    // May reach 100: 0.995 gives 99 + 1, which carries into the units as 1.00.
    const int rest = fraction + (roundUp ? 1 : 0);
    // Dividing the limit avoids overflow in the test itself. 92233720368547758.07 is the largest
    // amount that passes.
    if (s.tooLarge || units > (int64Max - rest) / 100) {
        s.tooLarge = true;
        s.cents = int64Max;
    } else {
        s.cents = units * 100 + rest;
    }
    return s;
}

} // namespace

Money Money::parse(QStringView text)
{
    // Takes what can be read and never fails: "12元" is 12.00, a text without a number is 0, and a
    // number too large becomes the limit.
    const Scan s = scanAmount(text);
    return Money(s.negative ? -s.cents : s.cents);
}

std::optional<Money> Money::fromAmountText(QByteArrayView text)
{
    // "-"? units without leading zeros, ".", two decimals; at most maxCents, and never "-0.00".
    const qsizetype size = text.size();
    const bool negative = size > 0 && text[0] == '-';
    // "-12.50" has size 6, so unitsEnd is 3 and unitDigits 2. For a text too short unitDigits is
    // below 1, and the test ends before any byte is indexed. Fifteen digits of units keep the
    // cents far inside 64 bits.
    const qsizetype unitsEnd = size - 3;
    const qsizetype unitDigits = unitsEnd - (negative ? 1 : 0);
    if (unitDigits < 1 || unitDigits > 15 || text[unitsEnd] != '.'
        || (unitDigits > 1 && text[size - unitDigits - 3] == '0'))
        return std::nullopt;
    // Unsigned subtraction wraps for bytes below '0', so the one test for more than 9 catches both
    // sides.
    const auto digitAt = [&text](qsizetype i) { return unsigned(static_cast<unsigned char>(text[i])) - unsigned('0'); };
    std::int64_t cents = 0;
    for (qsizetype i = negative ? 1 : 0; i < unitsEnd; ++i) {
        const unsigned digit = digitAt(i);
        if (digit > 9)
            return std::nullopt;
        cents = cents * 10 + digit;
    }
    const unsigned tens = digitAt(size - 2);
    const unsigned ones = digitAt(size - 1);
    if (tens > 9 || ones > 9)
        return std::nullopt;
    cents = cents * 100 + tens * 10 + ones;
    if (negative && cents == 0)
        return std::nullopt;
    return Money(negative ? -cents : cents);
}

Money Money::parse(QByteArrayView utf8)
{
    // Most stored amounts are "0" or in the amount form; the full reading is for the rest.
    if (utf8.size() == 1 && utf8[0] == '0')
        return Money();
    if (const std::optional<Money> amount = fromAmountText(utf8))
        return *amount;
    // Bytes of a stored amount are ASCII; anything else (a full-width blank, say) is read as text.
    const qsizetype start = skipBlanks(utf8, 0);
    // Only the first byte after the blanks matters: further on, a byte beyond ASCII just ends the
    // scan, as its character would.
    if (start < utf8.size() && static_cast<unsigned char>(utf8[start]) >= 0x80)
        return parse(QString::fromUtf8(utf8));
    const Scan s = scanAmount(utf8);
    return Money(s.negative ? -s.cents : s.cents);
}

std::optional<Money> Money::tryParse(QStringView text)
{
    const Scan s = scanAmount(text);
    // Nothing but blanks may follow the number, so "12元" is refused here although parse() reads
    // it.
    if (!s.hasNumber || s.tooLarge || s.badGrouping || skipBlanks(text, s.end) != text.size())
        return std::nullopt;
    return Money(s.negative ? -s.cents : s.cents);
}

std::optional<Money> Money::readTyped(QStringView text)
{
    if (const std::optional<Money> amount = tryParse(text))
        return amount;
    // A text without digits, empty or not, counts as zero. One with digits that tryParse() refused
    // may be a mistyped amount and must not silently become 0.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return Money();
    return std::nullopt;
}

std::optional<Money> Money::fromFieldText(QByteArrayView utf8)
{
    if (utf8.size() == 1 && utf8[0] == '0')
        return Money();
    if (const std::optional<Money> amount = fromAmountText(utf8))
        return amount;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to QString runs the decoding, so hasError() must come after it. Damaged bytes
    // are refused rather than replaced.
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return Money();
    return tryParse(text);
}

Money Money::fromDouble(double value)
{
    if (std::isnan(value))
        return Money();
    const double scaled = value * 100.0;
    // Limits the value, infinities included, before llround(), whose result is unspecified out of
    // range.
    if (scaled >= double(maxCents))
        return Money(maxCents);
    if (scaled <= -double(maxCents))
        return Money(-maxCents);
    // The small push away from zero makes up for binary fractions: 1.005 * 100 is slightly below
    // 100.5 and would round to 100, but becomes 101.
    return Money(std::llround(scaled + std::copysign(1e-5, value)));
}

QByteArray Money::toAmountBytes() const
{
    const bool negative = m_cents < 0;
    // Negating as unsigned is defined even for the lowest 64-bit value.
    std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    // Writes backwards from the end of the buffer, at least three digits: 5 cents become "5", "0",
    // ".", "0", read as "0.05".
    for (int place = 0; place < 3 || magnitude > 0; ++place) {
        if (place == 2)
            *--at = '.';
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (negative)
        *--at = '-';
    return QByteArray(at, end - at);
}

QString Money::toAmountText() const
{
    return QString::fromLatin1(toAmountBytes());
}

QString Money::toPlainText() const
{
    QString text = toAmountText();
    // The point stops the loop, so zeros of the units survive: "1200.00" becomes "1200.", then
    // "1200".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString Money::toListCell() const
{
    const bool negative = m_cents < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_cents) : std::uint64_t(m_cents);
    const QString units = QString::number(magnitude / 100);
    QString grouped;
    grouped.reserve(units.size() + units.size() / 3 + 5);
    for (qsizetype i = 0; i < units.size(); ++i) {
        // A "," goes where the digits left are a multiple of three: 1234567 gets one before 2 and
        // one before 5.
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
    // An addition can overflow only in the direction of the added sign; subtraction below reverses
    // the test.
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
    // Compares text, not value: "0.00" is not a zero text here.
    return trimmed.isEmpty() || trimmed == u"0";
}

TypedAmount readTypedAmount(QStringView typed, TextWithoutNumber withoutNumber)
{
    const std::optional<Money> amount
        = withoutNumber == TextWithoutNumber::IsZero ? Money::readTyped(typed) : Money::tryParse(typed);
    const Money largest = Money::fromCents(Money::maxTypedCents);
    if (amount && *amount <= largest && *amount >= -largest)
        return {amount, QString()};
    // A text that is not an amount is told as too large when the number it starts with is.
    const Money read = Money::parse(typed);
    if (read > largest || read < -largest)
        return {std::nullopt,
            QStringLiteral("金额超出范围，最多只能填写") + largest.toAmountText() + QStringLiteral("元。")};
    return {std::nullopt, QStringLiteral("金额“") + typed.toString() + QStringLiteral("”不是正确的金额，请重新填写。")};
}

QString entryAmountRefusal(const QString &typed)
{
    // The lenient reading comes first, so "abc" and "0.004" both get the message for a missing
    // amount. An empty result means that the amount is accepted.
    const Money amount = Money::parse(typed);
    if (amount.isZero())
        return QStringLiteral("不要忘了填写金额");
    if (amount < Money())
        return QStringLiteral("金额确认是") + typed + QStringLiteral("吗,不符合财务操作规范。");
    return readTypedAmount(typed).refusal;
}

QString typedAmountText(const QString &typed)
{
    const std::optional<Money> amount = Money::readTyped(typed);
    // An unreadable text is returned as typed, so the input is not lost; an empty one becomes
    // "0.00".
    return amount ? amount->toAmountText() : typed;
}

} // namespace tolvane

/*
 * Pins down how Money turns texts, stored bytes and doubles into whole cents and back, and how
 * strict each way of reading is. The lenient parse yields a value whatever it is given, while
 * tryParse, readTyped, fromFieldText and fromAmountText return an empty optional for what they
 * refuse. readTypedAmount adds a range for storing and a message for the user. For the tables, Qt
 * Test runs a _data slot first and then the slot of the same name once for each row. Two tests
 * without tables cover long sums and the ends of the 64-bit range, where arithmetic stops instead
 * of wrapping.
 */
#include "store/Money.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

namespace {

// A reading that gives these cents, or none where cents is -1.
void checkReading(const std::optional<Money> &read, qint64 cents)
{
    // Any negative number counts as "none" here, not just -1, so a row that expects a negative
    // amount cannot go through this helper.
    QCOMPARE(read.has_value(), cents >= 0);
    // A failed QCOMPARE returns from this helper only, and the calling slot goes on. The guard
    // keeps an empty optional from being dereferenced.
    if (read)
        QCOMPARE(read->cents(), cents);
}

} // namespace

class MoneyTest : public QObject
{
    Q_OBJECT
private slots:
    // The lenient reading has no way to report failure, so each row expects an amount: the number
    // at the start of the text after any blanks, or 0.00 where there is none.
    void parsesTypedAndStoredTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amountText");
        QTest::newRow("two decimals") << "1234.50"
                                      << "1234.50";
        QTest::newRow("thousands") << "1,234.5"
                                   << "1234.50";
        QTest::newRow("millions") << "-1,234,567"
                                  << "-1234567.00";
        QTest::newRow("leading blanks") << " 12"
                                        << "12.00";
        QTest::newRow("blanks both sides") << "  3.5  "
                                           << "3.50";
        QTest::newRow("ideographic blank") << "\u30008"
                                           << "8.00";
        // The number counts and the rest is dropped. tryParse, readTyped and fromFieldText refuse
        // this same text.
        QTest::newRow("trailing text") << "12abc"
                                       << "12.00";
        QTest::newRow("no number") << "abc"
                                   << "0.00";
        QTest::newRow("empty") << ""
                               << "0.00";
        QTest::newRow("sign only") << "-"
                                   << "0.00";
        QTest::newRow("plus") << "+7"
                              << "7.00";
        QTest::newRow("fraction only") << ".5"
                                       << "0.50";
        // Half a cent goes up: 0.005 is 0.5 cents and becomes 1 cent.
        QTest::newRow("half up") << "0.005"
                                 << "0.01";
        // The half moves away from zero, so a negative amount rounds to the mirror image of the
        // positive one: -0.5 cents becomes -1, not 0.
        QTest::newRow("half away from zero") << "-0.005"
                                             << "-0.01";
        QTest::newRow("below half") << "1.234"
                                    << "1.23";
        // Guards against rounding in stages: 0.0049999 is 0.49999 cents and gives 0, but rounding
        // it to 0.005 first would then give 0.01.
        QTest::newRow("just below half") << "0.0049999"
                                         << "0.00";
        // 999.5 cents round to 1000, so the carry has to run through both decimals into the units,
        // and the text gains a digit.
        QTest::newRow("carry into units") << "9.995"
                                          << "10.00";
        // -0.1 cents round to 0, and the sign must go with them: a zero amount is written without
        // "-".
        QTest::newRow("tiny negative is zero") << "-0.001"
                                               << "0.00";
        QTest::newRow("negative zero") << "-0.00"
                                       << "0.00";
        // Sums of many large entries are stored beyond the largest amount that can be typed: read as stored.
        QTest::newRow("beyond typed amounts") << "1999999999999999.98"
                                              << "1999999999999999.98";
        // The digits are those of 2^63 - 1, the largest signed 64-bit count of cents, here with a
        // minus sign.
        QTest::newRow("largest cents") << "-92233720368547758.07"
                                       << "-92233720368547758.07";
        QTest::newRow("too large is clamped") << "12345678901234567890123"
                                              << "92233720368547758.07";
        // Clamping is symmetric: the negative end is -(2^63 - 1) cents, one above the smallest
        // 64-bit value, so a clamped amount can still be negated.
        QTest::newRow("too large negative") << "-99999999999999999999.99"
                                            << "-92233720368547758.07";
    }
    void parsesTypedAndStoredTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, amountText);
        QCOMPARE(Money::parse(text).toAmountText(), amountText);
        // As a stored field's bytes, the same.
        QCOMPARE(Money::parse(QByteArrayView(text.toUtf8())).toAmountText(), amountText);
    }

    // What is an amount: one number, blanks aside: a sign, the units (in groups of three after the first
    // when "," separates them), a "." and decimals. Anything else holding a number is not an amount.
    void strictParseRefusesWhatIsNoAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("amount") << " 1,234.50 " << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("trailing text") << "12abc" << false;
        QTest::newRow("dot only") << "." << false;
        QTest::newRow("sign only") << "-" << false;
        QTest::newRow("largest typed") << "999999999999.99" << true;
        // tryParse knows nothing of the limit for typed amounts. Only the 64-bit range of cents
        // bounds it, as the rows up to "too large" show.
        QTest::newRow("largest") << "999999999999999.99" << true;
        QTest::newRow("beyond typed amounts") << "1999999999999999.98" << true;
        QTest::newRow("largest cents") << "92233720368547758.07" << true;
        // One cent above 2^63 - 1. Where parse would clamp, the strict reading refuses, so that no
        // other amount silently takes the place of the one written.
        QTest::newRow("too large") << "92233720368547758.08" << false;
        // The units alone would fit 64 bits; it is the step to cents, times 100, that exceeds
        // about 9.22 * 10^18.
        QTest::newRow("far too large") << "123456789012345678" << false;
        QTest::newRow("groups") << "-1,234,567.89" << true;
        QTest::newRow("group of one") << "1,2,3" << false;
        QTest::newRow("group of two") << "12,34" << false;
        // Once a "," is used, the first group may hold one to three digits and each later one
        // exactly three. "1234567" without separators would be fine.
        QTest::newRow("first group too long") << "1234,567" << false;
        QTest::newRow("group of four") << "1,2345" << false;
        QTest::newRow("trailing separator") << "1,234," << false;
        QTest::newRow("separator before the point") << "1,.5" << false;
        QTest::newRow("separator after the point") << "1.234,5" << false;
        QTest::newRow("two points") << "1..2" << false;
        QTest::newRow("two numbers") << "1.2.3" << false;
        QTest::newRow("two signs") << "--5" << false;
        QTest::newRow("sign after") << "5-" << false;
        QTest::newRow("blank inside") << "1 234" << false;
        QTest::newRow("fraction only") << ".5" << true;
        // Digits on one side of the point are enough, before or after it; the point alone, as in
        // "dot only", is refused.
        QTest::newRow("point last") << "5." << true;
        // Further decimals do not make a text invalid. Only acceptance is checked here; the
        // rounding of such texts is covered by the rows for parse.
        QTest::newRow("many decimals") << "0.004" << true;
    }
    void strictParseRefusesWhatIsNoAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(Money::tryParse(text).has_value(), accepted);
    }

    // A typed amount: a text without any digit reads 0 (no amount); one that holds a number must be an amount.
    void readsTypedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents"); // -1: not an amount
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("blank") << " " << qint64(0);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("sign only") << "-" << qint64(0);
        QTest::newRow("amount") << "12.5" << qint64(1250);
        QTest::newRow("thousands") << "1,000" << qint64(100000);
        // 10^12 units are 10^14 cents. This reading does not apply the range for storing;
        // readTypedAmount refuses the same text.
        QTest::newRow("beyond the capital form") << "1000000000000" << qint64(100'000'000'000'000);
        QTest::newRow("bad groups") << "1,2,3" << qint64(-1);
        QTest::newRow("two points") << "1..2" << qint64(-1);
        QTest::newRow("trailing text") << "12abc" << qint64(-1);
        // Unlike "abc", this text holds a digit, so it cannot pass as "no amount": the 5 would be
        // lost without a word.
        QTest::newRow("leading text") << "abc5" << qint64(-1);
        QTest::newRow("beyond 64 bits") << "123456789012345678" << qint64(-1);
    }
    void readsTypedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        checkReading(Money::readTyped(typed), cents);
    }

    // A typed amount to be stored: within the range that has a capital-letter text either way, and an amount;
    // a text without any digit is refused or 0, as the box asks.
    void readsTypedAmountsForStoring_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withoutNumberIsZero");
        QTest::addColumn<QString>("amount"); // "" when refused
        QTest::addColumn<QString>("refusal");
        // Compared in full with the refusal, so a change to the wording or to the limit in
        // readTypedAmount has to be made here too.
        const QString tooLarge = QStringLiteral("金额超出范围，最多只能填写999999999999.99元。");
        QTest::newRow("largest") << "999,999,999,999.99" << false << "999999999999.99" << QString();
        // The flag matters only for texts without a digit; here it must not change the result.
        QTest::newRow("largest negative") << "-999999999999.99" << true << "-999999999999.99" << QString();
        QTest::newRow("a cent more") << "1000000000000" << true << "" << tooLarge;
        // The half cent rounds away from zero to -1000000000000.00, just past the negative end of
        // the range.
        QTest::newRow("a cent less") << "-999999999999.995" << true << "" << tooLarge;
        QTest::newRow("beyond 64 bits") << "123456789012345678901" << true << "" << tooLarge;
        // Wrong in two ways, size and grouping. The range message wins over the one that "1,2,3"
        // gets, which fixes the order of the two refusals.
        QTest::newRow("too large and not an amount") << "1,2,3456789012345" << true << "" << tooLarge;
        QTest::newRow("bad groups") << "1,2,3" << true << ""
                                    << QStringLiteral("金额“1,2,3”不是正确的金额，请重新填写。");
        // The message quotes the text as typed, leading blank included, not a trimmed copy.
        QTest::newRow("trailing text") << " 12abc" << true << ""
                                       << QStringLiteral("金额“ 12abc”不是正确的金额，请重新填写。");
        QTest::newRow("no number, as 0") << "abc" << true << "0.00" << QString();
        QTest::newRow("empty, as 0") << "" << true << "0.00" << QString();
        QTest::newRow("no number, refused")
            << "abc" << false << "" << QStringLiteral("金额“abc”不是正确的金额，请重新填写。");
    }
    void readsTypedAmountsForStoring()
    {
        QFETCH(QString, typed);
        QFETCH(bool, withoutNumberIsZero);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        const TypedAmount read
            = readTypedAmount(typed, withoutNumberIsZero ? TextWithoutNumber::IsZero : TextWithoutNumber::Refused);
        // A refused amount is mapped to an empty text, which no accepted amount gives since zero
        // is "0.00". A null QString compares equal to "", so the rows may use either.
        QCOMPARE(read.amount ? read.amount->toAmountText() : QString(), amount);
        QCOMPARE(read.refusal, refusal);
    }

    // A stored amount field: "" and blanks hold no amount (0); any other text must be an amount, read to the
    // cent however large, and bytes that are not UTF-8 are no amount either.
    void readsStoredAmountFields_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<qint64>("cents"); // -1: not an amount
        QTest::newRow("no amount") << QByteArray("0") << qint64(0);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("blank") << QByteArray("  ") << qint64(0);
        QTest::newRow("amount text") << QByteArray("1234.50") << qint64(123450);
        QTest::newRow("typed form") << QByteArray(" 1,234.5 ") << qint64(123450);
        // The literal is split because a \x escape takes in every hex digit that follows: unsplit,
        // the 8 would become part of the last escape. The three bytes are U+3000 in UTF-8.
        QTest::newRow("ideographic blank") << QByteArray("\xe3\x80\x80"
                                                         "8")
                                           << qint64(800);
        QTest::newRow("beyond typed amounts") << QByteArray("1999999999999999.98") << qint64(199'999'999'999'999'998);
        QTest::newRow("letters") << QByteArray("abc") << qint64(-1);
        QTest::newRow("bad groups") << QByteArray("1,2,3") << qint64(-1);
        QTest::newRow("two points") << QByteArray("1..2") << qint64(-1);
        QTest::newRow("trailing text") << QByteArray("12abc") << qint64(-1);
        // Both bytes have the form of UTF-8 continuation bytes, and such a byte cannot start a
        // character.
        QTest::newRow("not UTF-8") << QByteArray("\xb5\xa5") << qint64(-1);
        // 0xFF occurs nowhere in valid UTF-8. The readable 12 before it must not be taken as the
        // amount.
        QTest::newRow("not UTF-8 after digits") << QByteArray("12\xff") << qint64(-1);
        // The first two of the three bytes of U+3000: complete, they would be a blank; cut off,
        // they make the whole field unreadable.
        QTest::newRow("character cut off") << QByteArray("12\xe3\x80") << qint64(-1);
        QTest::newRow("too large") << QByteArray("92233720368547758.08") << qint64(-1);
    }
    void readsStoredAmountFields()
    {
        QFETCH(QByteArray, stored);
        QFETCH(qint64, cents);
        checkReading(Money::fromFieldText(stored), cents);
    }

    // Three ways to write one amount: the list cell groups thousands with ",", the amount text has
    // two decimals and no separators, and the plain text drops zeros at the end of the decimals,
    // and the point when no decimals are left.
    void formatsListCells_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << qint64(0) << "0.00"
                              << "0.00"
                              << "0";
        // The units are 0, which has no sign of its own, so "-" has to come from the whole count
        // of cents: -5 / 100 is 0 in integer division.
        QTest::newRow("cents") << qint64(-5) << "-0.05"
                               << "-0.05"
                               << "-0.05";
        QTest::newRow("ten cents") << qint64(10) << "0.10"
                                   << "0.10"
                                   << "0.1";
        QTest::newRow("half negative") << qint64(-50) << "-0.50"
                                       << "-0.50"
                                       << "-0.5";
        // Only zeros after the point may be dropped: the plain text is "10", not "1".
        QTest::newRow("round ten") << qint64(1000) << "10.00"
                                   << "10.00"
                                   << "10";
        QTest::newRow("hundreds") << qint64(99999) << "999.99"
                                  << "999.99"
                                  << "999.99";
        QTest::newRow("thousand") << qint64(123450) << "1,234.50"
                                  << "1234.50"
                                  << "1234.5";
        QTest::newRow("million negative") << qint64(-123456700) << "-1,234,567.00"
                                          << "-1234567.00"
                                          << "-1234567";
        // Seven digits split evenly after the first, and the groups of zeros must be written in
        // full.
        QTest::newRow("exact group") << qint64(100000000) << "1,000,000.00"
                                     << "1000000.00"
                                     << "1000000";
    }
    void formatsListCells()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, cell);
        QFETCH(QString, amountText);
        QCOMPARE(Money::fromCents(cents).toListCell(), cell);
        QCOMPARE(Money::fromCents(cents).toAmountText(), amountText);
        QCOMPARE(Money::fromCents(cents).toAmountBytes(), amountText.toLatin1());
        QFETCH(QString, plain);
        QCOMPARE(Money::fromCents(cents).toPlainText(), plain);
        // The round trip: what toAmountText writes, fromAmountText must read back to the same
        // cents, negative amounts included.
        QCOMPARE(Money::fromAmountText(amountText.toLatin1()), Money::fromCents(cents));
    }

    // fromAmountText accepts only the form toAmountText writes: no blanks or separators, no extra
    // leading zero, and exactly two decimals. The refused rows differ from that form in small ways
    // that the lenient reading tolerates, apart from size and emptiness.
    void amountTextIsReadOnlyInItsOwnForm_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("cents"); // -1: not in the form
        QTest::newRow("largest") << QByteArray("999999999999999.99") << qint64(99'999'999'999'999'999);
        QTest::newRow("zero without decimals") << QByteArray("0") << qint64(-1);
        QTest::newRow("one decimal") << QByteArray("12.5") << qint64(-1);
        QTest::newRow("leading zero") << QByteArray("012.50") << qint64(-1);
        QTest::newRow("negative zero") << QByteArray("-0.00") << qint64(-1);
        QTest::newRow("separator") << QByteArray("1,234.00") << qint64(-1);
        QTest::newRow("blank before") << QByteArray(" 1.00") << qint64(-1);
        QTest::newRow("blank after") << QByteArray("1.00 ") << qint64(-1);
        QTest::newRow("letter") << QByteArray("1.0a") << qint64(-1);
        QTest::newRow("no units") << QByteArray(".50") << qint64(-1);
        QTest::newRow("sign only") << QByteArray("-.50") << qint64(-1);
        // One cent above the "largest" row. It would fit 64 bits easily, so this form has a
        // tighter limit of its own: 15 digits of units.
        QTest::newRow("too large") << QByteArray("1000000000000000.00") << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
    }
    void amountTextIsReadOnlyInItsOwnForm()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, cents);
        const std::optional<Money> read = Money::fromAmountText(text);
        QCOMPARE(read.has_value(), cents >= 0);
        if (read)
            QCOMPARE(read->cents(), cents);
        // The lenient reading of the same bytes agrees with the reading of the text.
        QCOMPARE(Money::parse(QByteArrayView(text)), Money::parse(QString::fromLatin1(text)));
    }

    void roundsDoublesToCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("amountText");
        QTest::newRow("half cent") << 1.005 << "1.01"; // the double lies just below 1.005
        // The double nearest to -2.675 lies slightly closer to zero, yet the expected cents follow
        // the decimal as written, and the half goes away from zero.
        QTest::newRow("negative half cent") << -2.675 << "-2.68";
        QTest::newRow("sum drift") << 0.1 + 0.2 << "0.30";
        // The nearest float is 1234.56005859375; widened to double it keeps that error, which must
        // vanish in the cents.
        QTest::newRow("float amount") << double(1234.56f) << "1234.56";
        QTest::newRow("tiny negative") << -0.001 << "0.00";
        QTest::newRow("nan") << qQNaN() << "0.00";
        // Clamped to 15 digits of units, a lower end than the 2^63 - 1 cents at which parse stops.
        QTest::newRow("infinite") << qInf() << "999999999999999.99";
    }
    void roundsDoublesToCents()
    {
        QFETCH(double, value);
        QFETCH(QString, amountText);
        QCOMPARE(Money::fromDouble(value).toAmountText(), amountText);
    }

    void totalsAreExact()
    {
        Money total;
        double drifting = 0;
        // Exactly 1 cent, so a million additions give 1,000,000 cents, or 10000.00, with nothing
        // to round.
        const Money cent = Money::parse(u"0.01");
        for (int i = 0; i < 1'000'000; ++i) {
            total += cent;
            drifting += 0.01;
        }
        QCOMPARE(total.toAmountText(), QStringLiteral("10000.00"));
        QVERIFY(drifting != 10000.0); // what a double total would have shown

        Money big;
        for (int i = 0; i < 1000; ++i)
            big += Money::parse(u"1234567.89");
        // 1000 * 1234567.89 is 1234567890.00; taking off one cent borrows through the decimals
        // into the units and gives 1234567889.99.
        big -= Money::parse(u"0.01");
        QCOMPARE(big.toAmountText(), QStringLiteral("1234567889.99"));
        QCOMPARE((-big).toListCell(), QStringLiteral("-1,234,567,889.99"));
        QVERIFY(-big < Money() && Money() < big);
    }

    void arithmeticSaturates()
    {
        const Money largest = Money::fromCents(std::numeric_limits<std::int64_t>::max());
        // Plain signed addition would overflow here, which is undefined behaviour in C++; the sum
        // has to stay at the largest value.
        QCOMPARE((largest + Money::fromCents(1)).cents(), largest.cents());
        // Subtraction stops at -(2^63 - 1), not at the smallest 64-bit value, matching the
        // negative end of parse.
        QCOMPARE((-largest - Money::fromCents(5)).cents(), -largest.cents());
        // The smallest 64-bit value has no positive counterpart, so its negation gives the largest
        // value, one cent short.
        QCOMPARE((-Money::fromCents(std::numeric_limits<std::int64_t>::min())).cents(), largest.cents());
        // fromCents takes this value unclamped, and its text must still be exact, so the digits
        // cannot come from simply negating the 64-bit number.
        QCOMPARE(Money::fromCents(std::numeric_limits<std::int64_t>::min()).toAmountText(),
            QStringLiteral("-92233720368547758.08"));
    }

    void zeroAmountTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noAmount");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("blank zero") << " 0 " << true;
        QTest::newRow("amount") << "0.01" << false;
        // The text decides, not the value: "0" and "" stand for no amount, while "0.00" does not,
        // although it also reads as zero.
        QTest::newRow("formatted zero") << "0.00" << false;
    }
    void zeroAmountTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, noAmount);
        QCOMPARE(isZeroAmountText(text), noAmount);
    }
};

TOLVANE_TEST(MoneyTest)
#include "MoneyTest.moc"

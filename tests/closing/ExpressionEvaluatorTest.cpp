/*
 * Checks the evaluator for typed arithmetic, which takes an expression as text and gives back
 * either a number as text or an error. One table covers precedence, signs, integer quotients,
 * rounding to 15 digits, divisors too close to zero, and which of two errors is reported for bad
 * input. To keep that table readable, the errors are first translated into short marks, so numbers
 * and errors share one result column. A second, smaller table covers the separate function that
 * counts the operators inside an expression.
 */
#include "closing/ExpressionEvaluator.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

namespace {

// Marks that cannot be mistaken for a number, so the result column can hold either.
const QString writing = QStringLiteral("W");
const QString character = QStringLiteral("C");
const QString division = QStringLiteral("/0");

// The error texts by short names in the table.
QString shown(const ExpressionResult &result)
{
    // Division by zero is told by a flag rather than by the text, so it is looked at first and the
    // text that comes with it is not compared.
    if (result.divisionByZero)
        return division;
    if (result.text == expressionWritingError())
        return writing;
    if (result.text == expressionCharacterError())
        return character;
    // An error text that is neither of the two known ones comes out as it is and fails the
    // comparison in full view.
    return result.text;
}

} // namespace

class ExpressionEvaluatorTest : public QObject
{
    Q_OBJECT
private slots:
    void evaluates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one number") << "17"
                                    << "17";
        QTest::newRow("lone point") << "."
                                    << "0";
        QTest::newRow("trailing point") << "5."
                                        << "5";
        QTest::newRow("leading zero") << "1+05"
                                      << "6";
        QTest::newRow("products first") << "1+2*3"
                                        << "7";
        QTest::newRow("left to right") << "8/4*2"
                                       << "4";
        QTest::newRow("parentheses first") << "(1+2)*3"
                                           << "9";
        QTest::newRow("nested parentheses") << "((1+2)*(3+4)-1)/4"
                                            << "5";
        QTest::newRow("parentheses around one number") << "((7))"
                                                       << "7";
        QTest::newRow("leading minus") << "-5"
                                       << "-5";
        // The second minus adds nothing: the result is 5 - 3 = 2, not 5 - (-3) = 8.
        QTest::newRow("two minus signs subtract once") << "5--3"
                                                       << "2";
        QTest::newRow("negative product") << "(0-2)*3"
                                          << "-6";
        QTest::newRow("integer quotient") << "7\\2"
                                          << "3";
        QTest::newRow("remainder") << "7%2"
                                   << "1";
        // The quotient is cut towards zero: -3.5 becomes -3, where rounding down would give -4.
        QTest::newRow("negative integer quotient") << "(0-7)\\2"
                                                   << "-3";
        // The remainder takes the sign of the dividend and fits the quotient above: -3 * 2 + -1 =
        // -7.
        QTest::newRow("negative remainder") << "(0-7)%2"
                                            << "-1";
        QTest::newRow("fractional remainder") << "7.5%2"
                                              << "1.5";
        QTest::newRow("quotient of a smaller number") << "1\\3"
                                                      << "0";
        // Binary floating point would leave 0.30000000000000004 here, so this row and the next
        // hold the arithmetic to exact decimals.
        QTest::newRow("exact tenths") << "0.1+0.2"
                                      << "0.3";
        QTest::newRow("exact cents") << "1.1*3"
                                     << "3.3";
        // In binary floating point this ends slightly below zero and could show a minus sign.
        QTest::newRow("no negative zero") << "0.3-0.1-0.2"
                                          << "0";
        QTest::newRow("a third, 15 digits") << "1/3"
                                            << "0.333333333333333";
        QTest::newRow("two thirds rounded") << "2/3"
                                            << "0.666666666666667";
        // The 15 digits are counted from the first one that is not zero: six zeros after the
        // point, then fifteen threes.
        QTest::newRow("small, no exponent") << "1/3000000"
                                            << "0.000000333333333333333";
        // The exact product is 9999999800000001, 16 digits long, so the last one is rounded away.
        QTest::newRow("large, no exponent") << "99999999*99999999"
                                            << "9999999800000000";
        QTest::newRow("very large, 15 digits") << "123456789*987654321"
                                               << "121932631112635000";
        QTest::newRow("typed digits beyond 15 round") << "12345678901234567"
                                                      << "12345678901234600";
        // The exact difference is 21 nines; rounded to 15 digits it is the large number again.
        QTest::newRow("large minus small") << "1000000000000000000000-1"
                                           << "1000000000000000000000";
        QTest::newRow("quotient of a large number") << "1000000000000000000000\\3"
                                                    << "333333333333333000000";
        // 1000000 leaves 1 when divided by 7, and so does its fifth power, the number here. The
        // remainder needs the whole quotient; one cut to 15 digits would lose it.
        QTest::newRow("remainder of a large number") << "1000000000000000000000000000000%7"
                                                     << "1";
        QTest::newRow("negative divisor") << "8/(0-2)"
                                          << "-4";
        // Together with the row for 0.0000001 below, this fixes the limit: a divisor of 0.0000001
        // counts as zero, one of 0.00000011 still divides.
        QTest::newRow("small divisor above the limit") << "8/0.00000011"
                                                       << "72727272.7272727";
        QTest::newRow("a cashier's sum") << "1234.56+789.44-0.01"
                                         << "2023.99";

        QTest::newRow("division by zero") << "8/0" << division;
        QTest::newRow("division by nearly zero") << "8/0.0000001" << division;
        // The integer quotient and the remainder report a zero divisor in the same way as the
        // plain division.
        QTest::newRow("zero integer divisor") << "8\\0" << division;
        QTest::newRow("zero remainder divisor") << "8%0" << division;
        QTest::newRow("division by zero in parentheses") << "1+(2/0)" << division;

        QTest::newRow("unclosed parenthesis") << "(1+2" << writing;
        QTest::newRow("closing without opening") << "1+2)" << writing;
        QTest::newRow("two products in a row") << "2**3" << writing;
        QTest::newRow("product after opening") << "(*3)" << writing;
        QTest::newRow("operator before closing") << "(3*)" << writing;
        // There is no implied multiplication: a number next to a parenthesis is an error on either
        // side.
        QTest::newRow("number before opening") << "2(3)" << writing;
        QTest::newRow("number after closing") << "(3)2" << writing;
        QTest::newRow("empty parentheses") << "()" << writing;
        QTest::newRow("empty parentheses after a sum") << "1+()" << writing;
        QTest::newRow("product first") << "*5" << writing;
        QTest::newRow("product last") << "5*" << writing;
        QTest::newRow("quotient last") << "5\\" << writing;
        QTest::newRow("product after a sign") << "1+*5" << writing;
        QTest::newRow("only a sign") << "-" << writing;
        QTest::newRow("number with two points") << "1.5.2" << writing;

        QTest::newRow("letter") << "1+a" << character;
        // Blanks are not skipped; one counts as a character that does not belong in an expression.
        QTest::newRow("blank") << "1 +2" << character;
        // An error text shown as the last result may have more typed behind it. It must not be
        // taken for a number.
        QTest::newRow("an error text continued") << (expressionWritingError() + u"+3") << character;
        // The doubled operator comes before the letter, so it decides the error.
        QTest::newRow("writing error before a later letter") << "2**a" << writing;
        // The same letter gives different errors by its place: between parentheses a writing
        // error, after a closed pair, as in the next row, a character error.
        QTest::newRow("letter inside parentheses is a writing error") << "(1+a)" << writing;
        QTest::newRow("letter after balanced parentheses") << "(1)+a" << character;
    }
    void evaluates()
    {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        QCOMPARE(shown(evaluateExpression(expression)), result);
    }

    // Only an operator with something on both sides counts, so three numbers joined by plus signs
    // give 2, one less than the numbers.
    void countsOperatorsInside_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("count");
        QTest::newRow("three items") << "10+20+30" << 2;
        QTest::newRow("leading sign not counted") << "-10+20" << 1;
        QTest::newRow("trailing operator not counted") << "10+20-" << 1;
        QTest::newRow("every kind") << "1+2-3*4/5" << 4;
        QTest::newRow("one number") << "15" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void countsOperatorsInside()
    {
        QFETCH(QString, expression);
        QFETCH(int, count);
        QCOMPARE(countExpressionOperators(expression), count);
    }
};

TOLVANE_TEST(ExpressionEvaluatorTest)
#include "ExpressionEvaluatorTest.moc"

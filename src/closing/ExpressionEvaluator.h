#pragma once

#include <QString>

namespace tolvane {

// The two results that say an expression cannot be evaluated.
QString expressionWritingError(); // "#表达式错误.书写错误"
QString expressionCharacterError(); // "#表达式错误.表达式只能是+-*/\%()0~9.所组成的字符串"

struct ExpressionResult
{
    QString text; // the number, "" for an empty expression, or one of the error texts
    bool divisionByZero = false; // a divisor of "/", "\" or "%" was (nearly) zero; the text means nothing then
};

// The calculator's evaluator: "+", "-", "*", "/", "\" (truncated quotient) and "%" (remainder) over exact
// decimal numbers, products before sums, parentheses first. A writing error outranks a character error.
ExpressionResult evaluateExpression(const QString &expression);

// The operators "+", "-", "*" and "/" of the expression, its first and last character not counted: one less
// than the number of items of a sum.
int countExpressionOperators(const QString &expression);

} // namespace tolvane

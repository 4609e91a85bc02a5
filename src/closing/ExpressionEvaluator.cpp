/*
 * Evaluates a calculator expression by repeatedly shortening a list of text tokens. tokenise
 * splits the text and refuses bad neighbours; then each round drops needless parentheses, picks
 * the innermost range, works out its multiplications and divisions and then its sum, and leaves
 * one number in its place. Intermediate results go back into the list as text and are read again
 * as Decimal, so each step is rounded to 15 significant digits. The rounds end when one token is
 * left, or with an error when a round shortens nothing.
 */
#include "closing/ExpressionEvaluator.h"

#include "closing/Decimal.h"

#include <QStringList>

#include <optional>

namespace tolvane {

QString expressionWritingError()
{
    return QStringLiteral("#表达式错误.书写错误");
}

QString expressionCharacterError()
{
    return QStringLiteral("#表达式错误.表达式只能是+-*/\\%()0~9.所组成的字符串");
}

namespace {

// Marks a token for removal. It cannot clash with a real one, since tokenise lets through only
// digits, points, operators and parentheses.
const QString deleted = QStringLiteral("删");

bool isMultiplicative(QChar c)
{
    return c == u'*' || c == u'/' || c == u'\\' || c == u'%';
}

bool isOperator(QChar c)
{
    return isMultiplicative(c) || c == u'+' || c == u'-';
}

bool isNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// A lone "-" is an operator, while "-3" is a number: such tokens do not come from tokenise but
// from results written back into the list.
bool isNumberToken(const QString &token)
{
    return !token.isEmpty() && (isNumberChar(token.front()) || (token.size() > 1 && token.front() == u'-'));
}

enum class ScanError { None, Writing, Character };

// Splits the expression into numbers, operators and parentheses, and finds what is written wrong.
ScanError tokenise(const QString &expression, QStringList &tokens)
{
    QString number;
    int depth = 0;
    const auto endNumber = [&] {
        if (!number.isEmpty())
            tokens << number;
        number.clear();
    };
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (i > 0) {
            const QChar b = expression.at(i - 1);
            if ((isMultiplicative(c) && (isMultiplicative(b) || b == u'('))
                || (c == u')' && (isMultiplicative(b) || b == u'(')) || (c == u'(' && isNumberChar(b))
                || (isNumberChar(c) && b == u')'))
                return ScanError::Writing;
        }
        if (c == u'(') {
            endNumber();
            tokens << QString(c);
            ++depth;
        } else if (c == u')') {
            endNumber();
            tokens << QString(c);
            if (depth == 0)
                return ScanError::Writing;
            --depth;
        } else if (isOperator(c)) {
            endNumber();
            tokens << QString(c);
        } else if (isNumberChar(c)) {
            if (c == u'.' && number.contains(u'.'))
                return ScanError::Writing; // a number with two points
            number += c;
        } else {
            // The same stray character gives a different message inside an open parenthesis than
            // outside one.
            return depth == 0 ? ScanError::Character : ScanError::Writing;
        }
    }
    endNumber();
    return depth == 0 ? ScanError::None : ScanError::Writing;
}

qsizetype compactDeletedTokens(QStringList &tokens)
{
    return tokens.removeAll(deleted);
}

// Drops each pair of parentheses around nothing but one token.
void removeRedundantParentheses(QStringList &tokens)
{
    // Nested pairs need several passes: "((5))" becomes "(5)", then "5", and a last pass that
    // removes nothing ends the loop.
    do {
        for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
            if (tokens.at(i) != u'(')
                continue;
            if (tokens.at(i + 2) == u')') {
                tokens[i] = deleted;
                tokens[i + 2] = deleted;
            }
        }
    } while (compactDeletedTokens(tokens) > 0);
}

// Both ends are included.
struct Range
{
    qsizetype first;
    qsizetype last;
};

// The tokens inside the first closing parenthesis and the opening one before it, else the whole list.
Range findInnermostRange(const QStringList &tokens)
{
    // Moves on with every "(", so at the first ")" it belongs to the nearest one. In "2*(3+(4-1))"
    // the range is tokens 6 to 8, "4-1".
    qsizetype start = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i) == u'(') {
            start = i + 1;
        } else if (tokens.at(i) == u')') {
            if (start >= 0)
                return {start, i - 1};
            break;
        }
    }
    return {0, tokens.size() - 1};
}

enum class Reduction { Done, WritingError, DivisionByZero };

// An empty result stands for division by zero.
std::optional<Decimal> apply(QChar op, const Decimal &left, const Decimal &right)
{
    static const Decimal smallestDivisor = Decimal::fromText(u"0.0000001");
    if (op == u'*')
        return left * right;
    // Applies to "/", "\" and "%" alike and ignores the sign: a divisor of 0.0000001 or -0.0000001
    // is still refused, 0.0000002 is accepted.
    if (right.compareMagnitude(smallestDivisor) <= 0)
        return std::nullopt;
    if (op == u'/')
        return left / right;
    if (op == u'\\')
        return left.integerQuotient(right);
    return left.remainder(right);
}

// Each "*", "/", "\" and "%" of the range, left to right, becomes the result of its two neighbours.
Reduction reduceMultiplicative(QStringList &tokens, Range &range)
{
    // The search starts afresh after each operation because the tokens have moved. "8/2*3" becomes
    // "4*3" and then "12". A sign directly after an operator is not a number token, so "2*-3" is a
    // writing error while "2*(-3)" gives -6.
    for (;;) {
        qsizetype at = -1;
        for (qsizetype i = range.first; i <= range.last; ++i) {
            if (tokens.at(i).size() == 1 && isMultiplicative(tokens.at(i).front())) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return Reduction::Done;
        // An operator without a number on each side inside its range.
        if (at == range.first || at == range.last || !isNumberToken(tokens.at(at - 1))
            || !isNumberToken(tokens.at(at + 1)))
            return Reduction::WritingError;
        const std::optional<Decimal> result
            = apply(tokens.at(at).front(), Decimal::fromText(tokens.at(at - 1)), Decimal::fromText(tokens.at(at + 1)));
        if (!result)
            return Reduction::DivisionByZero;
        tokens[at] = result->toText();
        tokens[at - 1] = deleted;
        tokens[at + 1] = deleted;
        compactDeletedTokens(tokens);
        // Three tokens became one. The range is the caller's own, so reduceAdditive then sees the
        // right end.
        range.last -= 2;
    }
}

// The range becomes the one number of its sum; a sign counts for the next number, the last sign seen.
void reduceAdditive(QStringList &tokens, const Range &range)
{
    // Starting from 0 lets a leading sign work: "-5+2" goes to -5 and then -3. In "3+-2" the minus
    // replaces the plus, which gives 1.
    Decimal sum;
    bool minus = false;
    for (qsizetype i = range.first; i <= range.last; ++i) {
        const QString &token = tokens.at(i);
        if (token == u'+')
            minus = false;
        else if (token == u'-')
            minus = true;
        else if (isNumberToken(token))
            sum = minus ? sum - Decimal::fromText(token) : sum + Decimal::fromText(token);
    }
    tokens[range.first] = sum.toText();
    tokens.remove(range.first + 1, range.last - range.first);
}

} // namespace

ExpressionResult evaluateExpression(const QString &expression)
{
    if (expression.isEmpty())
        return {};
    QStringList tokens;
    switch (tokenise(expression, tokens)) {
    case ScanError::Writing:
        return {expressionWritingError()};
    case ScanError::Character:
        return {expressionCharacterError()};
    case ScanError::None:
        break;
    }
    // For "2*(3+4)" the first round leaves "2*(7)"; the second drops the parentheses and leaves
    // "14".
    while (tokens.size() > 1) {
        const qsizetype before = tokens.size();
        removeRedundantParentheses(tokens);
        // Without this stop "(+)", now a lone "+", would be summed to 0 instead of being reported
        // as a writing error below.
        if (tokens.size() <= 1)
            break;
        Range range = findInnermostRange(tokens);
        switch (reduceMultiplicative(tokens, range)) {
        case Reduction::WritingError:
            return {expressionWritingError()};
        case Reduction::DivisionByZero:
            return {QString(), true};
        case Reduction::Done:
            break;
        }
        reduceAdditive(tokens, range);
        // Every round takes tokens away; a list that stays as it was cannot be read.
        if (tokens.size() == before)
            return {expressionWritingError()};
    }
    if (tokens.isEmpty() || !isNumberToken(tokens.front()))
        return {expressionWritingError()};
    // Reading and writing once more gives a number typed alone the same form as a result: "007.50"
    // becomes "7.5".
    return {Decimal::fromText(tokens.front()).toText()};
}

// The first and last characters are not looked at, so a leading sign does not count: "-3+4" gives
// 1. "\" and "%" are not counted either.
int countExpressionOperators(const QString &expression)
{
    int count = 0;
    for (qsizetype i = 1; i + 1 < expression.size(); ++i) {
        const QChar c = expression.at(i);
        count += (c == u'+' || c == u'-' || c == u'*' || c == u'/') ? 1 : 0;
    }
    return count;
}

} // namespace tolvane

/*
 * Turns the number and operator keys into matching edits of two texts: the tape with its
 * full-width signs and the expression with ASCII operators, which the equals key hands to
 * evaluateExpression(). Both must grow and shrink by the same characters, or a later backspace
 * would take different input from each. A few flags decide which key may act next, and
 * m_resultMark keeps backspace out of a result that the user goes on from. Every key handler first
 * clears m_tapeScrolls; a digit that is taken and an evaluation set it again.
 */
#include "closing/Calculator.h"

#include "closing/ExpressionEvaluator.h"
#include "platform/Prompter.h"

namespace tolvane {

namespace {

const QString operatorSigns = QStringLiteral("＋－×÷");
const QString lineEnd = QStringLiteral("\n");

bool isOperatorSign(QChar c)
{
    return operatorSigns.contains(c);
}

} // namespace

Calculator::Calculator() : m_countModeCaption(QStringLiteral("无\u3000笔"))
{
    reset();
}

// Shared by the constructor and the clear key. It leaves m_countModeCaption alone, so whoever
// calls it must set the caption that goes with counting mode off.
void Calculator::reset()
{
    m_expression.clear();
    m_tape.clear();
    m_resultShown = false;
    m_acceptDigits = true;
    m_inputFlag = true;
    m_divisionError = false;
    m_countMode = false;
    // A result mark that outlived its result would block the backspace of a number of the same length.
    m_resultMark = 0;
    m_operatorCount = 0;
}

QString Calculator::tapeText() const
{
    QString text;
    for (const TapeRun &run : m_tape)
        text += run.text;
    return text;
}

// Text of the same colour joins the last run, so a run ends where keyed text and result meet.
// Empty text is dropped: no run on the tape may be empty, because tapeEndsWithOperatorSign() reads
// the last character of the last run.
void Calculator::appendToTape(const QString &text, bool result)
{
    if (text.isEmpty())
        return;
    if (!m_tape.isEmpty() && m_tape.last().result == result)
        m_tape.last().text += text;
    else
        m_tape.append({text, result});
}

// May reach back over several runs. A run that becomes empty is removed, which keeps the rule that
// each run has text; a count beyond the whole tape just empties it.
void Calculator::chopTape(qsizetype count)
{
    while (count > 0 && !m_tape.isEmpty()) {
        QString &last = m_tape.last().text;
        const qsizetype taken = qMin(count, last.size());
        last.chop(taken);
        count -= taken;
        if (last.isEmpty())
            m_tape.removeLast();
    }
}

bool Calculator::tapeEndsWith(const QString &text) const
{
    return tapeText().endsWith(text);
}

bool Calculator::tapeEndsWithOperatorSign() const
{
    return !m_tape.isEmpty() && isOperatorSign(m_tape.last().text.back());
}

// Scans back from the end to the nearest operator: "1.5+2" gives false because the scan stops at
// the plus, "1+2.5" gives true.
bool Calculator::numberHasPoint() const
{
    for (qsizetype i = m_expression.size() - 1; i >= 0; --i) {
        const QChar c = m_expression.at(i);
        if (c == u'.')
            return true;
        if (c == u'+' || c == u'-' || c == u'*' || c == u'/')
            return false;
    }
    return false;
}

void Calculator::onDigitClicked(QChar digit)
{
    m_tapeScrolls = false;
    if (!m_acceptDigits)
        return;
    const QString tape = tapeText();
    // A lone zero after an operator gives way to the digit, on the tape and in the expression alike, so that
    // a backspace takes back the same character from both.
    if (tape.size() >= 2 && tape.endsWith(u'0') && isOperatorSign(tape.at(tape.size() - 2))) {
        // With "5＋0" on the tape and "5+0" in the expression, keying 7 leaves "5＋7" and "5+7".
        chopTape(1);
        if (m_expression.endsWith(u'0'))
            m_expression.chop(1);
    }
    // A zero at the very start is replaced too, so no number gets a leading zero. After a division
    // by zero the expression is "0" with an empty tape, hence the separate look at the tape before
    // chopping.
    if (m_expression == u'0') {
        m_expression.clear();
        if (tapeEndsWith(QStringLiteral("0")))
            chopTape(1);
    }
    m_expression += digit;
    appendToTape(QString(digit));
    m_inputFlag = true;
    m_tapeScrolls = true;
}

void Calculator::onPointClicked()
{
    m_tapeScrolls = false;
    // The flag is set by a point in the current number as well as by a standing result, so this
    // one test refuses both a second point and a point added to a result.
    if (m_resultShown)
        return;
    m_expression = m_expression.trimmed();
    if (m_expression.isEmpty()) {
        m_expression = QStringLiteral("0.");
        appendToTape(QStringLiteral("0."));
    } else if (m_expression == u'0') {
        m_expression = QStringLiteral("0.");
        // A keyed zero is already on the tape and needs just the point; the zero left by a
        // division by zero is not, and needs "0." in full.
        appendToTape(tapeEndsWith(QStringLiteral("0")) ? QStringLiteral(".") : QStringLiteral("0."));
    } else {
        m_expression += u'.';
        appendToTape(QStringLiteral("."));
    }
    m_resultShown = true;
    // A point right after an operator starts the number with its zero.
    const QString tape = tapeText();
    if (tape.size() >= 2 && tape.endsWith(u'.') && isOperatorSign(tape.at(tape.size() - 2))) {
        // After "5＋" the point has made "5＋." and "5+."; both now become "5＋0." and "5+0.", still
        // equal in length.
        chopTape(1);
        appendToTape(QStringLiteral("0."));
        m_expression.chop(1);
        m_expression += QStringLiteral("0.");
    }
    m_inputFlag = true;
}

void Calculator::onPlusClicked()
{
    onOperatorClicked(u'＋', u'+', false);
}

void Calculator::onMinusClicked()
{
    onOperatorClicked(u'－', u'-', false);
}

void Calculator::onMultiplyClicked()
{
    onOperatorClicked(u'×', u'*', true);
}

void Calculator::onDivideClicked()
{
    onOperatorClicked(u'÷', u'/', true);
}

// "＋" and "－" may start an expression as its sign; "×" and "÷" need something before them.
void Calculator::onOperatorClicked(QChar sign, QChar op, bool multiplicative)
{
    m_tapeScrolls = false;
    if (multiplicative && (m_expression.isEmpty() || m_expression == u'+' || m_expression == u'-'))
        return;
    if (tapeEndsWithOperatorSign()) {
        // The last operator keyed counts.
        chopTape(1);
        if (!m_expression.isEmpty())
            m_expression.chop(1);
    }
    appendToTape(QString(sign));
    m_expression += op;
    m_resultShown = false;
    m_acceptDigits = true;
    m_inputFlag = true;
}

void Calculator::onClearClicked()
{
    m_tapeScrolls = false;
    reset();
    // reset() has switched counting mode off, and the caption has to follow it.
    m_countModeCaption = QStringLiteral("无 笔");
}

void Calculator::onBackspaceClicked()
{
    m_tapeScrolls = false;
    // m_resultMark is the result's length plus 1, so with a result "15" it is 3: "15+4" can be
    // taken back to "15" and no further. A mark of 0 compares as -1 and never matches.
    if (!m_inputFlag || m_expression.size() == m_resultMark - 1 || m_expression.isEmpty())
        return;
    if (m_expression == u'0') {
        m_expression.clear();
        // The zero may be missing from the tape: after a division by zero, keying plus and then
        // backspace leaves "0" in the expression and nothing on the tape.
        if (tapeEndsWith(QStringLiteral("0")))
            chopTape(1);
        return;
    }
    // An operator sign, a point or a digit: one character of each.
    chopTape(1);
    m_expression.chop(1);
    // Whether a point may come depends on the number now being typed.
    m_resultShown = numberHasPoint();
}

void Calculator::onCountModeClicked()
{
    m_tapeScrolls = false;
    m_countMode = !m_countMode;
    m_countModeCaption = m_countMode ? QStringLiteral("笔 数") : QStringLiteral("无 笔");
}

void Calculator::onEqualsClicked(Prompter &prompter)
{
    m_tapeScrolls = false;
    if (m_expression.isEmpty()) {
        // With nothing to evaluate, the key just ends the line, and pressing it again adds no
        // further blank lines.
        if (!tapeEndsWith(lineEnd)) {
            appendToTape(lineEnd);
            m_divisionError = false;
        }
        m_acceptDigits = true;
        m_resultShown = false;
        m_inputFlag = false;
        m_resultMark = 0;
        return;
    }
    // An operator with no number after it is dropped from both texts, so "5＋" is evaluated as "5".
    // After a result "15", keying plus and then equals comes back to "15" and ends the line below.
    if (tapeEndsWithOperatorSign()) {
        chopTape(1);
        m_expression.chop(1);
    }
    // Must be counted before the evaluation, which replaces the expression with its result.
    if (m_countMode)
        m_operatorCount = countExpressionOperators(m_expression);
    m_tapeScrolls = true;
    if (!m_expression.isEmpty() && m_expression.size() == m_resultMark - 1) {
        // The standing result again: the line ends.
        m_expression.clear();
        appendToTape(lineEnd);
        m_resultShown = false;
        m_resultMark = 0;
        m_acceptDigits = true;
        m_inputFlag = false;
        return;
    }
    const ExpressionResult result = evaluateExpression(m_expression);
    if (result.divisionByZero) {
        prompter.message(QStringLiteral("除数为0错误！"), MessageFlag::IconStop, QStringLiteral("提示"));
        m_divisionError = true;
    }
    m_expression = result.text;
    appendToTape(lineEnd);
    if (m_countMode) {
        // There is one more item than operators: a count of 2 prints as 3 笔. The line ends at once
        // and the expression is emptied, so the next digit starts a new sum instead of waiting for
        // an operator.
        appendToTape(u'=' + result.text + QStringLiteral(" -- ") + QString::number(m_operatorCount + 1)
                + QStringLiteral(" 笔") + lineEnd,
            true);
        m_expression.clear();
        m_resultMark = 0;
        m_resultShown = false;
        m_acceptDigits = true;
    } else {
        // No line end here: the result stays in the expression, and an operator keyed next
        // continues on the same line, as in "=15＋4" with "15+4" to evaluate.
        appendToTape(u'=' + result.text, true);
        m_resultShown = true;
        m_acceptDigits = false;
        m_resultMark = int(result.text.size()) + 1;
    }
    m_inputFlag = false;
    // Has to come last, since it undoes the result line and the flags set just above.
    if (m_divisionError) {
        // The tape starts again from a zero that it does not show.
        m_expression = QStringLiteral("0");
        m_tape.clear();
        m_resultMark = 0;
        m_resultShown = false;
        m_acceptDigits = true;
        m_divisionError = false;
    }
}

} // namespace tolvane

#pragma once

#include <QList>
#include <QString>

namespace tolvane {

class Prompter;

// The desk calculator's keys and its paper tape. The tape shows what was keyed with full-width operator
// signs and each result in a line of its own; the expression holds the same input for the evaluator. After
// "等   于" the result stands: digits wait for an operator, which goes on from the result, or for a second
// "等   于", which ends the line. In counting mode each result also says how many items were summed.
class Calculator
{
public:
    // A piece of the tape: keyed text, or a result (shown in red).
    struct TapeRun
    {
        QString text;
        bool result = false;
        bool operator==(const TapeRun &) const = default;
    };

    Calculator();

    void onDigitClicked(QChar digit);
    void onPointClicked();
    void onPlusClicked();
    void onMinusClicked();
    void onMultiplyClicked();
    void onDivideClicked();
    void onClearClicked();
    void onBackspaceClicked();
    void onCountModeClicked();
    // A division by zero is told through the prompter.
    void onEqualsClicked(Prompter &prompter);

    const QString &expression() const { return m_expression; }
    const QList<TapeRun> &tape() const { return m_tape; }
    QString tapeText() const;
    bool countMode() const { return m_countMode; }
    // The caption of the counting mode's key.
    const QString &countModeCaption() const { return m_countModeCaption; }
    // The last key asks for the end of the tape to be in view.
    bool tapeScrolls() const { return m_tapeScrolls; }

private:
    void reset();
    void onOperatorClicked(QChar sign, QChar op, bool multiplicative);
    void appendToTape(const QString &text, bool result = false);
    void chopTape(qsizetype count);
    bool tapeEndsWith(const QString &text) const;
    bool tapeEndsWithOperatorSign() const;
    // The number being typed, the text after the expression's last operator, has a point.
    bool numberHasPoint() const;

    QString m_expression;
    QList<TapeRun> m_tape;
    QString m_countModeCaption;
    bool m_resultShown = false; // no point may be added: the number has one, or a result stands
    bool m_acceptDigits = true; // false while a result stands
    bool m_inputFlag = true; // something was keyed since the last "等   于": backspace may act
    int m_resultMark = 0; // length of the standing result + 1, else 0
    bool m_divisionError = false;
    bool m_countMode = false;
    int m_operatorCount = 0;
    bool m_tapeScrolls = false;
};

} // namespace tolvane

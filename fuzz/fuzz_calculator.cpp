// The calculator: its evaluator fed any text, and its keys pressed in any order.
#include "FuzzSupport.h"
#include "ScriptedPrompter.h"
#include "closing/Calculator.h"
#include "closing/ExpressionEvaluator.h"

namespace {

// The first byte chooses: even, the rest is an expression for the evaluator; odd, each further byte is a key.
void pressKeys(const QByteArray &keys)
{
    tolvane::test::ScriptedPrompter prompter;
    tolvane::Calculator calculator;
    for (const char key : keys) {
        switch (key) {
        case '+':
            calculator.onPlusClicked();
            break;
        case '-':
            calculator.onMinusClicked();
            break;
        case '*':
            calculator.onMultiplyClicked();
            break;
        case '/':
            calculator.onDivideClicked();
            break;
        case '.':
            calculator.onPointClicked();
            break;
        case '=':
            calculator.onEqualsClicked(prompter);
            break;
        case 'C':
            calculator.onClearClicked();
            break;
        case 'B':
            calculator.onBackspaceClicked();
            break;
        case 'M':
            calculator.onCountModeClicked();
            break;
        default:
            if (key >= '0' && key <= '9')
                calculator.onDigitClicked(QLatin1Char(key));
        }
    }
    (void)calculator.tapeText();
    (void)tolvane::evaluateExpression(calculator.expression());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::startProcess();
    if (size == 0)
        return 0;
    const QByteArray rest = tolvane::fuzz::bytesOf(data + 1, size - 1);
    if (data[0] & 1) {
        pressKeys(rest);
        return 0;
    }
    const QString expression = QString::fromUtf8(rest);
    (void)tolvane::evaluateExpression(expression);
    (void)tolvane::countExpressionOperators(expression);
    return 0;
}

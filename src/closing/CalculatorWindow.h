#pragma once

#include "closing/Calculator.h"
#include "platform/Prompter.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tolvane {

class AppState;

// "Tolvane计算器": the desk calculator with its paper tape, open beside the journal without holding it up.
// Its keys are also on the keyboard: digits, the point, + - * /, Enter for "等   于", Backspace for
// "退  位", Esc for "清  零". It touches no data of the program.
class CalculatorWindow : public QWidget
{
    Q_OBJECT
public:
    CalculatorWindow(AppState &state, QWidget *parent = nullptr);

    // The calculator beside the window: the open one comes to the front, else a new one opens.
    static CalculatorWindow *openBeside(AppState &state, QWidget *window);

    const Calculator &calculator() const { return m_calculator; }

private:
    void buildForm();
    // A key runs its handler of the calculator, then the window shows the calculator's new state.
    QPushButton *addKey(const char *name, const QString &caption, std::function<void(Calculator &)> handler);
    void addShortcut(const QKeySequence &keys, QPushButton *key);
    // The tape, the expression and the counting key as the calculator holds them.
    void render();

    WindowPrompter m_prompter; // the window's messages are over it
    Calculator m_calculator;
    QTextEdit *m_tape = nullptr;
    QLineEdit *m_expressionBox = nullptr;
    QPushButton *m_countModeButton = nullptr;
};

} // namespace tolvane

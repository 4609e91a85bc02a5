/*
 * Shows a Calculator and passes it the user's keys. Each key is a push button whose click runs a
 * handler on m_calculator and then render(); the keyboard shortcuts click the same buttons, so
 * mouse and keyboard take one path. render() rebuilds the tape from the calculator's runs each
 * time, so what is shown cannot drift from what the calculator holds.
 */
#include "closing/CalculatorWindow.h"

#include "app/AppState.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QTextCharFormat tapeFormat(bool result)
{
    QTextCharFormat format;
    // The families are tried in order: the second serves where the first is not installed.
    format.setFontFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC")});
    format.setFontPointSize(14);
    format.setFontWeight(QFont::Bold);
    if (result)
        format.setForeground(QColor(255, 0, 0));
    return format;
}

} // namespace

CalculatorWindow::CalculatorWindow(AppState &state, QWidget *parent)
    : QWidget(parent, Qt::Window), m_prompter(state.prompter(), this)
{
    setAttribute(Qt::WA_DeleteOnClose); // every opening starts afresh
    setWindowTitle(QStringLiteral("Tolvane计算器"));
    buildForm();
    // The counting key is built without a caption; this first render() gives it the calculator's.
    render();
}

// Looks for a calculator among the window's direct children, so each window has at most one of its
// own. No pointer is kept between calls, as it would dangle once closing has deleted the
// calculator. The window must not be null.
CalculatorWindow *CalculatorWindow::openBeside(AppState &state, QWidget *window)
{
    auto *calculator = window->findChild<CalculatorWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!calculator)
        calculator = new CalculatorWindow(state, window);
    // Clearing just this bit brings a minimized calculator back and leaves a maximized one
    // maximized.
    calculator->setWindowState(calculator->windowState() & ~Qt::WindowMinimized);
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
    return calculator;
}

void CalculatorWindow::buildForm()
{
    m_tape = new QTextEdit(this);
    m_tape->setObjectName(QStringLiteral("超级编辑框1"));
    m_tape->setAccessibleName(QStringLiteral("计算纸带"));
    m_tape->setReadOnly(true);
    m_tape->setFocusPolicy(Qt::NoFocus); // the keys go to the calculator
    m_tape->setMinimumSize(260, 220);
    // The evaluator's form of the input; the tape shows it to the user.
    m_expressionBox = new QLineEdit(this);
    m_expressionBox->setObjectName(QStringLiteral("编辑框1"));
    m_expressionBox->setReadOnly(true);
    m_expressionBox->hide();

    auto *keys = new QGridLayout;
    const auto place = [keys](QPushButton *key, int row, int column, int columns = 1) {
        keys->addWidget(key, row, column, 1, columns);
    };
    QPushButton *clear = addKey("按钮17", QStringLiteral("清  零"), &Calculator::onClearClicked);
    QPushButton *backspace = addKey("按钮19", QStringLiteral("退  位"), &Calculator::onBackspaceClicked);
    m_countModeButton = addKey("个数按钮", QString(), &Calculator::onCountModeClicked);
    QPushButton *divide = addKey("按钮16", QStringLiteral("÷"), &Calculator::onDivideClicked);
    QPushButton *multiply = addKey("按钮15", QStringLiteral("x"), &Calculator::onMultiplyClicked);
    QPushButton *minus = addKey("按钮14", QStringLiteral("－"), &Calculator::onMinusClicked);
    QPushButton *plus = addKey("按钮13", QStringLiteral("＋"), &Calculator::onPlusClicked);
    QPushButton *point = addKey("按钮11", QStringLiteral("·"), &Calculator::onPointClicked);
    QPushButton *equals = addKey("按钮18", QStringLiteral("等   于"),
        [this](Calculator &calculator) { calculator.onEqualsClicked(m_prompter); });
    QList<QPushButton *> digits;
    // Ten keys for the digits 1 to 9 and then 0: for n = 10 the remainder is 0, so the zero key is
    // the last in the list, at index 9.
    for (int n = 1; n <= 10; ++n) {
        const QString name = QStringLiteral("按钮") + QString::number(n);
        const QChar digit = QString::number(n % 10).front();
        // The temporary UTF-8 bytes last until the end of this statement, which is enough because
        // addKey() turns the name into a QString of its own.
        digits << addKey(name.toUtf8().constData(), QString(digit),
            [digit](Calculator &calculator) { calculator.onDigitClicked(digit); });
    }
    place(clear, 0, 0);
    place(backspace, 0, 1);
    place(m_countModeButton, 0, 2);
    place(divide, 0, 3);
    // Keypad order, with 7 8 9 on top: 1 goes to row 3, column 0; 5 to row 2, column 1; 9 to row
    // 1, column 2.
    for (int n = 1; n <= 9; ++n)
        place(digits.at(n - 1), 3 - (n - 1) / 3, (n - 1) % 3);
    place(multiply, 1, 3);
    place(minus, 2, 3);
    place(plus, 3, 3);
    place(digits.at(9), 4, 0);
    place(point, 4, 1);
    place(equals, 4, 2, 2);

    // A digit key's caption is also its shortcut, so changing the caption would change the
    // keyboard key.
    for (QPushButton *digit : std::as_const(digits))
        addShortcut(QKeySequence(digit->text()), digit);
    addShortcut(QKeySequence(Qt::Key_Period), point);
    addShortcut(QKeySequence(Qt::Key_Plus), plus);
    addShortcut(QKeySequence(Qt::Key_Minus), minus);
    addShortcut(QKeySequence(Qt::Key_Asterisk), multiply);
    addShortcut(QKeySequence(Qt::Key_Slash), divide);
    // Qt tells the main Return key from the keypad's Enter, so both are bound.
    addShortcut(QKeySequence(Qt::Key_Return), equals);
    addShortcut(QKeySequence(Qt::Key_Enter), equals);
    addShortcut(QKeySequence(Qt::Key_Backspace), backspace);
    addShortcut(QKeySequence(Qt::Key_Escape), clear);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tape, 1);
    layout->addWidget(m_expressionBox);
    layout->addLayout(keys);
}

QPushButton *CalculatorWindow::addKey(
    const char *name, const QString &caption, std::function<void(Calculator &)> handler)
{
    auto *key = new QPushButton(caption, this);
    key->setObjectName(QString::fromUtf8(name));
    key->setMinimumSize(56, 36);
    // The lambda owns the handler for as long as the connection lasts. render() also runs when the
    // calculator ignored the key.
    connect(key, &QPushButton::clicked, this, [this, handler = std::move(handler)] {
        handler(m_calculator);
        render();
    });
    return key;
}

void CalculatorWindow::addShortcut(const QKeySequence &keys, QPushButton *key)
{
    auto *shortcut = new QShortcut(keys, this);
    // Going through click() instead of calling the calculator directly makes the shortcut run the
    // key's handler and the render() after it.
    connect(shortcut, &QShortcut::activated, key, &QPushButton::click);
}

void CalculatorWindow::render()
{
    QScrollBar *scroll = m_tape->verticalScrollBar();
    // Read before clear(), which empties the document and loses the scroll position.
    const int place = scroll->value();
    m_tape->clear();
    QTextCursor cursor(m_tape->document());
    for (const Calculator::TapeRun &run : m_calculator.tape())
        cursor.insertText(run.text, tapeFormat(run.result));
    m_tape->setCurrentCharFormat(tapeFormat(false));
    // The cursor stands behind the last inserted run, so making it visible shows the end of the
    // tape. Otherwise the old position is put back, and a user who has scrolled up stays there.
    if (m_calculator.tapeScrolls()) {
        m_tape->setTextCursor(cursor);
        m_tape->ensureCursorVisible();
    } else {
        scroll->setValue(place);
    }
    m_expressionBox->setText(m_calculator.expression());
    m_countModeButton->setText(m_calculator.countModeCaption());
}

} // namespace tolvane

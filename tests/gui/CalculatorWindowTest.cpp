/*
 * Drives the calculator window the way a cashier would, from the journal's button to the text on
 * the tape. Fixture opens the journal, clicks the button and then looks for the calculator among
 * the journal's child windows, so these tests depend on it being a child there. Input goes in as
 * key presses or button clicks, and the outcome is read from the tape, the result box, the
 * counting key's caption and the recorded messages. Each test builds its own Fixture, so no sum
 * carries over from one to the next.
 */
#include "closing/CalculatorWindow.h"
#include "JournalWindowFixture.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The journal and the calculator opened from its button.
class Fixture : public JournalWindowFixture
{
public:
    // Returns null when the click left no calculator under the journal, so callers check the
    // pointer before using it. If activation takes too long, a warning is logged and the
    // calculator is returned all the same.
    CalculatorWindow *openCalculator()
    {
        openActive();
        control<QToolButton>("超级按钮1")->click();
        CalculatorWindow *calculator = calculators().value(0);
        if (!calculator)
            return nullptr;
        // For the keys of the keyboard: the window the cashier types into.
        calculator->windowHandle()->requestActivate();
        if (!QTest::qWaitFor([calculator] { return QApplication::activeWindow() == calculator; }))
            qWarning("the calculator did not become active");
        return calculator;
    }
    QList<CalculatorWindow *> calculators() const { return window->findChildren<CalculatorWindow *>(); }
};

QString tapeText(QWidget *calculator)
{
    return findControl<QTextEdit>(calculator, QStringLiteral("超级编辑框1"))->toPlainText();
}

// The colour of the tape's text at the start of a line.
QColor lineColour(QWidget *calculator, int line)
{
    const QTextBlock block
        = findControl<QTextEdit>(calculator, QStringLiteral("超级编辑框1"))->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    // charFormat() describes the character before the cursor, so the cursor first steps over the
    // character whose colour is wanted.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().foreground().color();
}

} // namespace

class CalculatorWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void theButtonOpensOneCalculatorBesideTheJournal()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        QVERIFY(calculator->isVisible());
        QVERIFY(!calculator->isModal());
        QCOMPARE(calculator->windowTitle(), QStringLiteral("Tolvane计算器"));
        // Minimised first, so that the second click has to bring back the existing window instead
        // of opening another.
        calculator->showMinimized();
        f.control<QToolButton>("超级按钮1")->click();
        QCOMPARE(f.calculators().size(), 1);
        QVERIFY(!calculator->isMinimized());
        QVERIFY(f.run.prompter.shown.isEmpty());
    }

    void keysOfTheKeyboard()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        // The leading zero of 05 does not reach the tape, which reads 12＋5.
        QTest::keyClicks(calculator, QStringLiteral("12+05"));
        QTest::keyClick(calculator, Qt::Key_Return);
        QCOMPARE(tapeText(calculator), QStringLiteral("12＋5\n=17"));
        QCOMPARE(findControl<QLineEdit>(calculator, QStringLiteral("编辑框1"))->text(), QStringLiteral("17"));
        // The result 17 becomes the first operand of the next sum. Backspace takes back the minus
        // sign, so the division follows the 3 and 17×3÷2.5 gives 20.4.
        QTest::keyClicks(calculator, QStringLiteral("*3-"));
        QTest::keyClick(calculator, Qt::Key_Backspace);
        QTest::keyClicks(calculator, QStringLiteral("/2.5"));
        QTest::keyClick(calculator, Qt::Key_Enter);
        QCOMPARE(tapeText(calculator), QStringLiteral("12＋5\n=17×3÷2.5\n=20.4"));
        QTest::keyClick(calculator, Qt::Key_Escape);
        QCOMPARE(tapeText(calculator), QString());
        QVERIFY(calculator->isVisible()); // Esc clears, it does not close
    }

    void resultsAreRed()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        // The four keys enter 2, ＋, 3 and =, as the tape shows below.
        for (const char *key : {"按钮2", "按钮13", "按钮3", "按钮18"})
            findControl<QPushButton>(calculator, QString::fromUtf8(key))->click();
        QCOMPARE(tapeText(calculator), QStringLiteral("2＋3\n=5"));
        QCOMPARE(lineColour(calculator, 1), QColor(255, 0, 0));
        QVERIFY(lineColour(calculator, 0) != QColor(255, 0, 0));
    }

    void countingKeyShowsTheMode()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        auto *count = findControl<QPushButton>(calculator, QStringLiteral("个数按钮"));
        count->click();
        QCOMPARE(count->text(), QStringLiteral("笔 数"));
        for (const char *key : {"按钮1", "按钮13", "按钮2", "按钮18"})
            findControl<QPushButton>(calculator, QString::fromUtf8(key))->click();
        // In counting mode the result also tells how many numbers were added, here 2, and ends
        // with a line break.
        QCOMPARE(tapeText(calculator), QStringLiteral("1＋2\n=3 -- 2 笔\n"));
        findControl<QPushButton>(calculator, QStringLiteral("按钮17"))->click();
        QCOMPARE(count->text(), QStringLiteral("无 笔"));
    }

    void divisionByZeroIsToldOverTheCalculator()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        QTest::keyClicks(calculator, QStringLiteral("8/0"));
        QTest::keyClick(calculator, Qt::Key_Return);
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("除数为0错误！")});
        // The message must belong to the calculator, not to the journal behind it.
        QCOMPARE(f.run.prompter.shown.first().window, calculator);
        QCOMPARE(tapeText(calculator), QString());
    }

    void reopeningStartsAfresh()
    {
        Fixture f;
        CalculatorWindow *calculator = f.openCalculator();
        QVERIFY(calculator);
        QTest::keyClicks(calculator, QStringLiteral("5"));
        calculator->close();
        // A window deleted on close goes through deleteLater(), so the pending deletion is carried
        // out here. Otherwise the old calculator could still be found as a child and be returned
        // by the second openCalculator().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.calculators().isEmpty());
        calculator = f.openCalculator();
        QVERIFY(calculator);
        QCOMPARE(tapeText(calculator), QString());
    }
};

TOLVANE_TEST(CalculatorWindowTest)
#include "CalculatorWindowTest.moc"

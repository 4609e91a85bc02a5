/*
 * Presses sequences of keys on a Calculator and checks the two records it keeps of them: the tape
 * shown to the user and the expression handed to the evaluator. press turns captions into clicks,
 * tapeOf makes the tape readable in one line, and keysApart tests that both records still describe
 * the same input. A table covers the known cases one by one, then all sequences of three keys and
 * long random ones look for any that drive the two apart.
 */
#include "closing/Calculator.h"
#include "ScriptedPrompter.h"
#include "TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Keys by their captions, blank-separated: digits, "·", "＋", "－", "×", "÷", "=", "清零", "退位", "笔数".
void press(Calculator &calculator, const QString &keys, Prompter &prompter)
{
    // The operators are full-width signs, so an ASCII \"+\" or \"-\" matches none of them and ends
    // in the QFAIL below. That leaves press with the remaining keys not pressed.
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (key.size() == 1 && key.front().isDigit())
            calculator.onDigitClicked(key.front());
        else if (key == u"·")
            calculator.onPointClicked();
        else if (key == u"＋")
            calculator.onPlusClicked();
        else if (key == u"－")
            calculator.onMinusClicked();
        else if (key == u"×")
            calculator.onMultiplyClicked();
        else if (key == u"÷")
            calculator.onDivideClicked();
        else if (key == u"=")
            calculator.onEqualsClicked(prompter);
        else if (key == u"清零")
            calculator.onClearClicked();
        else if (key == u"退位")
            calculator.onBackspaceClicked();
        else if (key == u"笔数")
            calculator.onCountModeClicked();
        else
            QFAIL(qPrintable(QStringLiteral("no key %1").arg(key)));
    }
}

// The tape with each result in braces (the red lines) and each line break as "|".
QString tapeOf(const Calculator &calculator)
{
    QString text;
    // Breaks are replaced after the runs are joined, so a break that belongs to a result stays
    // within its braces, as in \"{=60 -- 3 笔|}\".
    for (const Calculator::TapeRun &run : calculator.tape())
        text += run.result ? u'{' + run.text + u'}' : run.text;
    return text.replace(u'\n', u'|');
}

const QStringList allKeys {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("·"),
    QStringLiteral("＋"), QStringLiteral("－"), QStringLiteral("×"), QStringLiteral("÷"), QStringLiteral("="),
    QStringLiteral("退位"), QStringLiteral("清零"), QStringLiteral("笔数")};

// What the keys make must stay one input: the tape's last line, the result it starts from included, in the
// evaluator's signs is the expression (after a division by zero the expression has a zero the tape does not
// show), and no key sequence makes an expression the evaluator calls written wrong.
QString keysApart(const QString &keys)
{
    // A new calculator each time, so the outcome depends on the keys alone.
    ScriptedPrompter prompter;
    Calculator calculator;
    press(calculator, keys, prompter);
    const QString tape = calculator.tapeText();
    // Without a break lastIndexOf gives -1, and mid(0) takes the whole tape.
    QString line = tape.mid(tape.lastIndexOf(u'\n') + 1);
    // A line that goes on from a result begins with its equals sign, which the expression lacks:
    // after \"2 = ＋ 3\" the line is \"=2＋3\" and the expression \"2+3\".
    if (line.startsWith(u'='))
        line.remove(0, 1);
    line.replace(u'＋', u'+').replace(u'－', u'-').replace(u'×', u'*').replace(u'÷', u'/');
    const QString expression = calculator.expression();
    // The second form is the one after a division by zero: \"8 ÷ 0 =\" leaves an empty tape and
    // the expression \"0\", which equals \"0\" put before the empty line.
    if (expression != line && expression != u'0' + line)
        return QStringLiteral("tape line \"%1\", expression \"%2\"").arg(line, expression);
    if (tape.contains(QStringLiteral("书写错误")))
        return QStringLiteral("a writing error");
    // An empty text means that the two agree; the callers test for that.
    return {};
}

} // namespace

class CalculatorTest : public QObject
{
    Q_OBJECT
private slots:
    void keySequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("expression");
        // The 5 replaces the zero keyed before it, so the sum reads 12＋5 and not 12＋05.
        QTest::newRow("a sum, the lone zero gives way") << "1 2 ＋ 0 5 ="
                                                        << "12＋5|{=17}"
                                                        << "17";
        // In counting mode the result also tells how many numbers were added, here 3. It closes
        // its line by itself and leaves the expression empty, so the next digit starts afresh.
        QTest::newRow("counting mode") << "笔数 1 0 ＋ 2 0 ＋ 3 0 ="
                                       << "10＋20＋30|{=60 -- 3 笔|}"
                                       << "";
        QTest::newRow("counting mode, the next digit starts a new sum") << "笔数 1 ＋ 2 = 4"
                                                                        << "1＋2|{=3 -- 2 笔|}4"
                                                                        << "4";
        // The － takes the place of the × keyed just before, giving 5－3 and not a product with -3.
        QTest::newRow("the last operator keyed counts") << "5 × － 3 ="
                                                        << "5－3|{=2}"
                                                        << "2";
        QTest::newRow("product on an empty expression does nothing") << "× ÷"
                                                                     << ""
                                                                     << "";
        // The key puts a full-width sign on the tape, while the result and the expression use the
        // ASCII minus.
        QTest::newRow("leading minus") << "－ 5 ="
                                       << "－5|{=-5}"
                                       << "-5";
        QTest::newRow("product after a lone sign does nothing") << "－ ×"
                                                                << "－"
                                                                << "-";
        QTest::newRow("a first zero gives way") << "0 5"
                                                << "5"
                                                << "5";
        // The zero stays because an operator follows it; it gives way only to a digit typed right
        // after it.
        QTest::newRow("zero times five") << "0 × 5 ="
                                         << "0×5|{=0}"
                                         << "0";
        // The second equals ends the line, so the 0 stands alone on a new one. Taking it back
        // leaves the line empty and the earlier result in place.
        QTest::newRow("backspace on a lone zero") << "1 = = 0 退位"
                                                  << "1|{=1}|"
                                                  << "";
        QTest::newRow("division by zero clears the tape") << "8 ÷ 0 ="
                                                          << ""
                                                          << "0";
        // The zero left in the expression is not on the tape. It gives way to the 5 like a typed
        // zero, which brings the two together again.
        QTest::newRow("after a division by zero the digit replaces the zero") << "8 ÷ 0 = 5"
                                                                              << "5"
                                                                              << "5";
        QTest::newRow("a second point is refused") << "1 · ·"
                                                   << "1."
                                                   << "1.";
        // A point with no digit before it gets a zero of its own, so the number is complete.
        QTest::newRow("a point after an operator") << "1 ＋ ·"
                                                   << "1＋0."
                                                   << "1+0.";
        QTest::newRow("a first point") << "· 5"
                                       << "0.5"
                                       << "0.5";
        QTest::newRow("a trailing operator is dropped") << "3 ＋ ="
                                                        << "3|{=3}"
                                                        << "3";
        // Digits and points are ignored while a result stands, or they would run on into it and
        // turn 2 into 25.
        QTest::newRow("a result waits for an operator") << "2 = 5 ·"
                                                        << "2|{=2}"
                                                        << "2";
        QTest::newRow("an operator goes on from the result") << "2 = ＋ 3 ="
                                                             << "2|{=2}＋3|{=5}"
                                                             << "5";
        // The first equals leaves the result to go on from, the second gives it up: the line ends
        // and the 4 starts a new expression.
        QTest::newRow("a second equals ends the line") << "2 = = 4"
                                                       << "2|{=2}|4"
                                                       << "4";
        // The first backspace does nothing to the result. The second takes back the ＋, after which
        // the result stands last again and the third does nothing either.
        QTest::newRow("backspace leaves the result") << "1 2 = 退位 ＋ 退位 退位"
                                                     << "12|{=12}"
                                                     << "12";
        // In binary floating point 0.1 + 0.2 comes out as 0.30000000000000004, so the plain 0.3
        // calls for decimal arithmetic or rounding.
        QTest::newRow("exact decimals") << "0 · 1 ＋ 0 · 2 ="
                                        << "0.1＋0.2|{=0.3}"
                                        << "0.3";
        // The first equals breaks the line, and the second finds it empty already and adds no
        // further break.
        QTest::newRow("equals on nothing ends the line once") << "= ="
                                                              << "|"
                                                              << "";
        QTest::newRow("clearing") << "5 ＋ 清零 3"
                                  << "3"
                                  << "3";
        // The standing result's mark goes with the clearing: the first backspace after it works.
        QTest::newRow("clearing forgets the result") << "1 2 = 清零 3 4 退位"
                                                     << "3"
                                                     << "3";
        // The point of "1.5" is known again once the "＋" after it is taken back.
        QTest::newRow("backspace over an operator keeps the point") << "1 · 5 ＋ 退位 · 2 ="
                                                                    << "1.52|{=1.52}"
                                                                    << "1.52";
        QTest::newRow("backspace over a point allows one again") << "1 · 退位 · 5"
                                                                 << "1.5"
                                                                 << "1.5";
        // The lone zero that a digit replaced leaves the expression too, so both go back alike.
        QTest::newRow("backspace after a replaced zero") << "1 ＋ 0 5 退位 退位 2 ="
                                                         << "12|{=12}"
                                                         << "12";
    }
    void keySequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, tape);
        QFETCH(QString, expression);
        ScriptedPrompter prompter;
        Calculator calculator;
        press(calculator, keys, prompter);
        QCOMPARE(tapeOf(calculator), tape);
        QCOMPARE(calculator.expression(), expression);
    }

    void divisionByZeroIsTold()
    {
        ScriptedPrompter prompter;
        Calculator calculator;
        // The table checks what these keys leave on the tape; here it is the message, which must
        // come exactly once.
        press(calculator, QStringLiteral("8 ÷ 0 ="), prompter);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.first().text, QStringLiteral("除数为0错误！"));
        QCOMPARE(prompter.shown.first().flags, 16);
        QCOMPARE(prompter.shown.first().caption, QStringLiteral("提示"));
    }

    // Every sequence of three keys, and long random runs of them.
    void anyKeysKeepTapeAndExpressionTogether()
    {
        // Twelve keys give 12 × 12 × 12 = 1728 sequences. Failures carry the keys as text, ready
        // to be passed to press again.
        for (const QString &a : allKeys)
            for (const QString &b : allKeys)
                for (const QString &c : allKeys) {
                    const QString keys = QStringList {a, b, c}.join(u' ');
                    QVERIFY2(keysApart(keys).isEmpty(), qPrintable(keys + QStringLiteral(": ") + keysApart(keys)));
                }
        // The fixed seed makes the 500 sequences the same in every run, so a failure can be
        // repeated. bounded leaves out its upper limit, which keeps the index within allKeys.
        QRandomGenerator random(21);
        for (int run = 0; run < 500; ++run) {
            QStringList keys;
            for (int n = 0; n < 40; ++n)
                keys << allKeys.at(random.bounded(int(allKeys.size())));
            const QString sequence = keys.join(u' ');
            QVERIFY2(keysApart(sequence).isEmpty(), qPrintable(sequence + QStringLiteral(": ") + keysApart(sequence)));
        }
    }

    void countModeCaptions()
    {
        ScriptedPrompter prompter;
        Calculator calculator;
        QCOMPARE(calculator.countModeCaption(), QStringLiteral("无\u3000笔"));
        press(calculator, QStringLiteral("笔数"), prompter);
        QVERIFY(calculator.countMode());
        QCOMPARE(calculator.countModeCaption(), QStringLiteral("笔 数"));
        // Clearing also switches the counting mode off, so a sum after it is no longer counted
        // unless the key is pressed again.
        press(calculator, QStringLiteral("清零"), prompter);
        QVERIFY(!calculator.countMode());
        QCOMPARE(calculator.countModeCaption(), QStringLiteral("无 笔"));
    }
};

TOLVANE_TEST(CalculatorTest)
#include "CalculatorTest.moc"

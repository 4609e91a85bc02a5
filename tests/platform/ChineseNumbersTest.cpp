/*
 * Checks how an amount in cents is written out in Chinese capital numerals, as a table of amounts
 * and expected texts run through capitalAmountText.
 */
#include "platform/ChineseNumbers.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class ChineseNumbersTest : public QObject
{
    Q_OBJECT
private slots:
    void capitalAmount_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("capital");
        // Takes the expected text as a plain literal and decodes it as UTF-8, so the source must
        // be saved and compiled in that encoding.
        const auto row = [](const char *name, qint64 cents, const char *capital) {
            QTest::newRow(name) << cents << QString::fromUtf8(capital);
        };
        row("1680.32", 168032, "壹仟陆佰捌拾元叁角贰分");
        row("1000", 100000, "壹仟元整");
        row("1.05", 105, "壹元零伍分");
        row("0.32", 32, "叁角贰分");
        // Several zeros in a row are read as a single 零: 10005 has three, and one is written.
        row("10005", 1000500, "壹万零伍元整");
        row("100010000", 10001000000, "壹亿零壹万元整");
        row("1010", 101000, "壹仟零壹拾元整");
        row("100000", 10000000, "壹拾万元整");
        row("0", 0, "零元整");
        row("0.05", 5, "伍分");
        row("0.5", 50, "伍角");
        row("10", 1000, "壹拾元整");
        row("101", 10100, "壹佰零壹元整");
        row("10.50", 1050, "壹拾元伍角");
        row("1600.32", 160032, "壹仟陆佰元叁角贰分");
        row("100001", 10000100, "壹拾万零壹元整");
        // The group above 万 ends in zeros, and a 零 still joins it to the 壹仟 below.
        row("10001000", 1000100000, "壹仟万零壹仟元整");
        row("100001000", 10000100000, "壹亿零壹仟元整");
        row("110000000", 11000000000, "壹亿壹仟万元整");
        row("largest", 99999999999999, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        // One cent above the largest amount gives an empty text, and so does the same size below
        // zero.
        row("beyond the largest", 100000000000000, "");
        row("negative", -500, "负伍元整");
        row("negative beyond the largest", -100000000000000, "");
    }

    void capitalAmount()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, capital);
        QCOMPARE(capitalAmountText(cents), capital);
    }
};

TOLVANE_TEST(ChineseNumbersTest)
#include "ChineseNumbersTest.moc"

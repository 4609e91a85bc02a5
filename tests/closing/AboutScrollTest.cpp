/*
 * Feeds a text through scrollStep the given number of times, each call taking the last result, and
 * expects the first line to move to the end.
 */
#include "closing/AboutScroll.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class AboutScrollTest : public QObject
{
    Q_OBJECT
private slots:
    void steps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one step") << "L1\nL2\nL3\n" << 1 << "L2\nL3\nL1\n";
        QTest::newRow("two steps") << "L1\nL2\nL3\n" << 2 << "L3\nL1\nL2\n";
        QTest::newRow("back at the start") << "L1\nL2\nL3\n" << 3 << "L1\nL2\nL3\n";
        // The break moves with its line: taking \"L1\\n\" off the front leaves a blank line first.
        QTest::newRow("blank lines are lines") << "L1\n\nL2\n\n" << 1 << "\nL2\n\nL1\n";
        // Without a break there is no line to move.
        QTest::newRow("no line break") << "L1" << 1 << "L1";
        QTest::newRow("empty") << "" << 1 << "";
    }
    void steps()
    {
        QFETCH(QString, text);
        QFETCH(int, steps);
        QFETCH(QString, shown);
        for (int i = 0; i < steps; ++i)
            text = scrollStep(text);
        QCOMPARE(text, shown);
    }
};

TOLVANE_TEST(AboutScrollTest)
#include "AboutScrollTest.moc"

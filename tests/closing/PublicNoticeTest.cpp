/*
 * Checks the cells made for a public notice: opening plus income comes out as text with two
 * decimals, while the opening itself is shown as it was given.
 */
#include "closing/PublicNotice.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class PublicNoticeTest : public QObject
{
    Q_OBJECT
private slots:
    void sumsTheOpeningAndTheIncome_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("sum");
        QTest::newRow("two decimals, no separators") << u"1000"_qs << u"234.5"_qs << u"1234.50"_qs;
        QTest::newRow("a negative opening") << u"-10.25"_qs << u"10.00"_qs << u"-0.25"_qs;
        // The sum takes "abc" as 0 and gives 0.00, but cell {4, 2} must still show "abc".
        QTest::newRow("no number reads as 0") << u"abc"_qs << u"0"_qs << u"0.00"_qs;
    }
    void sumsTheOpeningAndTheIncome()
    {
        QFETCH(QString, opening);
        QFETCH(QString, income);
        QFETCH(QString, sum);
        PublicNoticeFigures figures;
        figures.openingCash = opening;
        figures.cashIn = income;
        // Bank gets the two amounts the other way round, so one expected sum, such as 1000 + 234.5
        // = 1234.50, serves both columns.
        figures.openingBank = income;
        figures.bankIn = opening;
        const QList<ReportCell> cells = publicNoticeCells(figures, {}, u"甲村"_qs, u"2021年3月1日-2021年3月31日"_qs);
        QVERIFY(cells.contains(ReportCell {6, 2, sum}));
        QVERIFY(cells.contains(ReportCell {6, 3, sum}));
        QVERIFY(cells.contains(ReportCell {4, 2, opening}));
        QVERIFY(cells.contains(ReportCell {2, 1, u"单 位：甲村\r\n\r\n期 间：2021年3月1日-2021年3月31日"_qs}));
        QVERIFY(cells.contains(ReportCell {11, 1, u"甲村提出意见。"_qs}));
        QVERIFY(cells.contains(ReportCell {7, 4, u"总计0笔。"_qs}));
    }
};

TOLVANE_TEST(PublicNoticeTest)
#include "PublicNoticeTest.moc"

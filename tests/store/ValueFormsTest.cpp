/*
 * Checks the text forms in which dates, closed period names, comma lists and booleans are stored.
 * Data rows run most conversions in both directions, so what is written must read back as the same
 * value. The date parser is strict and accepts one spelling per date, whereas the list parser
 * tolerates a missing final comma.
 */
#include "store/ValueForms.h"
#include "TestRegistry.h"
#include "store/DateText.h"

#include <QTest>

using namespace tolvane;

class ValueFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void dateTextsRoundTrip_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Month and day are written without padding, so September is "9" and not "09".
        QTest::newRow("single digits") << QDate(2017, 9, 1) << "2017年9月1日";
        QTest::newRow("march") << QDate(2021, 3, 1) << "2021年3月1日";
        QTest::newRow("two digits") << QDate(2021, 12, 31) << "2021年12月31日";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "2024年2月29日";
    }
    void dateTextsRoundTrip()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(toDateText(date), text);
        QCOMPARE(parseDateText(text), std::optional<QDate>(date));
    }

    void refusesOtherDateForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("dashes") << "2021-3-1";
        QTest::newRow("month 13") << "2021年13月1日";
        // With padded numbers accepted, one day could have several texts, and names built from
        // them would no longer match.
        QTest::newRow("leading zero month") << "2021年02月1日";
        QTest::newRow("leading zero day") << "2021年2月01日";
        // The form is right but the day does not exist: 2021 is no leap year, unlike 2024 in the
        // rows above.
        QTest::newRow("no leap day") << "2021年2月29日";
        QTest::newRow("day 0") << "2021年3月0日";
        QTest::newRow("blank") << " 2021年3月1日";
        QTest::newRow("trailing text") << "2021年3月1日x";
        QTest::newRow("no day mark") << "2021年3月1";
        QTest::newRow("five digit year") << "20211年3月1日";
        // These are digits in Unicode too, so a general digit test would let them through; the
        // ASCII digits alone are accepted.
        QTest::newRow("full-width digits") << "２０２１年3月1日";
        QTest::newRow("empty") << "";
    }
    void refusesOtherDateForms()
    {
        QFETCH(QString, text);
        QVERIFY(!parseDateText(text));
        // A text that is no date must not pass as the name of an open period either.
        QVERIFY(!isPeriodName(text));
    }

    void invalidDateHasNoText() { QCOMPARE(toDateText(QDate()), QString()); }

    void closedPeriodNames()
    {
        const QDate start(2021, 3, 1);
        const QDate end(2021, 3, 31);
        const QString name = closedPeriodName(start, end);
        QCOMPARE(name, QStringLiteral("2021年3月1日-2021年3月31日"));
        QCOMPARE(parseClosedPeriodName(name), std::optional<DateRange>(DateRange(start, end)));
        // Both forms count as period names: the start date alone and the closed range of two
        // dates.
        QVERIFY(isPeriodName(name));
        QVERIFY(isPeriodName(u"2021年3月1日"));
        // A one-day range is a range.
        QCOMPARE(
            parseClosedPeriodName(u"2021年3月1日-2021年3月1日"), std::optional<DateRange>(DateRange(start, start)));

        // The name must consist of exactly two strict dates joined by one hyphen. A missing end, a
        // third date, blanks around the hyphen or a padded month each make it fail; the text is
        // passed as the message because the loop has no row names.
        for (const QString &wrong : {QStringLiteral("2021年3月1日-"), QStringLiteral("2021年3月1日"),
                 QStringLiteral("2021年3月1日-2021年3月31日-2021年4月1日"),
                 QStringLiteral("2021年3月1日 - 2021年3月31日"), QStringLiteral("2021年3月1日-2021年03月31日")}) {
            QVERIFY2(!parseClosedPeriodName(wrong), qPrintable(wrong));
        }
    }

    void commaLists_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("written");
        // An empty text means no items, not one empty item.
        QTest::newRow("empty") << "" << QStringList() << "";
        QTest::newRow("single") << "x," << QStringList {u"x"_qs} << "x,";
        QTest::newRow("two") << "a,b," << QStringList {u"a"_qs, u"b"_qs} << "a,b,";
        // The final comma is optional when reading but is written back, so "a,b" becomes "a,b,".
        QTest::newRow("no trailing comma") << "a,b" << QStringList {u"a"_qs, u"b"_qs} << "a,b,";
        // The last comma closes the list, while a doubled one inside holds an empty item: "a,,b,"
        // has three items. Dropping it would shift later items in lists matched by position.
        QTest::newRow("empty item inside") << "a,,b," << QStringList {u"a"_qs, u""_qs, u"b"_qs} << "a,,b,";
        QTest::newRow("amounts") << "100.00,0.50," << QStringList {u"100.00"_qs, u"0.50"_qs} << "100.00,0.50,";
    }
    void commaLists()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        QFETCH(QString, written);
        QCOMPARE(splitCommaList(stored), items);
        QCOMPARE(joinCommaList(items), written);
        QCOMPARE(splitCommaList(written), items);
    }

    void listItems()
    {
        QVERIFY(isValidListItem(u"工商银行"));
        // A comma would split the item in two, and a line break would split the stored line.
        QVERIFY(!isValidListItem(u"a,b"));
        QVERIFY(!isValidListItem(u"a\nb"));
        QVERIFY(!isValidListItem(u"a\rb"));
    }

    void boolTexts()
    {
        QCOMPARE(toBoolText(true), QStringLiteral("真"));
        QCOMPARE(toBoolText(false), QStringLiteral("假"));
        QVERIFY(fromBoolText(u"真"));
        QVERIFY(!fromBoolText(u"假"));
        // Just the text 真 is true; an empty or foreign text such as "true" gives false.
        QVERIFY(!fromBoolText(u""));
        QVERIFY(!fromBoolText(u"true"));
    }
};

TOLVANE_TEST(ValueFormsTest)
#include "ValueFormsTest.moc"

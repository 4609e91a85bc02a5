/*
 * Exercises the settings kept in small text files: a period's typed values, a book's account lists
 * and the phrases per entry kind. Each slot works on a path in its own temporary folder, writes
 * through the setters, and checks both the stored text and the typed value read back. The typed
 * getters return an empty optional when the key is missing or its text does not parse, so callers
 * can tell that from a real zero or an empty list. Setters report failure through their result and
 * leave the earlier text in place.
 */
#include "TestRegistry.h"
#include "store/BookSettings.h"
#include "store/PeriodSettings.h"
#include "store/PhraseLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void periodSettingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString periodPath = dir.filePath(QStringLiteral("2021年3月1日"));
        QVERIFY(QDir().mkpath(periodPath));
        // ofPeriodPath takes the period's folder and adds the file name itself; the folder is made
        // beforehand so that the file has a place to be written.
        const PeriodSettings settings = PeriodSettings::ofPeriodPath(periodPath);
        QCOMPARE(settings.path(), periodPath + QStringLiteral("/peizhi.ini"));

        QVERIFY(settings.setMoney(PeriodSettings::openingCash, Money::parse(u"1234.5")));
        // The amount is less than half a cent, so it becomes zero; the stored text must then be
        // "0.00" without a minus sign, and it reads back equal to Money().
        QVERIFY(settings.setMoney(PeriodSettings::openingBank, Money::parse(u"-0.004")));
        QVERIFY(settings.setList(PeriodSettings::accountNames, {QStringLiteral("工行"), QStringLiteral("农行")}));
        QVERIFY(settings.setList(PeriodSettings::accountOpenings, {QStringLiteral("10.00"), QStringLiteral("0.50")}));
        QVERIFY(settings.setInteger(PeriodSettings::periodNumber, 3));
        QVERIFY(settings.setText(PeriodSettings::unitName, QStringLiteral("第一村委会")));
        QVERIFY(settings.setDate(PeriodSettings::startDate, QDate(2021, 3, 1)));
        QVERIFY(settings.setRange(PeriodSettings::closedRange, {QDate(2021, 3, 1), QDate(2021, 3, 31)}));
        QVERIFY(settings.setDate(PeriodSettings::closingEnd, QDate(2021, 3, 31)));

        // What the file holds, in the stored forms.
        QCOMPARE(settings.text(PeriodSettings::openingCash), std::optional<QString>(QStringLiteral("1234.50")));
        QCOMPARE(settings.text(PeriodSettings::openingBank), std::optional<QString>(QStringLiteral("0.00")));
        // A comma follows each item, the last one included, so two items give two commas.
        QCOMPARE(settings.text(PeriodSettings::accountNames), std::optional<QString>(QStringLiteral("工行,农行,")));
        QCOMPARE(settings.text(PeriodSettings::periodNumber), std::optional<QString>(QStringLiteral("3")));
        QCOMPARE(settings.text(PeriodSettings::startDate), std::optional<QString>(QStringLiteral("2021年3月1日")));
        QCOMPARE(settings.text(PeriodSettings::closedRange),
            std::optional<QString>(QStringLiteral("2021年3月1日-2021年3月31日")));

        // A fresh reader on the same file reads the typed values back.
        const PeriodSettings again(periodPath + QStringLiteral("/peizhi.ini"));
        QCOMPARE(again.money(PeriodSettings::openingCash), std::optional<Money>(Money::fromCents(123450)));
        QCOMPARE(again.money(PeriodSettings::openingBank), std::optional<Money>(Money()));
        QCOMPARE(again.list(PeriodSettings::accountOpenings),
            std::optional<QStringList>(QStringList {QStringLiteral("10.00"), QStringLiteral("0.50")}));
        QCOMPARE(again.integer(PeriodSettings::periodNumber), std::optional<int>(3));
        QCOMPARE(again.text(PeriodSettings::unitName), std::optional<QString>(QStringLiteral("第一村委会")));
        QCOMPARE(again.date(PeriodSettings::startDate), std::optional<QDate>(QDate(2021, 3, 1)));
        QCOMPARE(again.range(PeriodSettings::closedRange),
            std::optional<DateRange>(DateRange(QDate(2021, 3, 1), QDate(2021, 3, 31))));
        QCOMPARE(again.date(PeriodSettings::closingEnd), std::optional<QDate>(QDate(2021, 3, 31)));
    }

    void missingIsNotZero()
    {
        QTemporaryDir dir;
        const PeriodSettings noFile(dir.filePath(QStringLiteral("peizhi.ini")));
        // No file exists at this path yet, so both reads must report absence rather than an amount
        // of 0 or an empty list.
        QVERIFY(!noFile.money(PeriodSettings::openingCash));
        QVERIFY(!noFile.list(PeriodSettings::accountNames));

        // setText stores plain text without a typed form, which lets the getters meet texts that
        // the typed setters would not produce, such as "abc" for an amount. The first write also
        // creates the file.
        QVERIFY(noFile.setText(PeriodSettings::openingCash, QStringLiteral("0")));
        QVERIFY(noFile.setText(PeriodSettings::openingBank, QStringLiteral("abc")));
        QVERIFY(noFile.setText(PeriodSettings::accountNames, QString()));
        QVERIFY(noFile.setText(PeriodSettings::startDate, QStringLiteral("2021-3-1")));
        QCOMPARE(noFile.money(PeriodSettings::openingCash), std::optional<Money>(Money()));
        QVERIFY(!noFile.money(PeriodSettings::openingBank)); // not an amount: no silent 0
        QVERIFY(!noFile.money(PeriodSettings::unitName)); // missing key in an existing file
        // A key that is present with empty text is a list of no items, which differs from the
        // missing key checked above.
        QCOMPARE(noFile.list(PeriodSettings::accountNames), std::optional<QStringList>(QStringList()));
        // The dashed form is not the stored date form "2021年3月1日", so it counts as no date.
        QVERIFY(!noFile.date(PeriodSettings::startDate));
        QVERIFY(!noFile.integer(PeriodSettings::periodNumber));
    }

    void refusesValuesThatBreakTheFile()
    {
        QTemporaryDir dir;
        const PeriodSettings settings(dir.filePath(QStringLiteral("peizhi.ini")));
        QVERIFY(settings.setText(PeriodSettings::unitName, QStringLiteral("村委会")));
        QString error;
        // A line break would end the value after "a" and turn the rest into a line of its own,
        // "sqxjjy=5", which would read as another key.
        QVERIFY(!settings.setText(PeriodSettings::unitName, QStringLiteral("a\nsqxjjy=5"), &error));
        QVERIFY(!error.isEmpty());
        // An item with a comma inside would come back as two items, so the whole list is refused.
        // An invalid date is refused as well, since it has no text form.
        QVERIFY(!settings.setList(PeriodSettings::accountNames, {QStringLiteral("工行,农行")}, &error));
        QVERIFY(!settings.setDate(PeriodSettings::startDate, QDate(), &error));
        // After the refusals the first unit name is still there, and the other keys are still
        // missing rather than present with blank text.
        QCOMPARE(settings.text(PeriodSettings::unitName), std::optional<QString>(QStringLiteral("村委会")));
        QVERIFY(!settings.text(PeriodSettings::openingCash));
        QVERIFY(!settings.text(PeriodSettings::accountNames));
    }

    void bookAccounts()
    {
        QTemporaryDir dir;
        const BookSettings book(dir.filePath(QStringLiteral("peizhi.ini")));
        // Here a missing file gives a plain empty list, not an empty optional as
        // PeriodSettings::list does.
        QVERIFY(book.accountNames().isEmpty());
        QVERIFY(book.setAccounts(
            {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("100.00"), QStringLiteral("0")}));
        // Names and openings are stored as two parallel lists under keys "8" and "9", matched by
        // position: 农行 is second, so its opening is the second text, "0". The opening stays as
        // given and is not rewritten as "0.00".
        QCOMPARE(book.section().text(QStringLiteral("8")), std::optional<QString>(QStringLiteral("工行,农行,")));
        QCOMPARE(book.section().text(QStringLiteral("9")), std::optional<QString>(QStringLiteral("100.00,0,")));
        QCOMPARE(book.accountNames(), (QStringList {QStringLiteral("工行"), QStringLiteral("农行")}));
        QCOMPARE(book.accountOpenings(), (QStringList {QStringLiteral("100.00"), QStringLiteral("0")}));
        // One name without an opening would break the pairing by position, so the call fails and
        // both earlier accounts remain.
        QVERIFY(!book.setAccounts({QStringLiteral("建行")}, {}));
        QCOMPARE(book.accountNames().size(), 2);
    }

    void phrasesPerKind()
    {
        QTemporaryDir dir;
        const PhraseLibrary library(dir.filePath(QStringLiteral("aa")));
        QVERIFY(library.phrases(EntryKind::CashIn).isEmpty());
        QVERIFY(library.setPhrases(EntryKind::CashIn, {QStringLiteral("收房租")}));
        QVERIFY(library.setPhrases(EntryKind::CashToBank, {QStringLiteral("存款"), QStringLiteral("存现")}));
        QCOMPARE(library.section().section(), QStringLiteral("zhk"));
        // Each kind has a key of its own in section "zhk"; CashToBank uses "5", in the same form
        // with a closing comma as the other lists.
        QCOMPARE(library.section().text(QStringLiteral("5")), std::optional<QString>(QStringLiteral("存款,存现,")));
        QCOMPARE(library.phrases(EntryKind::CashIn), QStringList {QStringLiteral("收房租")});
        // Writing two kinds must not give phrases to a third one.
        QVERIFY(library.phrases(EntryKind::CashOut).isEmpty());
    }
};

TOLVANE_TEST(SettingsTest)
#include "SettingsTest.moc"

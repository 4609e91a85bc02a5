#include "books/PeriodOpening.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");
const QString period = QStringLiteral("2021年3月1日");

// A book as a new book makes it: its claims table and one period.
void makeBook(TempRunDirectory &run)
{
    QVERIFY(QDir().mkpath(run.file(u"data/帐/帐"_qs)));
    QVERIFY(createClaimsDatabase(run.path(), u"帐/帐/帐nidode"_qs, run.prompter));
    QVERIFY(createPeriodDatabase(run.path(), u"帐/2021年3月1日"_qs, run.prompter));
}

void damage(const QString &file)
{
    QFile table(file);
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(QByteArray(4096, 'x'));
}

} // namespace

class PeriodOpeningTest : public QObject
{
    Q_OBJECT
private slots:
    void opensBothTables()
    {
        TempRunDirectory run;
        makeBook(run);
        AppState &state = *run.state;
        QVERIFY(openPeriod(state, run.prompter, book, period));
        QVERIFY(run.prompter.shown.isEmpty());
        QCOMPARE(state.currentBookName, book);
        QCOMPARE(state.currentPeriodName, period);
        QCOMPARE(state.currentPeriodPath, run.file(u"data/帐/2021年3月1日"_qs));
        QCOMPARE(state.claimsDatabasePath, run.file(u"data/帐/帐/帐nidode"_qs));
        QVERIFY(state.periodTable.isOpen());
        QCOMPARE(QFileInfo(state.periodTable.filePath()), QFileInfo(run.file(u"data/帐/2021年3月1日.edb"_qs)));
        QVERIFY(state.claimsTable.isOpen());
        QCOMPARE(QFileInfo(state.claimsTable.filePath()), QFileInfo(run.file(u"data/帐/帐/帐nidode.edb"_qs)));
    }

    void refusedOrFailedOpenLeavesNothingOpen_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no book") << QString() << QString() << QString() << u"没有可以打开的账套，请先新建账套。"_qs
                                 << u"提示"_qs;
        QTest::newRow("book without period")
            << book << QString() << QString() << u"该账套下没有账务期间，请先新建期间。"_qs << u"提示"_qs;
        QTest::newRow("damaged period file")
            << book << period << u"data/帐/2021年3月1日.edb"_qs << u"帐2021年3月1日期间无法打开："_qs << u"错误"_qs;
        QTest::newRow("damaged claims file")
            << book << period << u"data/帐/帐/帐nidode.edb"_qs << u"帐账套的往来账数据库无法打开："_qs << u"错误"_qs;
    }

    void refusedOrFailedOpenLeavesNothingOpen()
    {
        QFETCH(QString, book);
        QFETCH(QString, period);
        QFETCH(QString, damaged);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        TempRunDirectory run;
        makeBook(run);
        if (!damaged.isEmpty())
            damage(run.file(damaged));
        // A table left open before (a period just created) does not stay open either.
        QVERIFY(run.state->periodTable.openTable(run.file(u"data/帐/2021年3月1日"_qs)) || !damaged.isEmpty());

        QVERIFY(!openPeriod(*run.state, run.prompter, book, period));
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY2(run.prompter.shown[0].text.startsWith(message), qPrintable(run.prompter.shown[0].text));
        QCOMPARE(run.prompter.shown[0].caption, caption);
        if (!damaged.isEmpty()) {
            QVERIFY(run.prompter.shown[0].text.size() > message.size()); // the table's own error follows
            QVERIFY(!run.state->periodTable.isOpen());
        }
        QVERIFY(!run.state->claimsTable.isOpen());
    }
};

TOLVANE_TEST(PeriodOpeningTest)
#include "PeriodOpeningTest.moc"

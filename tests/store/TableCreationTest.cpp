/*
 * Creates the period and claims databases in a temporary run directory, then opens the resulting
 * file as a RecordTable to compare its fields. The second slot makes creation fail and checks what
 * the user is shown. The prompter of the run directory records messages instead of asking anyone,
 * so a successful creation must leave its list empty.
 */
#include "store/TableCreation.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"
#include "store/ClaimAccountRecord.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tolvane;
using tolvane::test::TempRunDirectory;

class TableCreationTest : public QObject
{
    Q_OBJECT
private slots:
    void createsEmptyTablesWithTheirFields_data()
    {
        QTest::addColumn<bool>("claims");
        QTest::addColumn<int>("fieldCount");
        QTest::addColumn<QString>("lastField");
        // Count and last field are literals on purpose: the comparison with the field list
        // functions alone would still pass if a field were dropped there.
        QTest::newRow("period") << false << 43 << QStringLiteral("银行计数");
        QTest::newRow("claims") << true << 51 << QStringLiteral("下接");
    }
    void createsEmptyTablesWithTheirFields()
    {
        QFETCH(bool, claims);
        QFETCH(int, fieldCount);
        QFETCH(QString, lastField);
        TempRunDirectory run;
        const RunPaths paths(run.path());
        // This one call makes the folders for both rows: the period file goes into data/帐 and the
        // claims file into data/帐/帐.
        QVERIFY(QDir(paths.dataFolder()).mkpath(QStringLiteral("帐/帐")));
        // The name is relative to the data folder and has no extension; the file is then looked up
        // through RunPaths, so both must agree on the layout.
        const bool created = claims ? createClaimsDatabase(run.path(), QStringLiteral("帐/帐/帐nidode"), run.prompter)
                                    : createPeriodDatabase(run.path(), QStringLiteral("帐/2021年3月1日"), run.prompter);
        QVERIFY(created);
        QVERIFY(run.prompter.shown.isEmpty());

        const QString file = claims ? paths.claimsDatabaseFile(QStringLiteral("帐"))
                                    : paths.periodDatabaseFile(QStringLiteral("帐"), QStringLiteral("2021年3月1日"));
        QVERIFY(QFile::exists(file));
        RecordTable table;
        QVERIFY2(table.openTable(file), qPrintable(table.lastError()));
        QCOMPARE(table.recordCount(), 0);
        QCOMPARE(table.fieldCount(), fieldCount);
        QCOMPARE(table.fields().last().name, lastField);
        QCOMPARE(table.fields(), claims ? claimAccountRecordFields() : journalRecordFields());
    }

    void failureIsShownAndNothingIsRemoved()
    {
        TempRunDirectory run;
        const RunPaths paths(run.path());
        QVERIFY(QDir(paths.dataFolder()).mkpath(QStringLiteral("帐")));
        const QString file = paths.periodDatabaseFile(QStringLiteral("帐"), QStringLiteral("2021年3月1日"));
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // A file that is no table already occupies the target path, which makes the creation fail.
        existing.write("not a table");
        existing.close();

        QVERIFY(!createPeriodDatabase(run.path(), QStringLiteral("帐/2021年3月1日"), run.prompter));
        QCOMPARE(run.prompter.shown.size(), 1);
        // The name was passed with a forward slash but is shown with a backslash.
        QCOMPARE(run.prompter.shown[0].text, QStringLiteral("帐\\2021年3月1日账务期间创建失败"));
        QCOMPARE(run.prompter.shown[0].flags, 0);
        QVERIFY(run.prompter.shown[0].caption.isEmpty());
        QVERIFY(existing.open(QIODevice::ReadOnly));
        // The failed creation must neither remove nor rewrite what was there.
        QCOMPARE(existing.readAll(), QByteArray("not a table"));
    }
};

TOLVANE_TEST(TableCreationTest)
#include "TableCreationTest.moc"

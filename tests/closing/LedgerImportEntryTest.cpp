#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "app/AppState.h"
#include "closing/LedgerImport.h"
#include "store/JournalRecord.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

QList<LedgerRow> threeRows()
{
    return {{1, u"第一行"_qs, EntryKind::CashIn, Money::fromCents(100)},
        {2, u"第二行"_qs, EntryKind::CashIn, Money::fromCents(200)},
        {3, u"第三行"_qs, EntryKind::CashIn, Money::fromCents(300)}};
}

// The record of a row, as a save would append it.
bool appendRow(JournalPeriod &period, const LedgerRow &row)
{
    TestEntry entry;
    entry.reason = row.reason;
    return period.append(entry);
}

} // namespace

class LedgerImportEntryTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row saved as a record; a row the cashier declines is named, the others are kept.
    void rowsNotSavedAreNamed()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(period.isOpen());
        const LedgerImportResult result = enterLedgerRows(period.table(), run.state->claimsTable, threeRows(),
            [&](const LedgerRow &row) { return row.listRow != 2 && appendRow(period, row); });
        QCOMPARE(result.failure, QString());
        QCOMPARE(result.saved, 2);
        QCOMPARE(result.notSaved, QStringList {u"2"_qs});
        QCOMPARE(period.table().recordCount(), 2);
        QCOMPARE(period.field(2, JournalField::Reason), u"第三行"_qs);
    }

    // The second row's write fails as on a full disk: the first row's record is not kept either.
    void aWriteThatFailsHalfwayLeavesThePeriodAsItWas()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(period.isOpen());
        QVERIFY(period.appendCashEntries(2, Money::fromCents(10000), Money::fromCents(5000)));
        QVERIFY(period.runSql("CREATE TRIGGER refuse_second BEFORE INSERT ON records WHEN NEW.c2 = '第二行' "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        const QByteArray before = period.tableBytes();
        const LedgerImportResult result = enterLedgerRows(period.table(), run.state->claimsTable, threeRows(),
            [&](const LedgerRow &row) { return appendRow(period, row); });
        QVERIFY(!result.failure.isEmpty());
        QCOMPARE(result.saved, 0);
        QCOMPARE(period.table().recordCount(), 2);
        QCOMPARE(period.tableBytes(), before);
    }
};

TOLVANE_TEST(LedgerImportEntryTest)
#include "LedgerImportEntryTest.moc"

/*
 * Gives each of six cash entries distinct pictures in three slots, then modifies or deletes the
 * first entry through JournalModel. Either operation shifts the cash balance of the later records,
 * and the last balance confirms that before any picture is read back. The final loop reads every
 * slot of every record, so a picture lost, moved or left behind shows up whichever record holds
 * it.
 */
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "store/JournalRecord.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Distinct bytes for each entry and slot.
QByteArray pictureOf(qint64 record, int slot)
{
    // The slot sets the letter and the number at the end names the record, so no two results are
    // equal: record 3, slot 4 gives 2034 times 'e' and then "3".
    return QByteArray(2000 + int(record) * 10 + slot, char('a' + slot)) + QByteArray::number(record);
}

} // namespace

// The pictures stored with entries across the writes of the journal: a modify keeps them and a rebuild of
// the later balances never touches them; a delete takes the deleted entry's away.
class EntryPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void modifyKeepsAndDeleteDrops_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("modify") << u"modify"_qs;
        QTest::newRow("delete") << u"delete"_qs;
    }
    void modifyKeepsAndDeleteDrops()
    {
        QFETCH(QString, operation);
        TempRunDirectory run;
        JournalPeriod period(run);
        const int records = 6;
        QVERIFY(period.appendCashEntries(records, Money::fromCents(10000), Money::fromCents(5000)));
        RecordTable &table = period.table();
        for (qint64 record = 1; record <= records; ++record) {
            table.gotoRecord(record);
            for (const int slot : {1, 4, 10})
                QVERIFY(table.writeField(JournalField::voucher(slot), pictureOf(record, slot)));
        }
        JournalModel model(table, period.path());
        QCOMPARE(model.reload(), QString());
        model.showFirstPage();
        QVERIFY(chooseJournalRecord(model, 1));
        // The opening of 100.00 and records 2 to 6 make 120.00, so the last balance is 620.00 once
        // record 1 is 500.00 and 120.00 once its amount is gone.
        if (operation == u"modify") {
            model.draft().amount = QStringLiteral("500");
            QVERIFY(model.modifyChosenEntry().isDone());
        } else {
            QVERIFY(model.deleteChosenEntry().isDone());
        }
        // Every later balance moved.
        QCOMPARE(period.field(records, JournalField::CashBalance),
            operation == u"modify" ? QStringLiteral("620.00") : QStringLiteral("120.00"));
        for (qint64 record = 1; record <= records; ++record) {
            table.gotoRecord(record);
            for (int slot = 1; slot <= maxVoucherPictures; ++slot) {
                // Slots that were not filled must read back empty too, and a delete clears record
                // 1 alone.
                const bool kept = (slot == 1 || slot == 4 || slot == 10) && !(record == 1 && operation == u"delete");
                QCOMPARE(table.readField(JournalField::voucher(slot)).toByteArray(),
                    kept ? pictureOf(record, slot) : QByteArray());
            }
        }
    }
};

TOLVANE_TEST(EntryPicturesTest)
#include "EntryPicturesTest.moc"

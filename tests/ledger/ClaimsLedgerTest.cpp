/*
 * Checks how a claims ledger stores accounts, by writing entries through it and reading the
 * table's fields back. An account starts as one head record with six entry slots; when the slots
 * are full, the next entry goes into a continuation record whose number is written in the Next
 * field of the record before it. Each slot also keeps the running balance, so a new entry builds
 * on the balance of the slot before it, even across records. The failure tests compare the table's
 * bytes before and after a refused entry, and a last test upgrades a table that holds single
 * precision amounts.
 */
#include "ledger/ClaimsLedger.h"
#include "ClaimsFile.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/ClaimAccountRecord.h"

#include <QTest>

using namespace tolvane;
using tolvane::test::ClaimsFile;
using tolvane::test::TempRunDirectory;

namespace {

// Only the amount and the reason vary between tests. The two picture values differ, so a check for
// "p1" in the first picture field also shows that the two were not swapped.
ClaimEntry entryOf(qint64 cents, const QString &reason = QStringLiteral("借款"))
{
    return ClaimEntry {QStringLiteral("2021年3月1日"), QStringLiteral("7"), Money::fromCents(cents), reason, QString(),
        QByteArrayLiteral("p1"), QByteArrayLiteral("p2")};
}

// The receivable 张三 (record 1) with its six slots full: first the opening, then five entries.
bool fullHead(ClaimsLedger &ledger, qint64 openingCents, qint64 lastCents, qint64 otherCents)
{
    // The later appends address the account as record 1, so the table must be empty when this is
    // called.
    if (!ledger.createClaimAccount(ClaimKind::receivable, u"张三"_qs, ClaimDirection::Expense, entryOf(openingCents)))
        return false;
    // Entries 2 to 5 carry otherCents and the 6th lastCents. Expense raises a receivable, so slot
    // 6 ends at openingCents + 4 * otherCents + lastCents. Failure is returned rather than checked
    // here, because QVERIFY inside a helper would leave only the helper and let the test run on.
    for (int i = 2; i <= 6; ++i) {
        if (!ledger.appendClaimEntry(
                1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(i < 6 ? otherCents : lastCents)))
            return false;
    }
    return true;
}

} // namespace

// Tests share no state: those that need a table build their own directory, file and ledger. Each
// of these is made from the one before, so the order of declaration matters; C++ destroys them in
// reverse, the ledger first.
class ClaimsLedgerTest : public QObject
{
    Q_OBJECT
private slots:
    void balanceFollowsKindAndDirection_data()
    {
        // Income lowers what is receivable and the fixed assets, and raises what is payable and
        // the special funds; expense does the opposite. So 100.00 becomes 69.75 or 130.25.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("income");
        QTest::addColumn<qint64>("after"); // from 100.00 with 30.25
        QTest::newRow("应收 income") << ClaimKind::receivable << true << qint64(6975);
        QTest::newRow("应收 expense") << ClaimKind::receivable << false << qint64(13025);
        QTest::newRow("应付 income") << ClaimKind::payable << true << qint64(13025);
        QTest::newRow("应付 expense") << ClaimKind::payable << false << qint64(6975);
        QTest::newRow("固定资产 income") << ClaimKind::fixedAsset << true << qint64(6975);
        QTest::newRow("固定资产 expense") << ClaimKind::fixedAsset << false << qint64(13025);
        QTest::newRow("专项 income") << ClaimKind::specialFund << true << qint64(13025);
        QTest::newRow("专项 expense") << ClaimKind::specialFund << false << qint64(6975);
    }
    void balanceFollowsKindAndDirection()
    {
        QFETCH(QString, kind);
        QFETCH(bool, income);
        QFETCH(qint64, after);
        const ClaimDirection direction = income ? ClaimDirection::Income : ClaimDirection::Expense;
        QCOMPARE(claimBalanceAfter(Money::fromCents(10000), Money::fromCents(3025), kind, direction).cents(), after);

        // A new account starts from 0 with its first entry.
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        QVERIFY2(ledger.createClaimAccount(kind, QStringLiteral("张三"), direction, entryOf(5000)),
            qPrintable(ledger.lastError()));
        // The expected sign is taken from the row: 13025 is above 10000, so this direction raises
        // the balance and the account opens at 5000; with 6975 it opens at -5000. An opening
        // balance may therefore be negative.
        QCOMPARE(claims.amountField(1, ClaimField::balance(1)).cents(), after > 10000 ? 5000 : -5000);
        QCOMPARE(claims.field(1, ClaimField::Kind), kind);
        QCOMPARE(claims.field(1, ClaimField::Next), QStringLiteral("0"));
    }

    void directionComesFromTheEntryKind()
    {
        QCOMPARE(claimDirectionOf(EntryKind::CashIn), ClaimDirection::Income);
        QCOMPARE(claimDirectionOf(EntryKind::TransferIn), ClaimDirection::Income);
        QCOMPARE(claimDirectionOf(EntryKind::CashOut), ClaimDirection::Expense);
        QCOMPARE(claimDirectionOf(EntryKind::TransferOut), ClaimDirection::Expense);
        // Moves between bank and cash, and a missing kind, give an empty optional, so callers must
        // test the result before using it.
        QVERIFY(!claimDirectionOf(EntryKind::BankToCash));
        QVERIFY(!claimDirectionOf(EntryKind::CashToBank));
        QVERIFY(!claimDirectionOf(std::nullopt));
    }

    // The 7th entry opens a continuation, the 13th a second one through the first; other accounts' records
    // lie between them.
    void entriesChainThroughContinuations()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        const QString zhang = QStringLiteral("张三");
        QVERIFY(ledger.createClaimAccount(ClaimKind::receivable, zhang, ClaimDirection::Expense, entryOf(100)));
        for (int i = 2; i <= 13; ++i) {
            // The other account is added before entry i, so it takes record 2 ahead of entry 7 and
            // record 4 ahead of entry 13. The links then have to skip a record, and code that
            // assumed neighbouring records would fail. The number in the name makes these two
            // separate accounts.
            if (i == 4 || i == 10) // another account's records interleave
                QVERIFY(ledger.createClaimAccount(
                    ClaimKind::payable, QStringLiteral("李四%1").arg(i), ClaimDirection::Income, entryOf(1)));
            QVERIFY2(ledger.recordClaimEntry(ClaimKind::receivable, zhang, ClaimDirection::Expense, entryOf(100 * i)),
                qPrintable(ledger.lastError()));
        }
        // 1 张三, 2 李四4, 3 张三 (7th entry), 4 李四10, 5 张三 (13th entry).
        QCOMPARE(claims.table().recordCount(), 5);
        // The head keeps pointing at the first continuation when a second one is added; only the
        // record that was last in the chain gets the new link. "0" marks the end.
        QCOMPARE(claims.field(1, ClaimField::Next), QStringLiteral("3"));
        QCOMPARE(claims.field(2, ClaimField::Next), QStringLiteral("0"));
        QCOMPARE(claims.field(3, ClaimField::Kind), QStringLiteral("w1"));
        QCOMPARE(claims.field(3, ClaimField::Name), zhang);
        QCOMPARE(claims.field(3, ClaimField::Next), QStringLiteral("5"));
        QCOMPARE(claims.field(5, ClaimField::Kind), QStringLiteral("w1"));
        QCOMPARE(claims.field(5, ClaimField::Next), QStringLiteral("0"));
        QCOMPARE(claims.amountField(3, ClaimField::amount(1)).cents(), 700);
        QCOMPARE(claims.amountField(5, ClaimField::amount(1)).cents(), 1300);
        // Entry 13 fills only the first slot. The others must have an empty period and a zero
        // balance, not leftovers copied from the record before.
        for (int k = 2; k <= 6; ++k) {
            QCOMPARE(claims.field(5, ClaimField::period(k)), QString());
            QCOMPARE(claims.amountField(5, ClaimField::balance(k)).cents(), 0);
        }
        // The balance runs on through every record: 1 + 2 + … + 13 yuan.
        QCOMPARE(claims.amountField(5, ClaimField::balance(1)).cents(), 9100);
        QCOMPARE(claims.field(5, ClaimField::picture1(1)), QStringLiteral("p1"));
    }

    void rollOverKeepsTheWholeBalance()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        // Slot 6 holds 100.00 + 4 * 0 + 0.75 = 100.75. Adding 10.50 must give 111.25 in the new
        // record; carrying over whole yuan only would give 110.50.
        QVERIFY(fullHead(ledger, 10000, 75, 0));
        QCOMPARE(claims.amountField(1, ClaimField::balance(6)).cents(), 10075);
        QVERIFY(ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(1050)));
        QCOMPARE(claims.amountField(2, ClaimField::balance(1)).cents(), 11125);
    }

    // Cents survive where single precision loses them: 1 234 567.89, and thousands of cent amounts.
    void amountsStayExactToTheCent()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        QVERIFY(
            ledger.createClaimAccount(ClaimKind::payable, u"甲公司"_qs, ClaimDirection::Income, entryOf(123456789)));
        QCOMPARE(claims.amountField(1, ClaimField::amount(1)).cents(), 123456789);
        // QCOMPARE allows doubles a relative difference of about 1e-12, far less than the gap to
        // 1234567.875, the nearest single precision value, so this still tells the two apart.
        QCOMPARE(claims.table().readField(ClaimField::amount(1)).toDouble(), 1234567.89);
        // The 1200 appends are committed together. Single precision values of this size lie 0.125
        // apart, so adding 0.07 each time would be rounded up to 0.125 and drift by 55.20 over the
        // loop.
        RecordTable::Transaction transaction(claims.table());
        for (int i = 0; i < 1200; ++i)
            QVERIFY(ledger.appendClaimEntry(1, ClaimKind::payable, ClaimDirection::Income, entryOf(7)));
        QVERIFY(transaction.commit());
        claims.table().gotoLast();
        const qint64 last = claims.table().recordNumber();
        // 1201 = 200 * 6 + 1, so record 201 holds a single entry and its first slot has the final
        // balance.
        QCOMPARE(last, 201); // 1201 entries, six a record
        QCOMPARE(claims.amountField(last, ClaimField::balance(1)).cents(), 123456789 + 1200 * 7);
    }

    void findsTheFirstHeadOfKindAndName()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        // Records 1 to 3 have the name but another kind, record 4 has a blank after the name, and
        // 5 and 6 both match exactly. The search must return 5, the first exact match.
        QVERIFY(claims.appendRecord(QStringLiteral("sc1"), u"张三"_qs));
        QVERIFY(claims.appendRecord(QStringLiteral("w9"), u"张三"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::payable, u"张三"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三 "_qs));
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三"_qs));
        ClaimsLedger ledger(claims.table());
        QCOMPARE(ledger.findClaimAccount(ClaimKind::receivable, u"张三"_qs), 5);
        QCOMPARE(claims.table().recordNumber(), 5);
        // The cursor stands on record 5 here, yet record 3 is found, so a search does not depend
        // on where the cursor was. A result of 0 means there is no such account.
        QCOMPARE(ledger.findClaimAccount(ClaimKind::payable, u"张三"_qs), 3);
        QCOMPARE(ledger.findClaimAccount(ClaimKind::fixedAsset, u"张三"_qs), 0);
        // Names come in record order, with duplicates and trailing blanks kept.
        QCOMPARE(ledger.claimNames(ClaimKind::receivable), QStringList({u"张三 "_qs, u"张三"_qs, u"张三"_qs}));
    }

    // A continuation that cannot be appended leaves no link to it behind.
    void failedRollOverLeavesNoTrace()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        // All six slots must be full, otherwise the next entry would fit into the head and never
        // need the insert that the trigger refuses.
        QVERIFY(fullHead(ledger, 100, 100, 100));
        QVERIFY(claims.runSql(
            "CREATE TRIGGER refuse_append BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        // Taken after the trigger is created, since the trigger is itself stored in the database
        // and would otherwise count as a difference.
        const QByteArray before = claims.bytes();
        QVERIFY(!ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(100)));
        QVERIFY(!ledger.lastError().isEmpty());
        QCOMPARE(claims.field(1, ClaimField::Next), QStringLiteral("0"));
        QCOMPARE(claims.table().recordCount(), 1);
        QCOMPARE(claims.bytes(), before);
    }

    // A chain no writer leaves (a link to no record, a link back) takes no entry and says why.
    void brokenChainTakesNoEntry_data()
    {
        // Only record 1 exists in this test, so 99 leads past the table and 1 leads back to the
        // head. An empty link is an error too, unlike "0", which ends a chain properly.
        QTest::addColumn<QString>("link");
        QTest::newRow("no such record") << u"99"_qs;
        QTest::newRow("back to the head") << u"1"_qs;
        QTest::newRow("no number") << QString();
    }
    void brokenChainTakesNoEntry()
    {
        QFETCH(QString, link);
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        QVERIFY(fullHead(ledger, 100, 100, 100));
        // writeField works on the current record, so the cursor is set first. The head is full,
        // which makes the append follow the damaged link instead of using a free slot.
        claims.table().gotoRecord(1);
        QVERIFY(claims.table().writeField(ClaimField::Next, link));
        const QByteArray before = claims.bytes();
        QVERIFY(!ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(100)));
        QVERIFY2(ledger.lastError().contains(u"下接"_qs), qPrintable(ledger.lastError()));
        QCOMPARE(claims.bytes(), before);
    }

    // Texts longer than their fields are cut at a character, never refused.
    void longTextsAreClippedAtACharacter()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        ClaimsLedger ledger(claims.table());
        // 31 characters go in and the first 20 come back, while the entry number keeps 4 of its 6.
        // The account is still created, so clipping is not reported as a failure.
        ClaimEntry entry = entryOf(100, QStringLiteral("a") + QString(30, u'借'));
        entry.entryNumber = QStringLiteral("123456");
        QVERIFY2(ledger.createClaimAccount(ClaimKind::receivable, u"张三"_qs, ClaimDirection::Income, entry),
            qPrintable(ledger.lastError()));
        QCOMPARE(claims.field(1, ClaimField::reason(1)), QStringLiteral("a") + QString(19, u'借'));
        QCOMPARE(claims.field(1, ClaimField::entryNumber(1)), QStringLiteral("1234"));
    }

    // A table made before amounts kept every cent: its values read as stored, its later writes keep cents.
    void olderSingleAmountsReadAsTheyAre()
    {
        TempRunDirectory run;
        const QString path = run.file(u"old"_qs);
        // Starts from the current field list and turns only the decimal fields into single ones,
        // so field numbers and all other types stay the same.
        QList<FieldSpec> fields = claimAccountRecordFields();
        for (FieldSpec &field : fields) {
            if (field.type == FieldType::Decimal)
                field.type = FieldType::Single;
        }
        QVERIFY(RecordTable::createTable(path, fields));
        RecordTable table;
        QVERIFY(table.openTable(path));
        // Field numbers count from 1 and the list from 0, hence the - 1 on each index. Slots 2 to
        // 6 stay unset, which leaves slot 2 free for the append below.
        QVariantList values(ClaimField::Count);
        values[0] = ClaimKind::payable;
        values[1] = u"甲"_qs;
        values[ClaimField::period(1) - 1] = u"2021年3月1日"_qs;
        values[ClaimField::balance(1) - 1] = 1234567.89;
        values[ClaimField::Next - 1] = u"0"_qs;
        QVERIFY(table.appendRecord(values));
        QCOMPARE(table.readField(ClaimField::balance(1)).toDouble(), 1234567.875);

        ClaimsLedger ledger(table);
        // Must come before the append: it changes the amount fields to Decimal, and in a single
        // field the added cent would be lost to rounding. The values already stored are kept as
        // they are.
        QVERIFY2(ledger.keepEveryCent(), qPrintable(ledger.lastError()));
        QVERIFY(ledger.appendClaimEntry(1, ClaimKind::payable, ClaimDirection::Income, entryOf(1)));
        // A second table object reads the file afresh, so the checks see the stored field type and
        // values rather than what the first object holds in memory.
        RecordTable reopened;
        QVERIFY(reopened.openTable(path));
        reopened.gotoFirst();
        QCOMPARE(reopened.fields()[ClaimField::balance(1) - 1].type, FieldType::Decimal);
        QCOMPARE(reopened.readField(ClaimField::balance(1)).toDouble(), 1234567.875);
        // In whole cents the old 1234567.875 counts as 1234567.88, and one cent more gives
        // 1234567.89. The old balance itself stays unrounded in slot 1.
        QCOMPARE(reopened.readField(ClaimField::balance(2)).toDouble(), 1234567.89);
    }
};

TOLVANE_TEST(ClaimsLedgerTest)

#include "ClaimsLedgerTest.moc"

/*
 * Checks how JournalModel turns the stored records of a period into running balances, report
 * totals and pages of cells. A typical test builds a JournalPeriod in a TempRunDirectory, fills or
 * spoils some records, calls reload() and then compares the report, the stored texts or the bytes
 * of the table. The return value of reload() is the problem text, and an empty one means success.
 * Where a write is unwanted, a second RecordTable holds a transaction, so that a write would
 * surface as a reported failure. Expected sums are literals or are kept by ThreeAccountPeriod
 * while it fills the table, so the model is not measured against itself.
 */
#include "journal/JournalModel.h"
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <array>
#include <vector>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Reads the texts as they stand in the table, not through the model, so a right amount in the
// wrong form ("50" for "50.00") still shows as a difference.
QStringList storedFields(JournalPeriod &period, qint64 count, int field)
{
    // Record numbers start at 1. A count of 0 gives an empty list, which the empty period row
    // compares with its empty expectations.
    QStringList texts;
    for (qint64 r = 1; r <= count; ++r)
        texts << period.field(r, field);
    return texts;
}

// The six report values in the order the report boxes are written.
QStringList reportTexts(const InstantReport &r)
{
    // The order must match the "report" column of the data rows: cash in, out, balance, then the
    // same for the bank. The texts have two decimals and no thousands separators, unlike the cells
    // of a page.
    return {r.totalCashIn.toAmountText(), r.totalCashOut.toAmountText(), r.runningCashBalance.toAmountText(),
        r.totalBankIn.toAmountText(), r.totalBankOut.toAmountText(), r.runningBankBalance.toAmountText()};
}

QStringList rowNumbers(const JournalPage &page)
{
    // Texts rather than numbers, so that a failing comparison prints the record numbers of the
    // page as a plain list.
    QStringList numbers;
    for (const JournalRow &row : page.rows)
        numbers << QString::number(row.recordNumber);
    return numbers;
}

// Builds an entry from "cashIn,cashOut,bankIn,bankOut" with an optional status as fifth part. The
// comma separates the parts, so an amount with thousands separators cannot be passed this way.
TestEntry amounts(const QString &line)
{
    const QStringList a = line.split(u',');
    TestEntry e;
    // value() gives an empty text for a part that is not there, where operator[] would be out of
    // range.
    e.cashIn = a.value(0);
    e.cashOut = a.value(1);
    e.bankIn = a.value(2);
    e.bankOut = a.value(3);
    // Without a fifth part the status keeps the default of TestEntry, instead of being overwritten
    // with an empty text.
    if (a.size() > 4)
        e.status = a.value(4);
    return e;
}

// Forty entries over three accounts, every stored balance right: entry i brings in i yuan in cash and 1.00
// into account (i - 1) % 3 + 1. Returns the right cash, bank and account balances of each record.
struct ThreeAccountPeriod
{
    // Forty records make four full parts when a part holds ten. Three accounts do not divide forty
    // evenly: account 1 gets 14 entries, accounts 2 and 3 get 13 each.
    static constexpr int entries = 40;
    // Index r - 1 holds the balances after record r. The five columns are in the order of
    // balanceFields, so one chain index selects both the field and its right value.
    std::vector<std::array<Money, 5>> balances; // cash, bank, account 1..3

    // Expects an empty period whose cash opening is 100.00, because the running sums start from
    // that amount. It appends to balances without clearing them, so a fresh object is needed for
    // each period.
    bool fill(JournalPeriod &period)
    {
        // With several accounts the bank opening is the sum of theirs, 10.00 + 20.00 + 30.50 =
        // 60.50. The single bank opening given to the period does not count then.
        period.setAccounts({QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")},
            {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("30.50")});
        // Cents of the openings in column order: cash 100.00, bank 60.50, then the three accounts.
        std::array<Money, 5> running {Money::fromCents(10000), Money::fromCents(6050), Money::fromCents(1000),
            Money::fromCents(2000), Money::fromCents(3050)};
        // The appends share one transaction, and the records are complete for other readers only
        // after the commit at the end.
        RecordTable::Transaction transaction(period.table());
        for (int i = 1; i <= entries; ++i) {
            // Cycles 1, 2, 3, 1 and so on: entry 5 gives 4 % 3 + 1 = 2, so it goes to account 2
            // and raises running[3].
            const int k = (i - 1) % 3 + 1;
            running[0] += Money::fromCents(i * 100);
            running[1] += Money::fromCents(100);
            running[std::size_t(k + 1)] += Money::fromCents(100);
            TestEntry e;
            e.cashIn = Money::fromCents(i * 100).toAmountText();
            e.bankIn = QStringLiteral("1.00");
            e.cashBalance = running[0].toAmountText();
            e.bankBalance = running[1].toAmountText();
            // Each account has three consecutive fields: in, out, balance. Account 2 thus has its
            // balance at index 3 * 1 + 2 = 5. All three balances are stored in each record, also
            // those of the accounts the entry does not touch.
            for (int a = 1; a <= 3; ++a)
                e.accountFields[3 * (a - 1) + 2] = running[std::size_t(a + 1)].toAmountText();
            e.accountFields[3 * (k - 1)] = QStringLiteral("1.00");
            e.bankAccount = QString::number(k);
            if (!period.append(e))
                return false;
            // Taken after the entry was added, so the last element holds the closing balances:
            // cash 920.00 and bank 100.50.
            balances.push_back(running);
        }
        return transaction.commit();
    }
};

// Has to stay in the column order of ThreeAccountPeriod::balances: the "chain" of a data row is an
// index into both.
const int balanceFields[5] = {JournalField::CashBalance, JournalField::BankBalance, JournalField::accountBalance(1),
    JournalField::accountBalance(2), JournalField::accountBalance(3)};

} // namespace

// Each test function builds its own directory and period, so no test depends on what another one
// wrote. Qt Test runs a function once for each row of the function with the same name plus _data.
// Within a test the TempRunDirectory is declared first and therefore destroyed last, after the
// period and the model that work on its table.
class JournalModelTest : public QObject
{
    Q_OBJECT
private slots:
    // Records are written with running balances "0"; the reload computes the report and stores the
    // running sums in every record.
    void instantReportAndRunningBalances_data()
    {
        QTest::addColumn<QString>("openingCash");
        QTest::addColumn<QString>("openingBank");
        QTest::addColumn<QStringList>("entries"); // cashIn,cashOut,bankIn,bankOut[,status]
        QTest::addColumn<QStringList>("report"); // cash in, out, balance; bank in, out, balance
        QTest::addColumn<QStringList>("cashBalances");
        QTest::addColumn<QStringList>("bankBalances");
        // The bank opening is given as "50": the report shows it as 50.00, while openingBankText()
        // has to return the text as it was stored.
        QTest::newRow("empty period") << "100.00"
                                      << "50" << QStringList()
                                      << QStringList {u"0.00"_qs, u"0.00"_qs, u"100.00"_qs, u"0.00"_qs, u"0.00"_qs,
                                             u"50.00"_qs}
                                      << QStringList() << QStringList();
        // Cash runs 100.00 + 50.00 = 150.00, then 150.00 - 30.50 = 119.50. The deleted entry has
        // no amounts but still gets the balances carried up to it.
        QTest::newRow("income, expense and a deleted entry")
            << "100.00"
            << "0.00" << QStringList {u"50.00,0,0,0"_qs, u"0,30.5,0,0"_qs, u"0,0,0,0,删除"_qs}
            << QStringList {u"50.00"_qs, u"30.50"_qs, u"119.50"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs}
            << QStringList {u"150.00"_qs, u"119.50"_qs, u"119.50"_qs}
            << QStringList {u"0.00"_qs, u"0.00"_qs, u"0.00"_qs};
        // One entry moves both chains: the 200.00 count as cash in and as bank out, so cash goes
        // from 10.00 to 210.00 and the bank from 1000.00 to 800.00.
        QTest::newRow("kind 4: cash drawn from the bank")
            << "10.00"
            << "1000.00" << QStringList {u"200.00,0,0,200.00"_qs}
            << QStringList {u"200.00"_qs, u"0.00"_qs, u"210.00"_qs, u"0.00"_qs, u"200.00"_qs, u"800.00"_qs}
            << QStringList {u"210.00"_qs} << QStringList {u"800.00"_qs};
        // Cash runs 0.10, 0.20, 0.40, 0.10, 1234.60 and the bank -0.20, -0.30, 0.00, -0.10, -0.10.
        // Tenths have no exact binary form, so sums in floating point could drift here. The
        // negative opening and the return to zero check the sign as well.
        QTest::newRow("cents stay exact over many steps")
            << "0.10"
            << "-0.20" << QStringList {u"0.1,0,0,0.1"_qs, u"0.2,0,0.3,0"_qs, u"0,0.3,0,0.1"_qs, u"1234.5,0,0,0"_qs}
            << QStringList {u"1234.80"_qs, u"0.30"_qs, u"1234.60"_qs, u"0.30"_qs, u"0.20"_qs, u"-0.10"_qs}
            << QStringList {u"0.20"_qs, u"0.40"_qs, u"0.10"_qs, u"1234.60"_qs}
            << QStringList {u"-0.30"_qs, u"0.00"_qs, u"-0.10"_qs, u"-0.10"_qs};
    }

    void instantReportAndRunningBalances()
    {
        QFETCH(QString, openingCash);
        QFETCH(QString, openingBank);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, report);
        QFETCH(QStringList, cashBalances);
        QFETCH(QStringList, bankBalances);
        TempRunDirectory run;
        JournalPeriod period(run, openingCash, openingBank);
        QVERIFY(period.isOpen());
        for (const QString &line : std::as_const(entries))
            QVERIFY(period.append(amounts(line)));
        // Taken after the appends and before the model exists, so a difference can come only from
        // the model.
        const QByteArray before = period.tableBytes();

        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        QCOMPARE(reportTexts(model.instantReport()), report);
        // The openings are compared with the texts passed in, "50" included: reload() must not
        // hand back a reformatted opening.
        QCOMPARE(model.openingCashText(), openingCash);
        QCOMPARE(model.openingBankText(), openingBank);
        QCOMPARE(storedFields(period, entries.size(), JournalField::CashBalance), cashBalances);
        QCOMPARE(storedFields(period, entries.size(), JournalField::BankBalance), bankBalances);
        // With no records there is no balance to store, so the file must stay the same byte for
        // byte. With entries the reload has to replace the "0" balances, and the bytes may differ.
        if (entries.isEmpty())
            QCOMPARE(period.tableBytes(), before);
    }

    // A period whose stored balances are right is opened without a single write; a wrong one is repaired
    // once, and is then right.
    void onlyWrongBalancesAreWritten()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(period.appendCashEntries(30, Money::fromCents(10000), Money::fromCents(5000)));
        // writeField works on the current record, so gotoRecord has to come first.
        run.state->periodTable.gotoRecord(17);
        QVERIFY(run.state->periodTable.writeField(JournalField::CashBalance, QStringLiteral("1.00")));
        run.state->periodTable.gotoRecord(18);
        // The value is right and only its text differs from "50.00". The reload is expected to
        // bring it into the two-decimal form.
        QVERIFY(run.state->periodTable.writeField(JournalField::BankBalance, QStringLiteral("50"))); // not the form
        // Records before the first wrong one must keep their texts when later ones are repaired.
        const QStringList untouched = storedFields(period, 16, JournalField::CashBalance);

        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        QCOMPARE(period.field(17, JournalField::CashBalance), QStringLiteral("253.00")); // 100 + 1 + .. + 17
        QCOMPARE(period.field(18, JournalField::BankBalance), QStringLiteral("50.00"));
        QCOMPARE(storedFields(period, 16, JournalField::CashBalance), untouched);

        // The state after the repair is the reference for the second half, where neither a reload
        // nor paging may change the file.
        const QByteArray repaired = period.tableBytes();
        run.state->periodTable.closeTable();
        QVERIFY(run.state->periodTable.openTable(period.path()));
        // Another writer holds the table: any write the reload tried would fail and be reported.
        RecordTable otherWriter;
        QVERIFY(otherWriter.openTable(period.path()));
        RecordTable::Transaction held(otherWriter);
        QVERIFY(held.isActive());
        qWarning() << "stored" << period.field(1, JournalField::CashBalance) << period.field(1, JournalField::CashIn);
        // A new model carries nothing over from the first one, so it has to find out from the
        // table alone that the balances are right.
        JournalModel reopened(run.state->periodTable, period.path());
        QCOMPARE(reopened.reload(), QString());
        // Moving between pages and reloading once more must not write either, and the transaction
        // of the other writer is still held here.
        reopened.showLastPage();
        reopened.showFirstPage();
        QCOMPARE(reopened.reload(), QString());
        // The incomes 1 + 2 + .. + 30 make 465.00, and with the opening 100.00 the balance is
        // 565.00. The entries have no bank amounts, so the bank stays at its opening.
        QCOMPARE(reportTexts(reopened.instantReport()),
            (QStringList {u"465.00"_qs, u"0.00"_qs, u"565.00"_qs, u"0.00"_qs, u"0.00"_qs, u"50.00"_qs}));
        QCOMPARE(period.tableBytes(), repaired);
    }

    // A sum beyond the largest amount that can be typed keeps its stored text: the next reload tries no write
    // (which, with another writer holding the table, would fail and be reported).
    void balancesBeyondTypedAmountsAreKept()
    {
        TempRunDirectory run;
        // Opening and income are the same large amount, so their sum 1999999999999999.98 has one
        // digit more than either of them.
        JournalPeriod period(run, QStringLiteral("999999999999999.99"), QStringLiteral("0"));
        QVERIFY(period.isOpen());
        QVERIFY(period.append(amounts(QStringLiteral("999999999999999.99,0,0,0"))));
        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        // The first reload may write and has to store the full sum, neither cut off nor refused.
        QCOMPARE(period.field(1, JournalField::CashBalance), QStringLiteral("1999999999999999.98"));
        RecordTable otherWriter;
        QVERIFY(otherWriter.openTable(period.path()));
        RecordTable::Transaction held(otherWriter);
        QVERIFY(held.isActive());
        // The new model must recognise the stored text as the right balance. If it took the long
        // text for a wrong one, it would try to write it again and fail on the held transaction.
        JournalModel reopened(run.state->periodTable, period.path());
        QCOMPARE(reopened.reload(), QString());
    }

    // A long walk is read in parts side by side (here parts of ten records). It finds what one walk finds: a
    // right period is not written, and every wrong balance is rewritten, also in a part that is wrong as a
    // whole and in the part's first and last records.
    void walkInPartsFindsEveryWrongBalance_data()
    {
        QTest::addColumn<int>("chain"); // -1: nothing changed; else an index into balanceFields
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("through");
        QTest::addColumn<QString>("stored"); // "+1": the right balance plus 1.00
        QTest::addColumn<qint64>("partRecords");
        // Ten records to a part split the forty into 1-10, 11-20, 21-30 and 31-40, while a million
        // leaves a single walk. Both must give the same results for the same damage.
        for (const qint64 partRecords : {qint64(10), qint64(1000000)}) {
            const QByteArray in = partRecords == 10 ? " (parts)" : " (one walk)";
            const auto row = [&](const char *name, int chain, qint64 from, qint64 through, const char *stored) {
                QTest::newRow(QByteArray(name + in).constData()) << chain << from << through << stored << partRecords;
            };
            // No record is changed. The test recognises this row by chain -1 and then forbids
            // writing.
            row("right", -1, 0, 0, "");
            row("cash, third part", 0, 27, 27, "1.00");
            row("bank in another form", 1, 13, 13, "110");
            // All ten balances of the third part are off by the same 1.00, so each agrees with the
            // one before it inside the part. The error shows only against the balance carried over
            // from record 20.
            row("a part shifted whole", 0, 21, 30, "+1");
            // Record 1 has no record before it, so its balance can be checked against the opening
            // only.
            row("first record", 0, 1, 1, "0.00");
            // No later record follows 40, so the check of the last one must not depend on a
            // successor.
            row("last record", 1, 40, 40, "+1");
            row("account 2, last part", 3, 35, 35, "0.00");
            // The shift starts exactly at the join of parts one and two and runs to the end. Parts
            // two to four each agree within themselves, and only the carried balance reveals them.
            row("account 3 shifted from a part's start", 4, 11, 40, "+1");
        }
    }
    void walkInPartsFindsEveryWrongBalance()
    {
        QFETCH(int, chain);
        QFETCH(qint64, from);
        QFETCH(qint64, through);
        QFETCH(QString, stored);
        QFETCH(qint64, partRecords);
        TempRunDirectory run;
        // The bank opening 999.99 is deliberately different from the sum of the account openings:
        // if it were used, the bank balances and the report below would not match.
        JournalPeriod period(run, QStringLiteral("100.00"), QStringLiteral("999.99"));
        ThreeAccountPeriod filled;
        QVERIFY(filled.fill(period));
        RecordTable &table = period.table();
        // The test on chain keeps the "right" row out of the loop: its range 0 to 0 would
        // otherwise run once, with record 0 and index -1.
        for (qint64 r = from; chain >= 0 && r <= through; ++r) {
            const Money right = filled.balances[std::size_t(r - 1)][std::size_t(chain)];
            table.gotoRecord(r);
            // "+1" is worked out for each record from its right balance, which shifts a range
            // evenly. Any other text is stored as given in the whole range.
            QVERIFY(table.writeField(
                balanceFields[chain], stored == u"+1" ? (right + Money::fromCents(100)).toAmountText() : stored));
        }

        JournalModel model(table, period.path());
        // Has to be set before reload(), which does the walk.
        model.setWalkPartRecords(partRecords);
        if (chain < 0) {
            // Another writer holds the table: any write the reload tried would fail and be reported.
            RecordTable otherWriter;
            QVERIFY(otherWriter.openTable(period.path()));
            RecordTable::Transaction held(otherWriter);
            QVERIFY(held.isActive());
            QCOMPARE(model.reload(), QString());
        } else {
            QCOMPARE(model.reload(), QString());
        }
        // All five chains of all forty records are compared, not just the spoiled ones, so a
        // repair that damages a neighbouring field or record is caught as well.
        for (qint64 r = 1; r <= ThreeAccountPeriod::entries; ++r) {
            for (std::size_t c = 0; c < 5; ++c)
                QCOMPARE(period.field(r, balanceFields[c]), filled.balances[std::size_t(r - 1)][c].toAmountText());
        }
        // Cash in is 1 + 2 + .. + 40 = 820.00, and 920.00 with the opening. Forty times 1.00
        // brings the bank from 60.50 to 100.50.
        QCOMPARE(reportTexts(model.instantReport()),
            (QStringList {u"820.00"_qs, u"0.00"_qs, u"920.00"_qs, u"40.00"_qs, u"0.00"_qs, u"100.50"_qs}));
        for (int k = 1; k <= 3; ++k) {
            // Account 1 receives entries 1, 4, .., 40, which are 14, and the other two receive 13
            // each, at 1.00 an entry.
            QCOMPARE(model.accountIncomeTotal(k), Money::fromCents(k == 1 ? 1400 : 1300));
            QCOMPARE(model.accountBalance(k), filled.balances.back()[std::size_t(k + 1)]);
        }
    }

    // A damaged page among the records stops the walk: reported, nothing written.
    void damagedRecordsAreReportedAndNotWritten_data()
    {
        QTest::addColumn<qint64>("partRecords");
        // 3000 records in parts of 200 make 15 parts, so the damage is met by some of the parts
        // while others read sound records.
        QTest::newRow("parts") << qint64(200);
        QTest::newRow("one walk") << qint64(1000000);
    }
    void damagedRecordsAreReportedAndNotWritten()
    {
        QFETCH(qint64, partRecords);
        TempRunDirectory run;
        JournalPeriod period(run);
        // The stored balances start from 200.00 while the opening of the period is 100.00. The
        // walk therefore has something to rewrite, and unchanged bytes mean that it held back.
        QVERIFY(period.appendCashEntries(3000, Money::fromCents(20000), Money::fromCents(5000))); // wrong from 1
        // The table is closed while the test changes the file underneath it.
        period.table().closeTable();
        QFile file(period.tableFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Dividing by 4096 first gives whole pages, so the offset is the start of a page near the
        // middle. A file of 101 pages gives 101 / 2 = 50 and the offset 50 * 4096 = 204800.
        QVERIFY(file.seek(file.size() / 4096 / 2 * 4096));
        QVERIFY(file.write(QByteArray(4096, '\xff')) == 4096);
        file.close();
        // Taken after the damage was done, so the comparison at the end covers just what the
        // reload did.
        const QByteArray before = period.tableBytes();

        // Opening must still succeed with the page damaged, so that the problem is met by reload()
        // and not earlier.
        QVERIFY(period.table().openTable(period.path()));
        JournalModel model(period.table(), period.path());
        model.setWalkPartRecords(partRecords);
        const QString problem = model.reload();
        // The prefix says that the account book was left unchanged, and the comparison of the
        // bytes below holds the model to it.
        QVERIFY2(problem.startsWith(QStringLiteral("各笔账的余额重算失败，账簿未作改动：")), qPrintable(problem));
        QVERIFY2(problem.contains(QStringLiteral("已损坏")), qPrintable(problem));
        period.table().closeTable();
        QCOMPARE(period.tableBytes(), before);
    }

    // A stored amount that is not an amount (a text that holds a number but is not one, or bytes that are not
    // UTF-8) stops the walk: it is reported with its record and field, never counted as another number or as
    // 0, and no balance is rewritten, also where the parts read side by side find it.
    void amountsThatAreNoAmountsAreReported_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QByteArray>("stored"); // an SQL value
        QTest::addColumn<QString>("named");
        QTest::addColumn<qint64>("partRecords");
        for (const qint64 partRecords : {qint64(10), qint64(1000000)}) {
            const QByteArray in = partRecords == 10 ? " (parts)" : " (one walk)";
            const auto row = [&](const char *name, int field, const char *stored, const char *named) {
                // A plain const char * streamed into a row is stored as a QString. The value is
                // wrapped so that it matches the QByteArray column and reaches the SQL statement
                // as the same bytes.
                QTest::newRow(QByteArray(name + in).constData())
                    << field << QByteArray(stored) << QString::fromUtf8(named) << partRecords;
            };
            // The single quotes belong to the value, because it is pasted into an UPDATE as an SQL
            // literal. The expected text names record, field and the stored text itself.
            row("bad groups", JournalField::CashIn, "'1,2,3'", "第27笔账的现金收入“1,2,3”");
            row("two points", JournalField::BankOut, "'1..2'", "第27笔账的银行支出“1..2”");
            row("letters", JournalField::CashOut, "'abc'", "第27笔账的现金支出“abc”");
            // The cast stores the bytes as text without converting them. The expected message ends
            // at the field name, so the test does not fix how such bytes are shown.
            row("not UTF-8", JournalField::BankIn, "CAST(x'31b5a5' AS TEXT)", "第27笔账的银行收入");
            row("account income", JournalField::accountIn(2), "'5,00'", "第27笔账的农行(收)“5,00”");
        }
    }
    void amountsThatAreNoAmountsAreReported()
    {
        QFETCH(int, field);
        QFETCH(QByteArray, stored);
        QFETCH(QString, named);
        QFETCH(qint64, partRecords);
        TempRunDirectory run;
        JournalPeriod period(run, QStringLiteral("100.00"), QStringLiteral("999.99"));
        ThreeAccountPeriod filled;
        QVERIFY(filled.fill(period));
        // Gives the account field the name that the "account income" row expects to find in the
        // message.
        QVERIFY(period.runSql(
            "UPDATE catalogue SET name='农行(收)' WHERE position=" + QByteArray::number(JournalField::accountIn(2))));
        // Wrong balances before and after it, which a walk would rewrite.
        QVERIFY(period.runSql("UPDATE records SET c10='0.00' WHERE recno IN (3, 33); UPDATE records SET c"
            + QByteArray::number(field) + '=' + stored + " WHERE recno=27"));
        const QByteArray before = period.tableBytes();

        JournalModel model(period.table(), period.path());
        model.setWalkPartRecords(partRecords);
        const QString problem = model.reload();
        QVERIFY2(problem.startsWith(QStringLiteral("各笔账的余额重算失败，账簿未作改动：")), qPrintable(problem));
        QVERIFY2(problem.contains(named), qPrintable(problem));
        QCOMPARE(period.tableBytes(), before);
    }

    // A repair that cannot be written is reported and leaves every record as it was; the next reload
    // tries again.
    void failedRepairChangesNothing()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        for (const QString &line : {QStringLiteral("1.00,0,0,0"), QStringLiteral("2.00,0,0,0")})
            QVERIFY(period.append(amounts(line)));
        JournalModel model(run.state->periodTable, period.path());
        {
            // The inner block ends the other writer's transaction before the second reload, which
            // has to be able to write.
            RecordTable otherWriter;
            QVERIFY(otherWriter.openTable(period.path()));
            RecordTable::Transaction held(otherWriter);
            QVERIFY(model.reload().startsWith(QStringLiteral("各笔账的余额重算失败，账簿未作改动：")));
            // Both records still hold the "0" they were appended with: a repair is stored as a
            // whole or not at all.
            QCOMPARE(storedFields(period, 2, JournalField::CashBalance), (QStringList {u"0"_qs, u"0"_qs}));
            // The report is computed even though the balances could not be stored: 100.00 + 1.00 +
            // 2.00 = 103.00.
            QCOMPARE(model.instantReport().runningCashBalance, Money::fromCents(10300));
        }
        // Neither the records nor the openings have changed since the failure, and
        // invalidateTotals() is not called. The model has to remember by itself that the repair is
        // still due.
        QCOMPARE(model.reload(), QString());
        QCOMPARE(storedFields(period, 2, JournalField::CashBalance), (QStringList {u"101.00"_qs, u"103.00"_qs}));
    }

    // An opening adjustment changes sqxjjy: the next reload rebases every stored cash balance.
    void openingChangeRebasesEveryBalance()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        // The balances are stored right from the opening 100.00, so the first reload has nothing
        // to correct and the later change comes from the setting alone.
        QVERIFY(period.appendCashEntries(5, Money::fromCents(10000), Money::fromCents(5000)));
        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        QCOMPARE(storedFields(period, 5, JournalField::CashBalance),
            (QStringList {u"101.00"_qs, u"103.00"_qs, u"106.00"_qs, u"110.00"_qs, u"115.00"_qs}));

        // No record is touched, so the number of records cannot tell the model about the change.
        // It has to notice the new opening during reload().
        QVERIFY(period.settings().setText(PeriodSettings::openingCash, QStringLiteral("0.50")));
        QCOMPARE(model.reload(), QString());
        QCOMPARE(model.openingCashText(), QStringLiteral("0.50"));
        // The same incomes now start from 0.50: 0.50 + 1 = 1.50, + 2 = 3.50, up to 15.50 after the
        // fifth record.
        QCOMPARE(storedFields(period, 5, JournalField::CashBalance),
            (QStringList {u"1.50"_qs, u"3.50"_qs, u"6.50"_qs, u"10.50"_qs, u"15.50"_qs}));
        QCOMPARE(model.instantReport().runningCashBalance, Money::fromCents(1550));
    }

    // Records appended past the model are walked at the next reload; invalidateTotals forces a walk.
    void recordsWrittenElsewhereAreCheckedAtTheNextReload()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        JournalModel model(run.state->periodTable, period.path());
        // The model first sees an empty period, so the record appended next is one it has not
        // walked yet.
        QCOMPARE(model.reload(), QString());
        QVERIFY(period.append(amounts(QStringLiteral("7.00,0,0,0"))));
        QCOMPARE(model.reload(), QString());
        QCOMPARE(model.recordCount(), qint64(1));
        QCOMPARE(period.field(1, JournalField::CashBalance), QStringLiteral("107.00"));

        // Changing an amount in place leaves the record count and the openings as they were, hence
        // the explicit invalidateTotals() before the reload.
        run.state->periodTable.gotoRecord(1);
        QVERIFY(run.state->periodTable.writeField(JournalField::CashIn, QStringLiteral("8.00")));
        model.invalidateTotals();
        QCOMPARE(model.reload(), QString());
        QCOMPARE(period.field(1, JournalField::CashBalance), QStringLiteral("108.00"));
        QCOMPARE(model.instantReport().totalCashIn, Money::fromCents(800));
    }

    // An archive is read, never written, even when its stored balances are not the running sums.
    void readOnlyModelNeverWrites()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(period.append(amounts(QStringLiteral("50.00,0,0,0"))));
        const QByteArray before = period.tableBytes();
        JournalModel model(run.state->periodTable, period.path(), JournalModel::Access::ReadOnly);
        QCOMPARE(model.reload(), QString());
        // The report is computed from the opening and the amounts, 100.00 + 50.00, and does not
        // depend on the stored balance.
        QCOMPARE(model.instantReport().runningCashBalance, Money::fromCents(15000));
        // The page shows the balance that is stored, not the computed one. A balance of zero is
        // shown as 0.00, while a zero income or expense leaves its cell empty.
        QCOMPARE(model.showLastPage().rows.first().cells[JournalColumn::CashBalance], QStringLiteral("0.00"));
        QCOMPARE(period.tableBytes(), before);
    }

    // A missing or unreadable opening is reported once, and the chain it starts is not rebased on 0.
    void unreadableOpeningsAreReported_data()
    {
        QTest::addColumn<QString>("cash"); // null: the key is missing
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("cashBalances");
        QTest::addColumn<QStringList>("bankBalances");
        // The two chains are independent: with no cash opening the cash balances stay as stored,
        // while the bank is rebased as 50.00 + 1.00 = 51.00 and carried to the second record.
        QTest::newRow("cash missing") << QString() << "50.00"
                                      << "sqxjjy" << QStringList {u"wrong"_qs, u"wrong"_qs}
                                      << QStringList {u"51.00"_qs, u"51.00"_qs};
        QTest::newRow("cash empty") << ""
                                    << "50.00"
                                    << "sqxjjy" << QStringList {u"wrong"_qs, u"wrong"_qs}
                                    << QStringList {u"51.00"_qs, u"51.00"_qs};
        // The opposite case: cash is rebased to 101.00 and 103.00 while the bank balances stay.
        QTest::newRow("bank not an amount")
            << "100.00"
            << "五十"
            << "sqyhjy" << QStringList {u"101.00"_qs, u"103.00"_qs} << QStringList {u"wrong"_qs, u"wrong"_qs};
    }

    void unreadableOpeningsAreReported()
    {
        QFETCH(QString, cash);
        QFETCH(QString, bank);
        QFETCH(QString, named);
        QFETCH(QStringList, cashBalances);
        QFETCH(QStringList, bankBalances);
        TempRunDirectory run;
        JournalPeriod period(run, cash, bank);
        for (const QString &line : {QStringLiteral("1.00,0,1.00,0"), QStringLiteral("2.00,0,0,0")}) {
            TestEntry e = amounts(line);
            // A text that no reload would write, so a balance that was rewritten can be told from
            // one that was kept. A stored balance that is no amount does not stop the walk, in
            // contrast to an income or expense that is none.
            e.cashBalance = e.bankBalance = QStringLiteral("wrong");
            QVERIFY(period.append(e));
        }
        JournalModel model(run.state->periodTable, period.path());
        const QString problem = model.reload();
        QVERIFY2(problem.contains(named), qPrintable(problem));
        QCOMPARE(storedFields(period, 2, JournalField::CashBalance), cashBalances);
        QCOMPARE(storedFields(period, 2, JournalField::BankBalance), bankBalances);
        QCOMPARE(model.reload(), QString()); // said once, not at every reload
        // The report counts the unreadable opening as 0.
        QCOMPARE(model.instantReport().totalCashIn, Money::fromCents(300));
    }

    // Period settings that are not text (noise over the file) are reported, read as nothing and left as they
    // are: no stored balance is rebased on openings read out of garbage.
    void settingsThatAreNoTextAreReportedAndKept()
    {
        TempRunDirectory run;
        JournalPeriod period(run, QStringLiteral("100.00"), QStringLiteral("50.00"));
        for (const QString &line : {QStringLiteral("1.00,0,1.00,0"), QStringLiteral("2.00,0,0,0")}) {
            TestEntry e = amounts(line);
            e.cashBalance = e.bankBalance = QStringLiteral("wrong");
            QVERIFY(period.append(e));
        }
        // The test writes to the settings file directly, because the settings object takes texts
        // and could not produce this content.
        QFile file(period.settings().path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length 20 is passed because the data contains a zero byte, at which a construction
        // from the bare pointer would end.
        const QByteArray noise("\xff\xfe[csz]\nsqxjjy=\xb0\xec\x00\x01\n", 20);
        file.write(noise);
        file.close();
        const QByteArray before = period.tableBytes();
        JournalModel model(run.state->periodTable, period.path());
        const QString problem = model.reload();
        // The message has to name the file with the separators of the platform and to end by
        // saying that the stored balances were not recalculated.
        QVERIFY2(problem.contains(QDir::toNativeSeparators(period.settings().path()))
                && problem.endsWith(QStringLiteral("各笔账存放的余额未按本期设置重算。")),
            qPrintable(problem));
        QCOMPARE(period.tableBytes(), before);
        // The file must hold the same bytes as before, neither repaired nor replaced by defaults.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), noise);
    }

    // Three accounts: the opening bank balance sums their openings; each account's balance is its field in
    // the last record (its opening in an empty period); the per-account cells show the stored text.
    void severalBankAccounts()
    {
        TempRunDirectory run;
        JournalPeriod period(run, QStringLiteral("100.00"), QStringLiteral("999.99"));
        period.setAccounts({QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")},
            {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("30.50")});
        // The first checks run on the empty period, where the account balances can come from the
        // openings only.
        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        QVERIFY(model.multiBankAccounts());
        QCOMPARE(model.journalBankCount(), 3);
        QCOMPARE(model.openingBankText(), QStringLiteral("60.50"));
        QCOMPARE(model.accountBalance(3), Money::fromCents(3050));
        // The subtotal row has its full set of cells for three accounts even when the page has no
        // rows.
        QCOMPARE(model.showLastPage().subtotal.cells.size(), JournalColumn::count(3));

        // Five bank entries on account 2 and, in the last one, on account 3.
        Money bank = Money::fromCents(6050);
        for (int i = 1; i <= 5; ++i) {
            TestEntry e;
            e.bankIn = QStringLiteral("12.5");
            bank += Money::fromCents(1250);
            e.bankBalance = bank.toAmountText();
            e.accountFields[0] = QStringLiteral("0");
            e.accountFields[2] = QStringLiteral("10.00");
            e.accountFields[3] = QStringLiteral("12.5");
            // Account 2 starts at 20.00 and gains 12.50 an entry: 20.00 + 5 * 12.50 = 82.50 in the
            // last record.
            e.accountFields[5] = Money::fromCents(2000 + i * 1250).toAmountText();
            e.accountFields[8] = QStringLiteral("30.50");
            // Account 3 pays out 1.25 and falls from 30.50 to 29.25. The entry has no bank
            // expense, so the bank balance does not follow: it is summed from the bank amounts,
            // not from the account fields.
            if (i == 5) {
                e.accountFields[7] = QStringLiteral("1.25");
                e.accountFields[8] = QStringLiteral("29.25");
            }
            e.bankAccount = QStringLiteral("2");
            QVERIFY(period.append(e));
        }
        // Five records on pages of two leave record 5 alone on the last page, which makes page
        // sums and period sums differ.
        QVERIFY(model.setPageSize(2));
        QCOMPARE(model.reload(), QString());
        QCOMPARE(model.accountBalance(1), Money::fromCents(1000));
        QCOMPARE(model.accountBalance(2), Money::fromCents(8250));
        QCOMPARE(model.accountBalance(3), Money::fromCents(2925));

        const JournalPage &last = model.showLastPage();
        QCOMPARE(rowNumbers(last), QStringList {u"5"_qs});
        const QStringList &cells = last.rows.first().cells;
        QCOMPARE(cells.size(), JournalColumn::count(3));
        // The bank columns are formatted to two decimals, while the account cell below keeps the
        // stored "12.5".
        QCOMPARE(cells[JournalColumn::BankIn], QStringLiteral("12.50"));
        QCOMPARE(cells[JournalColumn::BankBalance], QStringLiteral("123.00"));
        QCOMPARE(cells[JournalColumn::accountIn(1)], QString());
        QCOMPARE(cells[JournalColumn::accountBalance(1)], QStringLiteral("10.00"));
        QCOMPARE(cells[JournalColumn::accountIn(2)], QStringLiteral("12.5")); // as stored
        QCOMPARE(cells[JournalColumn::accountOut(3)], QStringLiteral("1.25"));

        // Cash and bank cells of the subtotal sum the page; the per-account ones the whole period.
        const QStringList &lastSums = last.subtotal.cells;
        QCOMPARE(lastSums[JournalColumn::Reason], QStringLiteral("小  计"));
        QCOMPARE(lastSums[JournalColumn::BankIn], QStringLiteral("12.50"));
        QCOMPARE(lastSums[JournalColumn::CashIn], QStringLiteral("0.00"));
        // The page has one entry of 12.50, but the account column sums all five: 5 * 12.50 =
        // 62.50. The first page must show the same 62.50.
        QCOMPARE(lastSums[JournalColumn::accountIn(2)], QStringLiteral("62.50"));
        QCOMPARE(lastSums[JournalColumn::accountOut(2)], QStringLiteral("0.00"));
        QCOMPARE(lastSums[JournalColumn::accountOut(3)], QStringLiteral("1.25"));
        // A sum of balances has no meaning, so that cell stays empty.
        QCOMPARE(lastSums[JournalColumn::accountBalance(2)], QString());
        const JournalPage &first = model.showFirstPage();
        QCOMPARE(rowNumbers(first), (QStringList {u"1"_qs, u"2"_qs}));
        QCOMPARE(first.subtotal.cells[JournalColumn::BankIn], QStringLiteral("25.00"));
        QCOMPARE(first.subtotal.cells[JournalColumn::accountIn(2)], QStringLiteral("62.50"));

        // Back to one account: no per-account cells, sqyhjy is the opening again.
        period.setAccounts({QStringLiteral("工行")}, {QStringLiteral("10.00")});
        QCOMPARE(model.reload(), QString());
        QVERIFY(!model.multiBankAccounts());
        QCOMPARE(model.openingBankText(), QStringLiteral("999.99"));
        QCOMPARE(model.showLastPage().rows.first().cells.size(), int(JournalColumn::FixedCount));
    }

    // The cells of a row: "0" empty, amounts with thousands separators, the date as a date text.
    void rowCells()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        TestEntry e;
        e.reason = QStringLiteral("办公用品");
        e.cashIn = QStringLiteral("1234.5");
        e.cashBalance = QStringLiteral("1334.5");
        e.bankBalance = QStringLiteral("1234567.8");
        e.status = QStringLiteral("结账");
        e.date = QDate(2021, 3, 9);
        QVERIFY(period.append(e));
        // Read-only access keeps the invented bank balance. A model that may write would replace
        // it with the running sum before the page is shown.
        JournalModel model(run.state->periodTable, period.path(), JournalModel::Access::ReadOnly);
        model.reload();
        // value(0) gives an empty row when the page has none, so the comparison below fails
        // instead of an access outside the list.
        const JournalRow row = model.showLastPage().rows.value(0);
        QCOMPARE(row.recordNumber, qint64(1));
        QCOMPARE(row.cells,
            (QStringList {u"1"_qs, u"办公用品"_qs, u"1,234.50"_qs, u""_qs, u"1,334.50"_qs, u""_qs, u""_qs,
                u"1,234,567.80"_qs, u"2021年3月9日"_qs, u"结账"_qs}));
        // Sums of zero are written as 0.00, while the zero cells of a row are empty. Number,
        // balances, date and status have no sum and stay blank.
        QCOMPARE(model.shownPage().subtotal.cells,
            (QStringList {u""_qs, u"小  计"_qs, u"1,234.50"_qs, u"0.00"_qs, u""_qs, u"0.00"_qs, u"0.00"_qs, u""_qs,
                u""_qs, u""_qs}));
    }

    // Each page view reads its own records; the rows carry the record numbers.
    void pageViewsReadTheirRecords()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        // With the default page size of twenty, 45 records make the pages 1-20, 21-40 and 41-45.
        QVERIFY(period.appendCashEntries(45, Money::fromCents(10000), Money()));
        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());
        QCOMPARE(rowNumbers(model.showLastPage()), (QStringList {u"41"_qs, u"42"_qs, u"43"_qs, u"44"_qs, u"45"_qs}));
        QCOMPARE(model.shownPage().rows.first().cells[JournalColumn::Reason], QStringLiteral("收入41"));
        // Just the five rows of the page are summed: 41 + 42 + 43 + 44 + 45 = 215.
        QCOMPARE(model.shownPage().subtotal.cells[JournalColumn::CashIn], QStringLiteral("215.00"));
        QCOMPARE(model.showPreviousPage().rows.size(), 20);
        QCOMPARE(model.shownPage().rows.first().recordNumber, qint64(21));
        // showPage takes the number as text and returns the problem, so an empty result means that
        // the page was changed.
        QCOMPARE(model.showPage(QStringLiteral("1")), QString());
        QCOMPARE(model.shownPage().rows.last().recordNumber, qint64(20));
        // A page that does not exist is refused and the shown page stays where it was, still
        // ending at record 20.
        QCOMPARE(model.showPage(QStringLiteral("9")), QStringLiteral("第9页不存在。"));
        QCOMPARE(model.shownPage().rows.last().recordNumber, qint64(20));
        // Counts from the last record of the period, 45 + 1, although the first page is the one
        // shown.
        QCOMPARE(model.nextEntryNumber(), qint64(46));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class definition.
TOLVANE_TEST(JournalModelTest)
#include "JournalModelTest.moc"

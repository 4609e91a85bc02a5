/*
 * Drives JournalModel against a period's record table and checks saves, modifies, deletes, reloads
 * and rebuilds by what they store. A test fills the model's draft, runs the operation, then
 * compares the outcome, the raw fields and the running totals with worked values. Totals are also
 * compared with those of a second model that walks the stored records afresh, so a posting that
 * drifts from the table is noticed. Failure cases make the table refuse writes, compare its bytes
 * before and after, and mostly lift the refusal and try again on the same model.
 */
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The position in this list is the account number less one. The three openings given with it add
// up to 50.00, the bank opening the expected balances start from.
const QStringList threeAccounts {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};

// A period and its journal model, with one bank account or with three (openings 10.00, 20.00, 20.00).
class Entries
{
public:
    explicit Entries(bool severalAccounts = false) : period(run), model(run.state->periodTable, period.path())
    {
        // The accounts are set before the first reload, so that the walk already starts from the
        // three openings.
        if (severalAccounts)
            period.setAccounts(
                threeAccounts, {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("20.00")});
        reload();
    }

    void reload()
    {
        // A QVERIFY here would only leave this helper and let the test run on with a model that is
        // not loaded, so a problem ends the whole run instead.
        const QString problem = model.reload();
        if (!problem.isEmpty())
            qFatal("reload: %s", qPrintable(problem));
    }

    // Types an entry as the import or the form would and saves it; the account is the choice of a bank kind.
    EntryOutcome save(int kind, const QString &amount, std::optional<int> account = std::nullopt,
        const QString &reason = QStringLiteral("事由"))
    {
        // Only these fields are set. Whatever a test put into the draft beforehand, such as
        // pictures or an earlier account number, goes into the save with them.
        EntryDraft &draft = model.draft();
        draft.reason = reason;
        draft.date = QDate(2021, 3, 5);
        draft.amount = amount;
        model.chooseKind(entryKindFromNumber(kind));
        // Kinds 0 and 1 are cash only, so an account passed with them is ignored. With a single
        // account no choice is made at all, and with several a nullopt is the cancelled choice.
        if (kind >= 2 && model.multiBankAccounts())
            model.setBankAccount(account);
        return model.saveEntry();
    }

    // The row of record n chosen on its page, as the cashier chooses it.
    bool choose(qint64 record)
    {
        model.showPageOf(record);
        return chooseJournalRecord(model, record);
    }

    QStringList fields(int field) const
    {
        // Records count from 1 and the list from 0, so record n is found at index n - 1.
        QStringList texts;
        for (qint64 r = 1; r <= run.state->periodTable.recordCount(); ++r)
            texts << period.field(r, field);
        return texts;
    }

    // What a fresh walk over the stored records gives; it must also find every stored balance right.
    QStringList walkedTotals()
    {
        // Reloading a model rewrites stored balances that differ from its walk. Unchanged bytes
        // therefore prove that the balances were right, while changed bytes give a one-element
        // list that cannot equal the six or more texts of totals(). A wrong table is mended as a
        // side effect, so take the model's own totals independently of this call.
        JournalModel fresh(run.state->periodTable, period.path());
        const QByteArray before = period.tableBytes();
        fresh.reload();
        if (period.tableBytes() != before)
            return {QStringLiteral("stored balances were wrong")};
        return totals(fresh);
    }

    static QStringList totals(const JournalModel &m)
    {
        // The order is fixed: cash in, out and balance, then the same for the bank, then income,
        // expense and balance of each account. Three accounts give 6 + 9 = 15 texts.
        const InstantReport &r = m.instantReport();
        QStringList texts {r.totalCashIn.toAmountText(), r.totalCashOut.toAmountText(),
            r.runningCashBalance.toAmountText(), r.totalBankIn.toAmountText(), r.totalBankOut.toAmountText(),
            r.runningBankBalance.toAmountText()};
        for (int k = 1; k <= m.journalBankCount(); ++k)
            texts << m.accountIncomeTotal(k).toAmountText() << m.accountExpenseTotal(k).toAmountText()
                  << m.accountBalance(k).toAmountText();
        return texts;
    }

    // The order of these members matters: period is built from run, and model from both. C++
    // initialises them as declared here and destroys them in reverse, so the model goes first.
    TempRunDirectory run;
    JournalPeriod period;
    JournalModel model;
};

// 21 per-account fields from "in,out,balance" of the first accounts; the others hold "0".
QStringList accountFields(const QString &accounts)
{
    // Commas and semicolons split alike, the semicolon only sets the accounts apart for the
    // reader. An empty text is handled on its own because split() would return one empty string,
    // which would then take the place of the first "0".
    QStringList fields
        = accounts.isEmpty() ? QStringList() : accounts.split(QRegularExpression(QStringLiteral("[,;]")));
    // Seven accounts with three fields each make 21. Three accounts fill nine of them and twelve
    // zeros follow.
    while (fields.size() < 21)
        fields << QStringLiteral("0");
    return fields;
}

// Ten entries of every kind over three accounts; record 3 is 10.00 into account 1.
void saveTenEntries(Entries &e)
{
    // The tests depend on the position of these entries: record 1 is the 100.00 in cash, record 3
    // is the one modified and record 4 the one deleted.
    struct Entry
    {
        int kind;
        const char *amount;
        int account;
    };
    // From openings of 100.00 cash and 50.00 bank the ten end at 180.00 cash and 66.00 bank.
    // Account 1 ends at 33.00, account 2 at 18.00 and account 3 at 15.00, which add up to the bank
    // balance.
    const Entry entries[] = {{0, "100", 0}, {2, "10", 1}, {2, "10", 1}, {3, "3", 2}, {1, "20", 0}, {4, "5", 3},
        {5, "7", 1}, {2, "1", 2}, {0, "2", 0}, {3, "4", 1}};
    for (const Entry &entry : entries) {
        const EntryOutcome outcome = e.save(entry.kind, QString::fromUtf8(entry.amount), entry.account);
        if (!outcome.isDone())
            qFatal("save: %s", qPrintable(outcome.refusal + outcome.failure));
    }
}

// The balance fields of a record (现金余额, 银行余额, 银行1余 .. 银行3余) as numbers.
QList<Money> balancesOf(const QStringList &record)
{
    // The result is ordered cash, bank, account 1, 2, 3, and callers add their changes by that
    // index. Field numbers start at 1 and the list at 0, hence the field - 1.
    QList<Money> balances;
    for (const int field : std::initializer_list<int> {JournalField::CashBalance, JournalField::BankBalance,
             JournalField::accountBalance(1), JournalField::accountBalance(2), JournalField::accountBalance(3)})
        balances << Money::parse(record[field - 1]);
    return balances;
}

// A record without its balance fields.
QStringList withoutBalances(QStringList record)
{
    // The fields are removed from the highest number down. Going upwards, each removal would shift
    // the ones still to come and the wrong fields would be taken out.
    for (const int field : std::initializer_list<int> {JournalField::accountBalance(3), JournalField::accountBalance(2),
             JournalField::accountBalance(1), JournalField::BankBalance, JournalField::CashBalance})
        record.removeAt(field - 1);
    return record;
}

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating matters when the new text is shorter, since the tail of the old one would otherwise
// stay. A short write counts as a failure.
bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Makes the balances of a period with two records unknown for the reason named (spoil), or mends what it
// did; false when the cause has no mending here.
bool spoilOrMend(JournalPeriod &period, const QString &cause, bool spoil)
{
    // Each cause is undone with the value the period had before, 100.00 and 50.00 for the
    // openings, because the records were appended with balances that start there.
    const PeriodSettings settings = period.settings();
    if (cause == u"cash opening not an amount")
        return settings.setText(PeriodSettings::openingCash, spoil ? QStringLiteral("abc") : QStringLiteral("100.00"));
    if (cause == u"bank opening missing") {
        if (!spoil)
            return settings.setText(PeriodSettings::openingBank, QStringLiteral("50.00"));
        // The key is cut out together with its value, so the setting is absent and not merely
        // empty. This needs the exact text in the file, as replace() leaves the bytes alone when
        // it finds nothing.
        QByteArray text = fileBytes(settings.path());
        text.replace("sqyhjy = 50.00", "");
        return writeFileBytes(settings.path(), text);
    }
    if (cause == u"settings not UTF-8") {
        QByteArray text = fileBytes(settings.path());
        // The first byte, 0xb4, is a continuation byte that cannot begin a UTF-8 character, so the
        // text as a whole does not decode. Mending removes exactly these bytes again.
        const QByteArray unitName = "dwmc = \xb4\xe5\xce\xaf\xbb\xe1\n"; // 村委会 in GBK
        if (spoil)
            text += unitName;
        else
            text.replace(unitName, "");
        return writeFileBytes(settings.path(), text);
    }
    if (cause == u"more than seven accounts") {
        QStringList names;
        QStringList openings;
        // Eight is one more than the seven accounts a record has fields for. When mending, the
        // loop does not run and empty lists are set.
        for (int k = 1; spoil && k <= 8; ++k) {
            names << QStringLiteral("银行") + QString::number(k);
            openings << QStringLiteral("1.00");
        }
        period.setAccounts(names, openings);
        return true;
    }
    // Only the type noted in the catalogue changes here, the stored amounts stay as they are.
    if (cause == u"field type changed")
        return period.runSql(QByteArray("UPDATE catalogue SET type='") + (spoil ? "integer" : "text")
            + "' WHERE position=" + QByteArray::number(JournalField::CashOut));
    if (cause == u"fields missing") {
        // The catalogue rows and the matching columns go together, which leaves a table that
        // agrees with itself but has just 20 fields.
        QByteArray sql = "DELETE FROM catalogue WHERE position > 20;";
        for (int n = 21; n <= JournalField::Count; ++n)
            sql += "ALTER TABLE records DROP COLUMN c" + QByteArray::number(n) + ';';
        // The dropped columns are not brought back: a mend runs nothing and returns false, so a
        // test has to stop before asking for one.
        return spoil && period.runSql(sql);
    }
    // Column c3 is the cash income, 10.00 in record 1. The value 1..2 begins like a number but is
    // not an amount.
    if (cause == u"stored amount not an amount")
        return period.runSql(QByteArray("UPDATE records SET c3='") + (spoil ? "1..2" : "10.00") + "' WHERE recno=1");
    // The bytes are the digit 3 and a lone continuation byte. The cast stores them as text without
    // checking the encoding, so the column type stays right and only decoding fails.
    if (cause == u"stored amount not UTF-8")
        return period.runSql(
            QByteArray("UPDATE records SET c4=") + (spoil ? "CAST(x'33b5' AS TEXT)" : "'3.00'") + " WHERE recno=2");
    if (cause == u"repair not written") {
        // A wrong stored balance, which the reload cannot rewrite while another writer holds the table.
        period.table().gotoRecord(2);
        // Nothing has to be written to mend this. Once the other writer is gone, the reload itself
        // replaces the 1.00 with the true balance, 100.00 + 10.00 - 3.00 = 107.00.
        return !spoil || period.table().writeField(JournalField::CashBalance, QStringLiteral("1.00"));
    }
    qFatal("unknown cause");
    return false;
}

// A save of 1.00 in cash, or a modify of record 1 to 20.00, or the delete of record 1.
EntryOutcome writeEntry(JournalModel &model, const QString &operation)
{
    // Each operation sets up its own form or choice from the start, so it can be called again on
    // the same model after a refusal and asks for the same write.
    if (operation == u"save") {
        model.draft().date = QDate(2021, 3, 5);
        model.draft().amount = QStringLiteral("1");
        model.chooseKind(EntryKind::CashIn);
        return model.saveEntry();
    }
    // The first page is shown before the choice because record 1 is chosen from the rows on view.
    model.showFirstPage();
    if (!chooseJournalRecord(model, 1))
        qFatal("record 1 not shown");
    if (operation == u"modify") {
        model.draft().amount = QStringLiteral("20");
        return model.modifyChosenEntry();
    }
    return model.deleteChosenEntry();
}
} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name with
// _data added. Every test builds its own period, so no records carry over from one to the next.
class JournalEntriesTest : public QObject
{
    Q_OBJECT
private slots:
    // One earlier record, then an entry of 12.5 (typed, never left) of each kind. With one account the
    // per-account fields stay "0"; with three the chosen account 3 moves and every balance carries on.
    void routingAndPosting_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amounts"); // 现金收入,现金支出,银行收入,银行支出
        QTest::addColumn<QString>("cashBalance");
        QTest::addColumn<QString>("bankBalance");
        QTest::addColumn<QString>("accounts");
        QTest::addColumn<QString>("bankCount");
        // The accounts after the earlier entry of 5.00 into account 2: openings 10.00, 20.00 and
        // 20.00 become 10.00, 25.00 and 20.00. It is also the expected result wherever the entry
        // itself moves no account.
        const QString before = QStringLiteral("0,0,10.00;0,0,25.00;0,0,20.00");
        // The values must be streamed in the order in which the columns were added, as Qt Test
        // matches them by position and type.
        const auto row = [](const char *name, const char *mode, int kind, const char *amounts, const char *cash,
                             const char *bank, const QString &accounts, const char *count) {
            QTest::newRow(name) << mode << kind << amounts << cash << bank << accounts << count;
        };
        // Cash starts at 100.00 and the earlier entry adds 1.00, so 12.50 more gives 113.50 and
        // 12.50 less gives 88.50.
        row("one: 现金收入", "one", 0, "12.50,0,0,0", "113.50", "50.00", u""_qs, "0");
        row("one: 现金支出", "one", 1, "0,12.50,0,0", "88.50", "50.00", u""_qs, "0");
        // With one account nobody is asked for a choice, so the number 3 that the test left in the
        // draft is stored as it stands. The cash kinds put "0" there instead.
        row("one: 转帐收入", "one", 2, "0,0,12.50,0", "101.00", "62.50", u""_qs, "3");
        row("one: 转帐支出", "one", 3, "0,0,0,12.50", "101.00", "37.50", u""_qs, "3");
        row("one: 银行取现金", "one", 4, "12.50,0,0,12.50", "113.50", "37.50", u""_qs, "3");
        row("one: 现金存银行", "one", 5, "0,12.50,12.50,0", "88.50", "62.50", u""_qs, "3");
        row("one: no kind", "one", -1, "", "", "", u""_qs, "");
        row("three: 现金收入", "chosen", 0, "12.50,0,0,0", "112.50", "55.00", before, "0");
        row("three: 现金支出", "chosen", 1, "0,12.50,0,0", "87.50", "55.00", before, "0");
        // The bank balance stands at 50.00 + 5.00 = 55.00 before this entry. Adding 12.50 makes
        // 67.50, and account 3 goes from 20.00 to 32.50 with 12.50 as its income.
        row("three: 转帐收入", "chosen", 2, "0,0,12.50,0", "100.00", "67.50", u"0,0,10.00;0,0,25.00;12.50,0,32.50"_qs,
            "3");
        row("three: 转帐支出", "chosen", 3, "0,0,0,12.50", "100.00", "42.50", u"0,0,10.00;0,0,25.00;0,12.50,7.50"_qs,
            "3");
        // A transfer between cash and bank posts the amount twice: cash rises from 100.00 to
        // 112.50 while the bank falls from 55.00 to 42.50 and account 3 from 20.00 to 7.50.
        row("three: 银行取现金", "chosen", 4, "12.50,0,0,12.50", "112.50", "42.50",
            u"0,0,10.00;0,0,25.00;0,12.50,7.50"_qs, "3");
        row("three: 现金存银行", "chosen", 5, "0,12.50,12.50,0", "87.50", "67.50",
            u"0,0,10.00;0,0,25.00;12.50,0,32.50"_qs, "3");
        row("three: no kind", "chosen", -1, "", "", "", u""_qs, "");
        // A cancelled choice still saves the entry. The bank total moves to 67.50, but no account
        // does, so the accounts keep adding up to 55.00, and the account number is stored empty.
        row("cancelled: 转帐收入", "cancelled", 2, "0,0,12.50,0", "100.00", "67.50", before, "");
        row("cancelled: 转帐支出", "cancelled", 3, "0,0,0,12.50", "100.00", "42.50", before, "");
        row("cancelled: 银行取现金", "cancelled", 4, "12.50,0,0,12.50", "112.50", "42.50", before, "");
        row("cancelled: 现金存银行", "cancelled", 5, "0,12.50,12.50,0", "87.50", "67.50", before, "");
    }

    void routingAndPosting()
    {
        QFETCH(QString, mode);
        QFETCH(int, kind);
        QFETCH(QString, amounts);
        QFETCH(QString, cashBalance);
        QFETCH(QString, bankBalance);
        QFETCH(QString, accounts);
        QFETCH(QString, bankCount);
        const bool several = mode != QStringLiteral("one");
        // The mode decides the period as well as the choice: "chosen" and "cancelled" both run on
        // three accounts and differ only in the account handed to save().
        Entries e(several);
        // The earlier entry: 1.00 cash in, or 5.00 into account 2.
        QVERIFY(several ? e.save(2, QStringLiteral("5"), 2).isDone() : e.save(0, QStringLiteral("1")).isDone());
        e.model.draft().bankAccount = QStringLiteral("3"); // the account of an entry before
        e.model.draft().pictures[1] = QByteArray("picture 2");

        const EntryOutcome outcome = e.save(kind, QStringLiteral("12.5"),
            mode == QStringLiteral("chosen") ? std::optional<int>(3) : std::nullopt, QStringLiteral("办公费"));
        // Without a kind there is nothing to route the amount by, so the save is refused before
        // any write. The other columns of these rows are empty and are not looked at.
        if (kind < 0) {
            QCOMPARE(outcome.refusal, QStringLiteral("请选择登账科目"));
            QCOMPARE(e.run.state->periodTable.recordCount(), qint64(1));
            return;
        }
        QCOMPARE(outcome.refusal, QString());
        QCOMPARE(outcome.record, qint64(2));
        const QStringList stored = e.period.record(2);
        // Field numbers start at 1 and this list at 0: indexes 2 to 5 hold the four amounts, 7 to
        // 10 status, kind, cash and bank balance, 11 to 31 the account fields, and 42 the bank
        // account number.
        QCOMPARE(stored.size(), 43);
        QCOMPARE(stored.mid(0, 2), (QStringList {u"2"_qs, u"办公费"_qs}));
        QCOMPARE(stored.mid(2, 4).join(u','), amounts);
        // The text is parsed as an ISO date and time and only its day is compared.
        QCOMPARE(QDateTime::fromString(stored[6], Qt::ISODate).date(), QDate(2021, 3, 5));
        QCOMPARE(stored.mid(7, 4), (QStringList {u""_qs, QString::number(kind), cashBalance, bankBalance}));
        QCOMPARE(stored.mid(11, 21), accountFields(accounts));
        e.run.state->periodTable.gotoRecord(2);
        QCOMPARE(e.run.state->periodTable.readField(JournalField::voucher(2)).toByteArray(), QByteArray("picture 2"));
        QVERIFY(e.run.state->periodTable.readField(JournalField::voucher(1)).toByteArray().isEmpty());
        QCOMPARE(stored[42], bankCount);

        // The report and the balances moved by this entry alone, as a walk over the records finds them.
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
        // The walk compares the model with its own table. These worked balances are needed
        // besides, since a wrong posting could agree with itself in both places.
        QCOMPARE(e.model.instantReport().runningCashBalance.toAmountText(), cashBalance);
        QCOMPARE(e.model.nextEntryNumber(), qint64(3));
        // What carries over to the next entry: kind, date and account; the rest is cleared.
        const EntryDraft &next = e.model.draft();
        QCOMPARE(next.kind, entryKindFromNumber(kind));
        QCOMPARE(next.date, QDate(2021, 3, 5));
        QCOMPARE(next.bankAccount, bankCount);
        QCOMPARE(next.entryNumber, qint64(3));
        QCOMPARE(next.amount, QStringLiteral("0"));
        QCOMPARE(next.reason, QString());
        QCOMPARE(next.routed, RoutedAmounts());
        // The picture set before the save has to be gone, or it would be stored a second time with
        // the next entry.
        QVERIFY(next.pictures[1].isEmpty());
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << -1 << "5"
                                 << "请选择登账科目";
        // With both missing, the message about the kind wins, which fixes the order of the two
        // checks.
        QTest::newRow("no kind, no amount") << -1 << ""
                                            << "请选择登账科目";
        // A save treats as not filled in whatever comes to no cents: 0.004 rounds to zero, and abc
        // has no number at its start.
        for (const char *zero : {"0", "", "0.00", "0.000", " 0", "0.004", "abc"})
            QTest::newRow(qPrintable(QStringLiteral("amount \"%1\"").arg(QString::fromUtf8(zero))))
                << 0 << zero << "不要忘了填写金额";
        // The message repeats the text as typed, not a tidied amount. The next row shows it by the
        // space that is kept in front of -0.01.
        QTest::newRow("negative") << 1 << "-5"
                                  << "金额确认是-5吗,不符合财务操作规范。";
        QTest::newRow("negative cents") << 2 << " -0.01"
                                        << "金额确认是 -0.01吗,不符合财务操作规范。";
        // These begin with a number but do not follow the form of an amount, so they get a message
        // of their own instead of being cut down to the part that could be read.
        for (const char *malformed : {"1,2,3", "1..2", "12abc", "1,234,"})
            QTest::newRow(qPrintable(QStringLiteral("not an amount \"%1\"").arg(QString::fromUtf8(malformed))))
                << 0 << malformed
                << QStringLiteral("金额“%1”不是正确的金额，请重新填写。").arg(QString::fromUtf8(malformed));
        // The limit is 999999999999.99. The second text is only half a cent above it and must be
        // refused rather than rounded down to fit.
        for (const char *large : {"1000000000000", "999999999999.995", "123456789012345678"})
            QTest::newRow(qPrintable(QStringLiteral("too large \"%1\"").arg(QString::fromUtf8(large))))
                << 2 << large << "金额超出范围，最多只能填写999999999999.99元。";
    }

    // A refused save changes nothing: no record, no posting, the form as typed.
    void saveRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Entries e(true);
        const QByteArray before = e.period.tableBytes();
        const QStringList totals = Entries::totals(e.model);
        const EntryOutcome outcome = e.save(kind, amount, 1);
        QCOMPARE(outcome.refusal, message);
        QVERIFY(!outcome.isDone());
        QCOMPARE(e.period.tableBytes(), before);
        QCOMPARE(Entries::totals(e.model), totals);
        QCOMPARE(e.model.draft().amount, amount);
        QCOMPARE(e.model.draft().reason, QStringLiteral("事由"));
        // The account fields of the form must not show a posting that was not made: income stays
        // "0" and the balance stays at the opening of 10.00.
        QCOMPARE(e.model.draft().accountIn(1), QStringLiteral("0"));
        QCOMPARE(e.model.draft().accountBalance(1), QStringLiteral("10.00"));
    }

    // Sums beyond the largest amount that can be typed are read as they are stored: a save and a modify
    // continue from them to the cent, and the largest amount that can be typed is saved.
    void balancesBeyondTheTypedRange()
    {
        TempRunDirectory run;
        // Both openings are zero, so every balance below is a sum of the records alone. The first
        // three are appended directly, because a save would refuse amounts of this size.
        JournalPeriod period(run, QStringLiteral("0.00"), QStringLiteral("0.00"));
        QVERIFY(period.appendWithBalances({QStringLiteral("999999999999999.99,0,0,0"),
                                              QStringLiteral("999999999999999.99,0,0,0"), QStringLiteral("1.00,0,0,0")},
            Money(), Money()));
        // Twice 999999999999999.99 plus 1.00. In cents this is about 2 * 10^17, above 2^53, where
        // a double can no longer hold each whole cent, so the last digits show whether the
        // arithmetic stays exact.
        QCOMPARE(period.field(3, JournalField::CashBalance), QStringLiteral("2000000000000000.98"));
        JournalModel model(run.state->periodTable, period.path());
        QCOMPARE(model.reload(), QString());

        model.draft().date = QDate(2021, 3, 5);
        model.draft().amount = QStringLiteral("999999999999.99");
        model.chooseKind(EntryKind::CashIn);
        QVERIFY(model.saveEntry().isDone());
        QCOMPARE(period.field(4, JournalField::CashBalance), QStringLiteral("2001000000000000.97"));

        model.showPageOf(3);
        QVERIFY(chooseJournalRecord(model, 3));
        model.draft().amount = QStringLiteral("2");
        // Record 3 goes from 1.00 to 2.00, so its own balance and that of record 4 each rise by
        // exactly 1.00.
        QVERIFY(model.modifyChosenEntry().isDone());
        QCOMPARE(period.field(3, JournalField::CashBalance), QStringLiteral("2000000000000001.98"));
        QCOMPARE(period.field(4, JournalField::CashBalance), QStringLiteral("2001000000000001.97"));
        QCOMPARE(model.instantReport().runningCashBalance.toAmountText(), QStringLiteral("2001000000000001.97"));
        const QByteArray written = period.tableBytes();
        // A reload repairs balances it disagrees with, so unchanged bytes show that these large
        // sums are read back just as they were written.
        JournalModel fresh(run.state->periodTable, period.path());
        QCOMPARE(fresh.reload(), QString());
        QCOMPARE(period.tableBytes(), written);
    }

    // A failed append is told; the table, the report, the account balances and the form are as before.
    void failedAppendChangesNothing()
    {
        Entries e(true);
        QVERIFY(e.save(2, QStringLiteral("5.00"), 1).isDone());
        QVERIFY(e.period.refuseAppends());
        const QByteArray before = e.period.tableBytes();
        const QStringList totals = Entries::totals(e.model);

        const EntryOutcome outcome = e.save(3, QStringLiteral("7"), 2, QStringLiteral("付款"));
        QVERIFY2(outcome.failure.startsWith(QStringLiteral("保存失败：")), qPrintable(outcome.failure));
        QVERIFY(!outcome.isDone());
        QCOMPARE(e.period.tableBytes(), before);
        QCOMPARE(Entries::totals(e.model), totals);
        QCOMPARE(e.model.nextEntryNumber(), qint64(2));
        // The form keeps what the cashier typed, including the account, but the posting tried on
        // it is taken back: nothing out of account 2 and still its 20.00.
        const EntryDraft &draft = e.model.draft();
        QCOMPARE(draft.amount, QStringLiteral("7"));
        QCOMPARE(draft.reason, QStringLiteral("付款"));
        QCOMPARE(draft.bankAccount, QStringLiteral("2"));
        QCOMPARE(draft.accountOut(2), QStringLiteral("0"));
        QCOMPARE(draft.accountBalance(2), QStringLiteral("20.00"));

        // The next try, once the file takes writes again, posts once.
        QVERIFY(e.period.allowWrites());
        QVERIFY(e.model.saveEntry().isDone());
        // 20.00 less 7.00 is 13.00. Had the failed try stayed posted in the draft, the second
        // would have ended at 6.00. Account 1 carries on the 15.00 of record 1.
        QCOMPARE(e.period.field(2, JournalField::accountBalance(2)), QStringLiteral("13.00"));
        QCOMPARE(e.period.field(2, JournalField::accountBalance(1)), QStringLiteral("15.00"));
    }

    // Record 3 of 10 modified: it and every later record move by the change, earlier records and every
    // later 银行计数 stay; the report is what a walk finds.
    void modifyRebasesLaterRecords_data()
    {
        // Record 3 starts as 10.00 into account 1. Each list of deltas is the new posting less
        // that old one, in whole units, in the order of balancesOf().
        QTest::addColumn<int>("kind"); // -1: the kind the row gave
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("deltas"); // cash, bank, account 1, 2, 3
        QTest::addColumn<QString>("bankCount");
        QTest::newRow("amount 10 → 25") << -1 << 0 << "25"
                                        << "0,15,15,0,0"
                                        << "1";
        QTest::newRow("account 1 → 2") << 2 << 2 << "10.00"
                                       << "0,0,-10,10,0"
                                       << "2";
        QTest::newRow("to cash income") << 0 << 0 << "10.00"
                                        << "10,-10,-10,0,0"
                                        << "0";
        // The old income of 10 is taken back and an expense of 10 posted, so the bank falls by 20.
        // Account 1 loses its 10 and account 3 pays 10.
        QTest::newRow("to an expense of account 3") << 3 << 3 << "10"
                                                    << "0,-20,-10,0,-10"
                                                    << "3";
        // The -1 becomes a cancelled choice. The amount stays in the bank total, so that does not
        // move, but account 1 loses it and no other account receives it.
        QTest::newRow("account choice cancelled") << 2 << -1 << "10"
                                                  << "0,0,-10,0,0"
                                                  << "";
        QTest::newRow("reason only") << -1 << 0 << "10.00"
                                     << "0,0,0,0,0"
                                     << "1";
    }

    void modifyRebasesLaterRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, account);
        QFETCH(QString, amount);
        QFETCH(QString, deltas);
        QFETCH(QString, bankCount);
        Entries e(true);
        saveTenEntries(e);
        QList<QStringList> before;
        for (qint64 r = 1; r <= 10; ++r)
            before << e.period.record(r);
        const bool noBalanceChanges = deltas == QStringLiteral("0,0,0,0,0");
        if (noBalanceChanges)
            QVERIFY(e.period.refuseRewritesFrom(4)); // a later record that is rewritten fails the modify

        QVERIFY(e.choose(3));
        QCOMPARE(e.model.draft().kind, EntryKind::TransferIn);
        QCOMPARE(e.model.draft().amount, QStringLiteral("10.00"));
        QCOMPARE(e.model.draft().bankAccount, QStringLiteral("1"));
        e.model.draft().reason = QStringLiteral("改后事由");
        e.model.draft().amount = amount;
        // With kind -1 the form is left with the kind and account that choosing the row loaded,
        // which is how an edit of just the amount or the reason works.
        if (kind >= 0) {
            e.model.chooseKind(entryKindFromNumber(kind));
            if (kind >= 2)
                e.model.setBankAccount(account > 0 ? std::optional<int>(account) : std::nullopt);
        }
        const EntryOutcome outcome = e.model.modifyChosenEntry();
        QVERIFY2(outcome.isDone(), qPrintable(outcome.refusal + outcome.failure));
        QCOMPARE(outcome.record, qint64(3));

        QCOMPARE(e.period.record(1), before[0]);
        QCOMPARE(e.period.record(2), before[1]);
        QList<Money> delta;
        for (const QString &d : deltas.split(u','))
            delta << Money::fromCents(d.toInt() * 100);
        for (qint64 r = 3; r <= 10; ++r) {
            const QStringList after = e.period.record(r);
            // The expected balances are the old ones moved by the same deltas in every record from
            // 3 on, the modified one included. Its remaining fields are checked separately below,
            // as they are meant to change.
            QList<Money> expected = balancesOf(before[r - 1]);
            for (int i = 0; i < expected.size(); ++i)
                expected[i] += delta[i];
            QCOMPARE(balancesOf(after), expected);
            if (r > 3)
                QCOMPARE(withoutBalances(after), withoutBalances(before[r - 1]));
        }
        const QStringList modified = e.period.record(3);
        QCOMPARE(modified[JournalField::Reason - 1], QStringLiteral("改后事由"));
        QCOMPARE(modified[JournalField::BankAccountNumber - 1], bankCount);
        QCOMPARE(modified[JournalField::Status - 1], QString());
        // The refusal is lifted before the walk. Its reload has to be able to write a repair, as a
        // blocked one would leave the bytes equal and hide a wrong balance.
        if (noBalanceChanges)
            QVERIFY(e.period.allowWrites());
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
        // A modify that went through ends the choice and turns the form into a new entry, numbered
        // one past the ten records.
        QCOMPARE(e.model.chosenRecord(), qint64(0));
        QCOMPARE(e.model.draft().entryNumber, qint64(11));
        QCOMPARE(e.model.draft().amount, QStringLiteral("0"));
    }

    // Record 1 starts from the openings; the last record of a full page shows that page; the pictures stay;
    // paging between the choice and the modify still edits the chosen record.
    void modifyFirstLastAndAfterPaging()
    {
        Entries e(true);
        // The picture is set anew in each round because a finished save clears the form.
        for (int i = 1; i <= 20; ++i) {
            e.model.draft().pictures[0] = QByteArray("voucher ") + QByteArray::number(i);
            QVERIFY(e.save(2, QStringLiteral("1"), 1).isDone());
        }
        QVERIFY(e.choose(1));
        e.model.draft().amount = QStringLiteral("5");
        QVERIFY(e.model.modifyChosenEntry().isDone());
        QCOMPARE(e.period.field(1, JournalField::BankBalance), QStringLiteral("55.00"));
        QCOMPARE(e.period.field(1, JournalField::accountBalance(1)), QStringLiteral("15.00"));
        // The opening of 10.00, the 5.00 now in record 1 and nineteen entries of 1.00 make 34.00.
        QCOMPARE(e.period.field(20, JournalField::accountBalance(1)), QStringLiteral("34.00"));
        e.run.state->periodTable.gotoRecord(1);
        QCOMPARE(e.run.state->periodTable.readField(JournalField::voucher(1)).toByteArray(), QByteArray("voucher 1"));

        // Showing other pages after the choice must not redirect the edit. Record 20 gets the
        // 2.00, its balance rises from 34.00 to 35.00, and record 19 keeps its 1.00.
        QVERIFY(e.choose(20));
        e.model.showFirstPage();
        e.model.showLastPage();
        e.model.draft().amount = QStringLiteral("2");
        const EntryOutcome outcome = e.model.modifyChosenEntry();
        QCOMPARE(outcome.record, qint64(20));
        QCOMPARE(e.period.field(20, JournalField::BankIn), QStringLiteral("2.00"));
        QCOMPARE(e.period.field(20, JournalField::accountBalance(1)), QStringLiteral("35.00"));
        QCOMPARE(e.period.field(19, JournalField::BankIn), QStringLiteral("1.00"));
        const JournalPage &page = e.model.showPageOf(outcome.record);
        QCOMPARE(e.model.paging().journalCurrentPage(), qint64(1));
        QCOMPARE(page.rows.size(), 20);
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
    }

    void modifyRefusals_data()
    {
        QTest::addColumn<bool>("withKind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << false << "5"
                                 << "请选择登账科目";
        QTest::newRow("empty") << true << ""
                               << "不要忘了填写金额。";
        QTest::newRow("0") << true << "0"
                           << "不要忘了填写金额。";
        QTest::newRow("negative") << true << "-5"
                                  << "金额确认是-5吗,不符合操作规范。";
        // A modify calls this text a wrong amount, whereas a save counts the same text as not
        // filled in. The two operations also word their other messages differently, so they need
        // separate tables.
        QTest::newRow("no number") << true << "abc"
                                   << "金额“abc”不是正确的金额，请重新填写。";
        QTest::newRow("not an amount") << true << "1,2,3"
                                       << "金额“1,2,3”不是正确的金额，请重新填写。";
        QTest::newRow("too large") << true << "123456789012345678"
                                   << "金额超出范围，最多只能填写999999999999.99元。";
        // An empty message marks the row that is accepted. A modify takes "0.00" although it
        // refuses "0", while a save refuses both.
        QTest::newRow("0.00 passes") << true << "0.00" << QString();
    }

    // A deleted entry gives the form no kind; a modify without one, or without an amount, writes nothing.
    void modifyRefusals()
    {
        QFETCH(bool, withKind);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Entries e;
        QVERIFY(e.save(0, QStringLiteral("5")).isDone());
        QVERIFY(e.save(0, QStringLiteral("6")).isDone());
        QVERIFY(e.choose(1));
        QVERIFY(e.model.deleteChosenEntry().isDone());
        // Starting a new entry clears the kind left in the form. A deleted row gives none when
        // chosen, so the form really is without a kind unless the next step picks one.
        e.model.startNewEntry();
        // The kind is picked before the deleted row is chosen, because such a choice leaves the
        // kind in the form untouched.
        if (withKind)
            e.model.chooseKind(EntryKind::CashIn);
        QVERIFY(e.choose(1));
        e.model.draft().amount = amount;
        const QByteArray before = e.period.tableBytes();
        const EntryOutcome outcome = e.model.modifyChosenEntry();
        QCOMPARE(outcome.refusal, message);
        if (!message.isEmpty()) {
            // The record stays chosen after a refusal, so the cashier can correct the amount and
            // modify again without looking for the row.
            QCOMPARE(e.period.tableBytes(), before);
            QCOMPARE(e.model.chosenRecord(), qint64(1));
            return;
        }
        // The accepted zero is written as a proper amount, and the record loses its deleted mark
        // even though no balance moves.
        QCOMPARE(e.period.field(1, JournalField::CashIn), QStringLiteral("0.00"));
        QCOMPARE(e.period.field(1, JournalField::Status), QString());
    }

    // A write that fails anywhere in the modify (the record itself or a later one) is told, and the
    // records, the report and the form stay as they were.
    void failedModifyChangesNothing_data()
    {
        QTest::addColumn<qint64>("refusedFrom");
        QTest::newRow("the chosen record") << qint64(3);
        // Here records 3 to 6 may already be rewritten when record 7 refuses, so equal bytes
        // afterwards mean that the whole modify was taken back.
        QTest::newRow("a later record") << qint64(7);
    }

    void failedModifyChangesNothing()
    {
        QFETCH(qint64, refusedFrom);
        Entries e(true);
        saveTenEntries(e);
        QVERIFY(e.period.refuseRewritesFrom(refusedFrom));
        const QByteArray before = e.period.tableBytes();
        const QStringList totals = Entries::totals(e.model);
        QVERIFY(e.choose(3));
        e.model.draft().amount = QStringLiteral("25");
        const EntryOutcome outcome = e.model.modifyChosenEntry();
        QVERIFY2(outcome.failure.startsWith(QStringLiteral("修改失败：")), qPrintable(outcome.failure));
        QCOMPARE(e.period.tableBytes(), before);
        QCOMPARE(Entries::totals(e.model), totals);
        // Choice and typed amount both survive the failure. The second modify below relies on
        // that, as it neither chooses the row nor types the 25 again.
        QCOMPARE(e.model.chosenRecord(), qint64(3));
        QCOMPARE(e.model.draft().amount, QStringLiteral("25"));

        QVERIFY(e.period.allowWrites());
        QVERIFY(e.model.modifyChosenEntry().isDone());
        QCOMPARE(e.period.field(3, JournalField::BankIn), QStringLiteral("25.00"));
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
    }

    // A deleted entry keeps its number and date and loses everything else; later balances drop by its
    // amounts; chosen again it leaves kind and amount as they were, and a modify makes it open again.
    void deleteAndReopen()
    {
        Entries e(true);
        saveTenEntries(e);
        // The picture is written straight into the table, since saveTenEntries() stores none, and
        // the delete then has something to remove.
        e.run.state->periodTable.gotoRecord(4);
        QVERIFY(e.run.state->periodTable.writeField(JournalField::voucher(3), QByteArray("picture")));
        QList<QStringList> before;
        for (qint64 r = 1; r <= 10; ++r)
            before << e.period.record(r);

        QVERIFY(e.choose(4)); // 3.00 paid from account 2
        const EntryOutcome outcome = e.model.deleteChosenEntry();
        QVERIFY2(outcome.isDone(), qPrintable(outcome.failure));
        QStringList deleted = e.period.record(4);
        QCOMPARE(deleted.mid(0, 6), (QStringList {u"4"_qs, u""_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
        QCOMPARE(deleted[JournalField::Date - 1], before[3][JournalField::Date - 1]);
        QCOMPARE(deleted.mid(7, 2), (QStringList {u"删除"_qs, u"3"_qs}));
        for (int k = 1; k <= 7; ++k) {
            QCOMPARE(deleted[JournalField::accountIn(k) - 1], QStringLiteral("0"));
            QCOMPARE(deleted[JournalField::accountOut(k) - 1], QStringLiteral("0"));
        }
        QCOMPARE(deleted[JournalField::BankAccountNumber - 1], QStringLiteral("0"));
        e.run.state->periodTable.gotoRecord(4);
        QVERIFY(e.run.state->periodTable.readField(JournalField::voucher(3)).toByteArray().isEmpty());
        for (qint64 r = 4; r <= 10; ++r) {
            // The deleted 3.00 goes back to the bank balance, index 1, and to account 2, index 3.
            // Record 4 itself moves too, because its balance no longer includes its own expense.
            QList<Money> expected = balancesOf(before[r - 1]);
            expected[1] += Money::fromCents(300);
            expected[3] += Money::fromCents(300);
            QCOMPARE(balancesOf(e.period.record(r)), expected);
        }
        QCOMPARE(e.period.record(3), before[2]);
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());

        // A deleted entry chosen without a kind in the form is deleted again with its own kind.
        e.model.startNewEntry();
        QVERIFY(e.choose(4));
        QCOMPARE(e.model.draft().kind, std::nullopt);
        QVERIFY(e.model.deleteChosenEntry().isDone());
        QCOMPARE(e.period.field(4, JournalField::Kind), QStringLiteral("3"));

        // Record 1 is chosen first only to load cash income and 100.00 into the form. The deleted
        // record 4 then adds its status but leaves both, so reopening it takes the kind and amount
        // last shown.
        QVERIFY(e.choose(1)); // 100.00 cash income
        QVERIFY(e.choose(4));
        QCOMPARE(e.model.draft().kind, EntryKind::CashIn);
        QCOMPARE(e.model.draft().amount, QStringLiteral("100.00"));
        QCOMPARE(e.model.draft().status, QStringLiteral("删除"));
        e.model.draft().amount = QStringLiteral("30");
        QVERIFY(e.model.modifyChosenEntry().isDone());
        const QStringList reopened = e.period.record(4);
        QCOMPARE(reopened.mid(2, 4), (QStringList {u"30.00"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
        QCOMPARE(reopened.mid(7, 2), (QStringList {u""_qs, u"0"_qs}));
        // The reopened entry adds 30.00 to cash, taking the last balance from 180.00 to 210.00.
        // The delete had moved only the bank, so the balances read before it still serve as the
        // start.
        QCOMPARE(Money::parse(e.period.field(10, JournalField::CashBalance)),
            Money::parse(before[9][JournalField::CashBalance - 1]) + Money::fromCents(3000));
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
    }

    // A reload after a deleted row was chosen leaves the form for a new entry: the next save is an open entry.
    void reloadAfterChoosingADeletedRowSavesAnOpenEntry()
    {
        Entries e;
        QVERIFY(e.save(0, QStringLiteral("50")).isDone());
        QVERIFY(e.save(1, QStringLiteral("20")).isDone());
        QVERIFY(e.choose(2));
        QVERIFY(e.model.deleteChosenEntry().isDone());
        QVERIFY(e.choose(2));
        QCOMPARE(e.model.draft().status, QStringLiteral("删除"));
        e.reload();
        // The helper sets reason, date, amount and kind but not the status, so only the reload can
        // have removed the deleted mark from the form.
        QVERIFY(e.save(0, QStringLiteral("7")).isDone());
        QCOMPARE(e.period.field(3, JournalField::Status), QString());
        QCOMPARE(e.period.field(3, JournalField::CashIn), QStringLiteral("7.00"));
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
    }

    // Opening a period repairs a wrong stored account balance, as it does the cash and bank balances.
    void openingRepairsAccountBalances()
    {
        Entries e(true);
        saveTenEntries(e);
        // The whole column is kept for comparison, so the repair must restore record 5 and leave
        // the other nine as they were.
        const QStringList account2 = e.fields(JournalField::accountBalance(2));
        e.run.state->periodTable.gotoRecord(5);
        QVERIFY(e.run.state->periodTable.writeField(JournalField::accountBalance(2), QStringLiteral("999.00")));
        // A new model is used because only a reload walks the table. The existing one holds totals
        // from its own saves and knows nothing of the value written past it.
        JournalModel opened(e.run.state->periodTable, e.period.path());
        QCOMPARE(opened.reload(), QString());
        QCOMPARE(e.fields(JournalField::accountBalance(2)), account2);
        QCOMPARE(Entries::totals(opened), e.walkedTotals());
    }

    // After an opening amount changed, the chains rebuilt from record 1 follow the new opening; a failed
    // rebuild is told and leaves every record as it was.
    void rebuildFromTheFirstRecord()
    {
        Entries e(true);
        saveTenEntries(e);
        const QStringList account2 = e.fields(JournalField::accountBalance(2));
        e.period.setAccounts(
            threeAccounts, {QStringLiteral("10.00"), QStringLiteral("30.00"), QStringLiteral("20.00")});

        // Records 1 to 5 can be rewritten before record 6 refuses, so the equal bytes below show
        // that a rebuild is undone as a whole.
        QVERIFY(e.period.refuseRewritesFrom(6));
        const QByteArray before = e.period.tableBytes();
        QVERIFY(e.model.rebuildFromOpenings().contains(QStringLiteral("各笔账的余额重算失败，账簿未作改动：")));
        QCOMPARE(e.period.tableBytes(), before);
        // The model's own balance must stay with the old opening as well, or it would disagree
        // with the untouched table.
        QCOMPARE(e.model.accountBalance(2), Money::parse(account2.last()));

        QVERIFY(e.period.allowWrites());
        QCOMPARE(e.model.rebuildFromOpenings(), QString());
        const QStringList rebuilt = e.fields(JournalField::accountBalance(2));
        // The opening of account 2 rose from 20.00 to 30.00, so each of its ten balances rises by
        // 10.00, including those of entries that used another account.
        for (int r = 0; r < 10; ++r)
            QCOMPARE(Money::parse(rebuilt[r]), Money::parse(account2[r]) + Money::fromCents(1000));
        QCOMPARE(e.model.accountBalance(2), Money::parse(rebuilt.last()));
        // The list starts at 0, so index 1 is account 2. It must follow the rebuild without
        // another reload.
        QCOMPARE(e.model.bankAccountChoiceBalances().at(1), rebuilt.last());
        QCOMPARE(Entries::totals(e.model), e.walkedTotals());
    }

    // While the period's balances are not known to be right (an opening that cannot be read, a table that is
    // not a journal's, an amount that is not one, a walk that could not write its repairs), a save, a modify
    // or a delete writes nothing and says why; a reload after the cause is mended lifts the refusal.
    void writesWaitUntilTheBalancesAreKnown_data()
    {
        QTest::addColumn<QString>("cause");
        // This is a piece of text that has to appear both in the problem the reload reports and in
        // the refusal of the write, so the cashier learns the cause either way.
        QTest::addColumn<QString>("named"); // in the reason given
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        const QList<std::pair<const char *, const char *>> causes {{"cash opening not an amount", "sqxjjy"},
            {"bank opening missing", "sqyhjy"}, {"settings not UTF-8", "UTF-8"},
            {"more than seven accounts", "sqyhjydzhmc"}, {"field type changed", "现金支出"}, {"fields missing", "20"},
            {"stored amount not an amount", "第1笔账"}, {"stored amount not UTF-8", "第2笔账"},
            {"repair not written", "重算失败"}};
        const QList<std::pair<const char *, const char *>> operations {
            {"save", "保存失败："}, {"modify", "修改失败："}, {"delete", "删除失败："}};
        // Nine causes with three operations give 27 rows, each with a period of its own.
        for (const auto &[operation, failure] : operations) {
            for (const auto &[cause, named] : causes) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(operation), QString::fromUtf8(cause))))
                    << QString::fromUtf8(cause) << QString::fromUtf8(named) << QString::fromUtf8(operation)
                    << QString::fromUtf8(failure);
            }
        }
    }
    void writesWaitUntilTheBalancesAreKnown()
    {
        QFETCH(QString, cause);
        QFETCH(QString, named);
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(period.appendWithBalances({QStringLiteral("10.00,0,0,0"), QStringLiteral("0,3.00,5.00,0")},
            Money::fromCents(10000), Money::fromCents(5000)));
        // The cause is in place before the model exists, so the model has never held balances it
        // could fall back on.
        QVERIFY(spoilOrMend(period, cause, true));
        JournalModel model(run.state->periodTable, period.path());
        {
            // A second connection keeps a transaction open during the reload, which stops the
            // repair from being written. Both end with this block, the transaction first as it was
            // made last, so the refusals below come from what the model remembers and not from a
            // lock.
            std::optional<RecordTable> otherWriter;
            std::optional<RecordTable::Transaction> held;
            if (cause == u"repair not written") {
                otherWriter.emplace();
                QVERIFY(otherWriter->openTable(period.path()));
                held.emplace(*otherWriter);
            }
            const QString problem = model.reload();
            QVERIFY2(problem.contains(named), qPrintable(problem));
        }

        const QByteArray before = period.tableBytes();
        EntryOutcome outcome = writeEntry(model, operation);
        QVERIFY2(!outcome.isDone(), qPrintable(cause));
        // The message opens with the operation that was asked for and goes on to the reason found
        // by the reload.
        QVERIFY2(outcome.failure.startsWith(failure), qPrintable(outcome.failure));
        QVERIFY2(outcome.failure.contains(named), qPrintable(outcome.failure));
        QCOMPARE(period.tableBytes(), before);
        // Asked again, the same answer: nothing was learnt from the refusal.
        QCOMPARE(writeEntry(model, operation).failure, outcome.failure);
        QCOMPARE(period.tableBytes(), before);

        // The dropped columns have no mending, so this cause ends with the refusal.
        if (cause == u"fields missing")
            return;
        QVERIFY(spoilOrMend(period, cause, false));
        // Mending the cause is not enough by itself: the model takes writes again only after a
        // reload has walked the records without a problem.
        QCOMPARE(model.reload(), QString());
        outcome = writeEntry(model, operation);
        QVERIFY2(outcome.isDone(), qPrintable(outcome.refusal + outcome.failure));
        // Every stored balance is what a walk from the openings finds.
        const QByteArray written = period.tableBytes();
        JournalModel fresh(run.state->periodTable, period.path());
        QCOMPARE(fresh.reload(), QString());
        QCOMPARE(period.tableBytes(), written);
        // The second reload wrote nothing and arrives at the totals the first model kept while
        // posting.
        QCOMPARE(Entries::totals(fresh), Entries::totals(model));
    }

    // The choice of an account shows each account's balance before the entry.
    void bankAccountChoiceBalances()
    {
        Entries e(true);
        QCOMPARE(e.model.bankAccountChoiceBalances(), (QStringList {u"10.00"_qs, u"20.00"_qs, u"20.00"_qs}));
        QVERIFY(e.save(2, QStringLiteral("5"), 2).isDone());
        QVERIFY(e.save(3, QStringLiteral("1"), 3).isDone());
        QCOMPARE(e.model.bankAccountChoiceBalances(), (QStringList {u"10.00"_qs, u"25.00"_qs, u"19.00"_qs}));
        // Choosing record 2 takes its own 1.00 out of account 3 back, so 19.00 shows as 20.00.
        // Account 2 keeps the 5.00 that record 1 brought in before it.
        QVERIFY(e.choose(2));
        QCOMPARE(e.model.bankAccountChoiceBalances(), (QStringList {u"10.00"_qs, u"25.00"_qs, u"20.00"_qs}));
        // Before record 1 there are only the openings, so the later records must not show here.
        QVERIFY(e.choose(1));
        QCOMPARE(e.model.bankAccountChoiceBalances(), (QStringList {u"10.00"_qs, u"20.00"_qs, u"20.00"_qs}));
        // A new entry comes after the last record, so the balances are those after all entries
        // again.
        e.model.startNewEntry();
        QCOMPARE(e.model.bankAccountChoiceBalances(), (QStringList {u"10.00"_qs, u"25.00"_qs, u"19.00"_qs}));
    }
};

TOLVANE_TEST(JournalEntriesTest)
#include "JournalEntriesTest.moc"

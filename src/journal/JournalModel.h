#pragma once

#include "journal/EntryDraft.h"
#include "journal/InstantReport.h"
#include "journal/JournalPage.h"
#include "journal/JournalPaging.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// What became of a save, a modify or a delete.
struct EntryOutcome
{
    // The form's check refused the entry: the message for the cashier (flags 0, no caption).
    QString refusal;
    // A write failed, or was refused (an archive, balances not known to be right): why, for a message with
    // the caption "错误". The records, the model and the form are as they were before.
    QString failure;
    // The record written, when the operation was done.
    qint64 record = 0;

    bool isDone() const { return record > 0; }
};

// The open period's journal as the journal window shows it: the opening balances and bank accounts of its
// settings, the instant report, the per-account balances and sums, and the page of records shown.
//
// The period's records stay in the table; a page view reads only its own records, and the sums every page
// needs are kept here. The running balances stored in the records are checked by walking the records when
// the period is opened and whenever its openings or its number of records changed since the last walk;
// only records whose stored balance differs are rewritten, all in one transaction. A model on an archive
// (ReadOnly) never writes.
//
// The model also owns the entry being typed (EntryDraft) and stores it: a save appends one record and
// moves the report, the totals and the balances by that record alone; a modify or a delete rewrites the
// chosen record and then only those later records whose running balances change.
class JournalModel
{
public:
    enum class Access { ReadWrite, ReadOnly };

    // periodPath names the period's settings folder (currentPeriodPath); the table is the period's, open.
    JournalModel(RecordTable &table, QString periodPath, Access access = Access::ReadWrite);

    // The model's part of the journal reload: reads the period's settings again, recomputes the instant
    // report when the records or the openings may have changed, and loads each account's balance. The form
    // gets the next entry number and loses its reason and amount. Returns a problem for the cashier
    // (caption "错误") the first time it is found, else "".
    QString reload();
    // Walks every record from the openings: the instant report, the per-account sums and the stored running
    // balances, rewriting those that differ from the running sums (rebuildRunningBalances). Returns "" or
    // what failed; a failed rewrite leaves every record as it was.
    QString recomputeInstantReport();
    // For code that wrote the period's records past this model: the next reload walks them again.
    void invalidateTotals() { m_checked.reset(); }
    // A walk over every record of a long period is read in parts side by side, of at least this many records
    // each (at most four parts).
    void setWalkPartRecords(qint64 records) { m_walkPartRecords = records; }

    RecordTable &table() const { return m_table; }
    const QString &periodPath() const { return m_periodPath; }
    bool isReadOnly() const { return m_access == Access::ReadOnly; }
    // Why the period's running balances are not known to be right, or "" when they are: the table is not a
    // journal's, its settings cannot be read or hold an opening that is no amount or too many accounts, or
    // the last walk over its records failed or has not covered them. While they are not, a save, a modify
    // or a delete is refused, as in an archive: each would build on them. A reload that finds them right
    // lifts the refusal.
    QString balancesProblem() const;

    // The period's bank accounts (at most seven, by sqyhjydzhmc) and their opening amounts.
    bool multiBankAccounts() const { return m_accountNames.size() >= 2; }
    // Number of the accounts that have their own columns: those of several-account mode, else 0.
    int journalBankCount() const { return multiBankAccounts() ? int(m_accountNames.size()) : 0; }
    const QStringList &bankAccountNames() const { return m_accountNames; }
    Money accountOpening(int k) const { return m_accountOpenings[k - 1]; }

    // The opening balances as the boxes under "上 期 结 余" show them: the cash one as stored, the bank one as
    // stored or, with several accounts, the sum of the accounts' opening amounts.
    const QString &openingCashText() const { return m_openingCashText; }
    const QString &openingBankText() const { return m_openingBankText; }
    // Their values; a missing or unreadable opening counts 0 (and has been reported).
    Money openingCash() const { return m_openingCash.value_or(Money()); }
    Money openingBank() const { return m_openingBank.value_or(Money()); }

    const InstantReport &instantReport() const { return m_report; }
    // Account k (1..7): its balance after the last record, or its opening amount in an empty period.
    Money accountBalance(int k) const { return m_accountBalances[k - 1]; }
    // Account k: its income and expense over every record of the period.
    Money accountIncomeTotal(int k) const { return m_accountIn[k - 1]; }
    Money accountExpenseTotal(int k) const { return m_accountOut[k - 1]; }

    // The number of records as the last reload found it, and the number of the next entry.
    qint64 recordCount() const { return m_paging.journalRecordCount(); }
    qint64 nextEntryNumber() const { return recordCount() + 1; }

    const JournalPaging &paging() const { return m_paging; }
    bool setPageSize(int size) { return m_paging.setPageSize(size); }

    // The page views; each reads the records of its page and keeps the page shown.
    const JournalPage &showLastPage();
    const JournalPage &showFirstPage();
    const JournalPage &showNextPage();
    const JournalPage &showPreviousPage();
    // The page whose number the cashier typed; "" when shown, else the refusal to show (flags 64).
    QString showPage(const QString &typed);
    const JournalPage &shownPage() const { return m_page; }
    // The page that holds the record.
    const JournalPage &showPageOf(qint64 record);

    // The entry being typed. The window writes what the cashier types into it.
    EntryDraft &draft() { return m_draft; }
    const EntryDraft &draft() const { return m_draft; }
    // The entry number, reason, status, amount, routed amounts, account movements and pictures of a new
    // entry; the kind, the date and the bank account stay for the next one.
    void resetForNextEntry();
    // A new entry from scratch: as resetForNextEntry, and no kind and no bank account either.
    void startNewEntry();
    // A kind chosen (nothing: none): the amount is routed by it, and a cash kind has no bank account.
    void chooseKind(std::optional<EntryKind> kind);
    // Routes the amount as typed by the kind.
    void routeAmount();
    // The account chosen for a bank kind; nothing when the choice was cancelled.
    void setBankAccount(std::optional<int> k);
    // The balances the bank account choice shows, one amount text per account of journalBankCount():
    // after the predecessor of the chosen record while a row is chosen, else after the last record (the
    // opening amounts in an empty period).
    QStringList bankAccountChoiceBalances() const;
    // ksrq of the period's settings, when it is a date.
    std::optional<QDate> periodStartDate() const;

    // Checks the entry, posts it to its bank account and appends it as the next record. The form is then
    // ready for the next entry. Needs no window.
    EntryOutcome saveEntry();

    // A list row chosen: its cells fill the form (kind and amount from the amount cells, the bank account
    // from the record) and its record becomes the one that modify and delete act on. False for the subtotal
    // row, which chooses no record.
    bool chooseRow(const JournalRow &row);
    // The record of the row last chosen; 0 when the form holds a new entry.
    qint64 chosenRecord() const { return m_chosenRecord; }
    // The record a row choice read into the form (chooseJournalRecord); 0 for none.
    void setChosenRecord(qint64 record) { m_chosenRecord = record; }
    // Rewrites the chosen record from the form as an open entry and rebuilds the later balances, all in one
    // transaction.
    EntryOutcome modifyChosenEntry();
    // Turns the chosen record into a deleted entry (no reason, no amounts, no pictures, status "删除") and
    // rebuilds the later balances, all in one transaction.
    EntryOutcome deleteChosenEntry();

    // Recomputes the cash, bank and per-account running balances of the record (1..recordCount) and of every
    // later one, from the balances of its predecessor or, for record 1, from the openings. Rewrites only the
    // records whose stored balances change, in one transaction. Returns "" or what failed; a failure leaves
    // every record as it was.
    QString rebuildBalancesFrom(qint64 record);
    // After the openings or the bank accounts of the period changed: reads them again and rebuilds the cash,
    // bank and per-account running balances of every record from them, in one transaction. Returns a problem
    // for the cashier (caption "错误") or "".
    QString rebuildFromOpenings();

private:
    // The running values after a record: cash, bank and each account.
    struct Balances
    {
        Money cash;
        Money bank;
        std::array<Money, maxBankAccounts> accounts {};
        // Chain 0 is the cash, 1 the bank, 1 + k account k.
        Money chain(std::size_t c) const { return c == 0 ? cash : c == 1 ? bank : accounts[c - 2]; }
    };
    // The stored values of a record that the period's totals count.
    struct RecordAmounts
    {
        EntryAmounts entry;
        std::array<Money, maxBankAccounts> accountIn {};
        std::array<Money, maxBankAccounts> accountOut {};
    };

    // The running values of a walk over the records and what it counted: the report's running balances and
    // totals, each account's running balance and totals, the records walked; and the read or write that
    // failed.
    struct Walk
    {
        InstantReport report;
        std::array<Money, maxBankAccounts> accounts {};
        std::array<Money, maxBankAccounts> accountIn {};
        std::array<Money, maxBankAccounts> accountOut {};
        qint64 walked = 0;
        QString failure;

        // The running value of chain c (0 the cash, 1 the bank, 1 + k account k).
        Money running(std::size_t c) const
        {
            return c == 0 ? report.runningCashBalance : c == 1 ? report.runningBankBalance : accounts[c - 2];
        }
        // Counts one record, given its walked fields. When one of its amounts is not an amount, counts
        // nothing and gives that text's place among the fields.
        std::optional<std::size_t> count(std::span<const QByteArrayView> texts, int accountCount);
        // Counts a part walked from zero that follows the records counted so far.
        void add(const Walk &part, int accountCount);
    };
    struct WalkPart;

    struct CheckedState
    {
        std::optional<Money> openingCash;
        std::optional<Money> openingBank;
        qint64 recordCount = 0;
        int bankCount = 0;
        friend bool operator==(const CheckedState &, const CheckedState &) = default;
    };

    QStringList readPeriod();
    QStringList readSettings();
    CheckedState currentState() const;
    QString tableRefusal() const;
    QString writeRefusal() const;
    QString notAnAmount(qint64 record, int field, QByteArrayView text) const;
    void loadBankAccountBalances();
    void fillJournalPage(const PageRange &range);
    JournalRow readRow() const;
    JournalRow subtotalRow(const EntryAmounts &pageSums) const;
    QString reportOnce(const QStringList &problems);

    void syncDraftBalances(EntryDraft &draft) const;
    static void stageAmount(EntryDraft &staged);
    QVariantList newRecordValues(const EntryDraft &staged) const;
    static QVariantList rewrittenFields(const EntryDraft &staged, int kind);
    RecordAmounts readRecordAmounts() const;
    static RecordAmounts amountsOf(const EntryDraft &staged);
    void countRecord(const RecordAmounts &amounts, int sign);
    EntryOutcome rewriteChosenEntry(const QVariantList &fields, const EntryDraft &staged, const QString &failurePrefix);
    Balances balancesBefore(qint64 record) const;
    // Walks the records from `from` to the last, from the running values in `walk`, and rewrites the stored
    // balances that differ from them: the cash chain's when repairCash, the bank's and each account's when
    // repairBank; inside `transaction`, begun at the first record that changes.
    void walkRecords(qint64 from, Walk &walk, bool repairCash, bool repairBank,
        std::optional<RecordTable::Transaction> &transaction);
    qint64 walkInParts(Walk &walk, bool repairCash, bool repairBank);
    static void walkPart(const QString &file, const std::vector<int> &fields, int accounts, WalkPart &part);
    std::optional<Balances> rebuildChains(
        qint64 from, std::optional<RecordTable::Transaction> &transaction, QString *error);
    void applyBalances(const Balances &end);

    RecordTable &m_table;
    QString m_periodPath;
    Access m_access;

    QStringList m_accountNames;
    std::array<Money, maxBankAccounts> m_accountOpenings {};
    QString m_openingCashText;
    QString m_openingBankText;
    std::optional<Money> m_openingCash;
    std::optional<Money> m_openingBank;

    InstantReport m_report;
    std::array<Money, maxBankAccounts> m_accountIn {};
    std::array<Money, maxBankAccounts> m_accountOut {};
    std::array<Money, maxBankAccounts> m_accountBalances {};
    std::optional<CheckedState> m_checked; // what the last complete walk started from
    QString m_walkFailure; // what made the last walk fail
    QString m_layoutProblem; // why the table is not a journal's
    QStringList m_settingsProblems; // what of the settings could not be read
    qint64 m_walkPartRecords = 16384;
    QString m_reported;

    JournalPaging m_paging;
    JournalPage m_page;

    EntryDraft m_draft;
    qint64 m_chosenRecord = 0;
};

} // namespace tolvane

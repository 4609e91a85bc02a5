#pragma once

#include "journal/InstantReport.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/Money.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

class JournalSettings;

// The running balances stored in a period's records: the cash chain, the bank chain and each account's,
// starting at the openings of the settings; with the instant report, each account's totals and balance.
//
// The stored balances are checked by walking the records when the period is opened and whenever its
// openings or its number of records changed since the last walk; only records whose stored balance differs
// are rewritten, all in one transaction. A long first walk is read in parts side by side. A rebuild walks
// from one record on. On an archive (ReadOnly) nothing is written.
class BalanceChains
{
public:
    enum class Access { ReadWrite, ReadOnly };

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

    // The table is the period's, open; the settings are the period's, read by the owner.
    BalanceChains(RecordTable &table, const JournalSettings &settings, Access access);

    bool isReadOnly() const { return m_access == Access::ReadOnly; }

    // Reads the table's layout again: why it is not a journal's, or "".
    const QString &readLayout();
    const QString &layoutProblem() const { return m_layoutProblem; }

    // The walk of a reload: every record again, when the table is a journal's and its openings or its number
    // of records changed since the last complete walk. Returns "" or what failed.
    QString checkWhenChanged();
    // Walks every record from the openings: the instant report, the per-account sums and the stored running
    // balances, rewriting those that differ from the running sums (rebuildRunningBalances). Returns "" or
    // what failed; a failed rewrite leaves every record as it was.
    QString recomputeInstantReport();
    // For code that wrote the period's records past these chains: the next check walks them again.
    void invalidate() { m_checked.reset(); }
    // A walk over every record of a long period is read in parts side by side, of at least this many records
    // each (at most four parts).
    void setWalkPartRecords(qint64 records) { m_walkPartRecords = records; }

    // Why the running balances are not known to be right, or "" when they are: the table is not a journal's,
    // the settings cannot be read or hold an opening that is no amount or too many accounts, or the last walk
    // over the records failed or has not covered them.
    QString balancesProblem() const;
    // Why nothing may be written to the table at all.
    QString tableRefusal() const;
    // Why no entry may be written now: each builds on the running balances.
    QString writeRefusal() const;

    const InstantReport &instantReport() const { return m_report; }
    // Account k (1..7): its balance after the last record, or its opening amount in an empty period.
    Money accountBalance(int k) const { return m_accountBalances[k - 1]; }
    const std::array<Money, maxBankAccounts> &accountBalances() const { return m_accountBalances; }
    // Account k: its income and expense over every record of the period.
    Money accountIncomeTotal(int k) const { return m_accountIn[k - 1]; }
    Money accountExpenseTotal(int k) const { return m_accountOut[k - 1]; }
    // Reads each account's balance after the last record again.
    void loadAccountBalances();

    // The running values before the record: the stored balances of its predecessor or, for record 1, the
    // openings.
    Balances balancesBefore(qint64 record) const;
    // Recomputes the running balances of the record (1..recordCount) and of every later one from
    // balancesBefore(record), rewriting only the records whose stored balances change, inside the caller's
    // transaction (begun at the first record that changes when the caller has none). The balances after
    // the last record, or nothing when a write failed or was refused (error says why).
    std::optional<Balances> rebuildChains(
        qint64 from, std::optional<RecordTable::Transaction> &transaction, QString *error);
    // rebuildChains in a transaction of its own, followed by the running values. Returns "" or what failed;
    // a failure leaves every record as it was.
    QString rebuildBalancesFrom(qint64 record);
    // A committed rebuild: the running values after the last record.
    void applyBalances(const Balances &end);

    // Adds a record's amounts to the period's totals (sign +1) or takes them out (-1).
    void countRecord(const RecordAmounts &amounts, int sign);
    // A record appended after the last, as the previous `recordsBefore` records stood: its amounts counted,
    // the running values moved by it and the accounts at the balances it stores. A walk that had covered every
    // record covers this one too.
    void countAppended(const RecordAmounts &amounts, const std::array<Money, maxBankAccounts> &accountBalances,
        qint64 recordsBefore, qint64 recordsAfter);

private:
    struct Walk;
    struct WalkPart;
    struct CheckedState
    {
        std::optional<Money> openingCash;
        std::optional<Money> openingBank;
        qint64 recordCount = 0;
        int bankCount = 0;
        friend bool operator==(const CheckedState &, const CheckedState &) = default;
    };

    CheckedState currentState() const;
    int accountCount() const;
    QString notAnAmount(qint64 record, int field, QByteArrayView text) const;
    // Walks the records from `from` to the last, from the running values in `walk`, and rewrites the stored
    // balances that differ from them: the cash chain's when repairCash, the bank's and each account's when
    // repairBank; inside `transaction`, begun at the first record that changes.
    void walkRecords(qint64 from, Walk &walk, bool repairCash, bool repairBank,
        std::optional<RecordTable::Transaction> &transaction);
    qint64 walkInParts(Walk &walk, bool repairCash, bool repairBank);
    static void walkPart(const QString &file, const std::vector<int> &fields, int accounts, WalkPart &part);

    RecordTable &m_table;
    const JournalSettings &m_settings;
    Access m_access;

    InstantReport m_report;
    std::array<Money, maxBankAccounts> m_accountIn {};
    std::array<Money, maxBankAccounts> m_accountOut {};
    std::array<Money, maxBankAccounts> m_accountBalances {};
    std::optional<CheckedState> m_checked; // what the last complete walk started from
    QString m_walkFailure; // what made the last walk fail
    QString m_layoutProblem; // why the table is not a journal's
    qint64 m_walkPartRecords = 16384;
};

} // namespace tolvane

#pragma once

#include "journal/JournalModel.h"
#include "platform/RecordTable.h"
#include "store/Money.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace tolvane::bench {

constexpr int pageSize = JournalPaging::defaultPageSize;

// A generated period: n entries from a fixed seed, spread over one year, with a cashier's mix of kinds,
// reasons and amounts, over one or three bank accounts, stored with right running balances. Beside it the
// same entries as a plain-text journal for the peer (a cash account and a bank account each). Made once per
// size and account count; jobs that write work on a copy of their own (WorkPeriod).
class GeneratedPeriod
{
public:
    GeneratedPeriod(int entries, int accounts);

    bool isReady() const { return m_ok; }
    int entries() const { return m_entries; }
    int accounts() const { return m_accounts; }
    // The period's settings folder; its table is path() + ".edb".
    const QString &path() const { return m_path; }
    const QString &peerJournal() const { return m_peerJournal; }
    Money openingCash() const;
    Money accountOpening(int k) const;
    QByteArray digest() const;

    static const GeneratedPeriod &of(int entries, int accounts);

private:
    bool fill();
    bool writePeerJournal() const;

    QTemporaryDir m_dir;
    int m_entries;
    int m_accounts;
    QString m_path;
    QString m_peerJournal;
    bool m_ok = false;
};

// A copy of a generated period, open, with its journal model reloaded as the journal window opens it.
class WorkPeriod
{
public:
    WorkPeriod(int entries, int accounts);

    bool isReady() const { return m_ok; }
    const QString &problem() const { return m_problem; }
    const QString &path() const { return m_path; }
    // The row of the record as the list shows it, chosen as the cashier chooses it.
    bool choose(qint64 record);

    RecordTable table;
    std::unique_ptr<JournalModel> model;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_problem;
    bool m_ok = false;
};

// The old design's reload: every record walked and every record's balances rewritten (cash, bank and each
// account's), then the report's walk rewriting the running balances again. In one transaction, which is
// kinder to it than one durable write per record.
bool reloadRewritingEveryRecord(RecordTable &table, const GeneratedPeriod &period);

void fail(benchmark::State &state, const char *what, const QString &why = QString());

// Runs a program with its output thrown away: its exit status and peak resident memory (KiB).
struct ProcessRun
{
    bool ok = false;
    long peakKiB = 0;
};
ProcessRun runProcess(const std::vector<QByteArray> &arguments);
// A program built beside the suite's (the drivers of bench/driver).
QByteArray benchProgram(const char *name);

// The running values before the first record, in cents: the opening cash, the opening bank balance (the sum of
// every account's opening) and the openings of the first `chainedAccounts` accounts.
struct OpeningCents
{
    qint64 cash = 0;
    qint64 bank = 0;
    std::vector<qint64> accounts;
};

inline OpeningCents openingCents(const GeneratedPeriod &period, int chainedAccounts)
{
    OpeningCents openings {period.openingCash().cents(), 0, std::vector<qint64>(std::size_t(chainedAccounts))};
    for (int k = 1; k <= period.accounts(); ++k) {
        openings.bank += period.accountOpening(k).cents();
        if (k <= chainedAccounts)
            openings.accounts[std::size_t(k - 1)] = period.accountOpening(k).cents();
    }
    return openings;
}

} // namespace tolvane::bench

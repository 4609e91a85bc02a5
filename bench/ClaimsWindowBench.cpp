// The claims window's two lists: the balance list of 10 000 accounts whose chains have up to five records
// (every head of the kind is listed, each balance read along its chain), and the entries of one account
// whose chain has 200 records, with other accounts' records between its own.

#include "BenchPeriod.h"
#include "ledger/ClaimAccounts.h"
#include "ledger/ClaimPictureStaging.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/ClaimAccountRecord.h"

#include <QTemporaryDir>

namespace tolvane::bench {
namespace {

constexpr int listAccounts = 10000;
constexpr int longChain = 200;

class SilentPrompter : public Prompter
{
public:
    int message(const QString &, MessageFlags, const QString &) override { return MessageAnswer::Ok; }
};

ClaimEntry entryOf(qint64 cents)
{
    return ClaimEntry {QStringLiteral("2021年1月1日"), QStringLiteral("1"), Money::fromCents(cents),
        QStringLiteral("借款"), QString(), QByteArray(), QByteArray()};
}

// A record of account i: its role and six full slots (or one), linked to `next` ("0" for none).
QVariantList accountRecord(const QString &role, int i, int filled, qint64 next)
{
    QVariantList values(ClaimField::Count);
    values[ClaimField::Kind - 1] = role;
    values[ClaimField::Name - 1] = QStringLiteral("往来单位%1").arg(i);
    for (int k = 1; k <= filled; ++k) {
        values[ClaimField::period(k) - 1] = QStringLiteral("2021年1月1日");
        values[ClaimField::amount(k) - 1] = 1.0;
        values[ClaimField::reason(k) - 1] = QStringLiteral("借款");
        values[ClaimField::balance(k) - 1] = double(i + k) / 100.0;
    }
    values[ClaimField::Next - 1] = QString::number(next);
    return values;
}

// The heads first, then the continuations account by account, so that each chain's records stand among
// other accounts' records: account i has i % 5 continuation records, the last with one entry.
bool fillAccounts(ClaimsLedger &ledger)
{
    RecordTable &table = ledger.table();
    RecordTable::Transaction transaction(table);
    qint64 nextFree = listAccounts + 1;
    std::vector<qint64> firstContinuation(listAccounts + 1);
    for (int i = 1; i <= listAccounts; ++i) {
        const int continuations = i % 5;
        firstContinuation[std::size_t(i)] = continuations ? nextFree : 0;
        nextFree += continuations;
        if (!table.appendRecord(
                accountRecord(ClaimKind::receivable, i, continuations ? 6 : 1, firstContinuation[std::size_t(i)])))
            return false;
    }
    for (int i = 1; i <= listAccounts; ++i) {
        const int continuations = i % 5;
        for (int c = 0; c < continuations; ++c) {
            const qint64 record = firstContinuation[std::size_t(i)] + c;
            const bool last = c == continuations - 1;
            if (!table.appendRecord(
                    accountRecord(QStringLiteral("w%1").arg(i), i, last ? 1 : 6, last ? 0 : record + 1)))
                return false;
        }
    }
    return transaction.commit();
}

// 张三 with 200 records, each continuation after a record of another account.
bool fillChain(ClaimsLedger &ledger)
{
    RecordTable::Transaction transaction(ledger.table());
    if (!ledger.openClaimAccount(ClaimKind::receivable, QStringLiteral("张三"), Money(), entryOf(0)))
        return false;
    for (int r = 1; r < longChain; ++r) {
        if (!ledger.openClaimAccount(ClaimKind::payable, QStringLiteral("单位%1").arg(r), Money(), entryOf(0)))
            return false;
        for (int e = 0; e < 6; ++e) {
            if (!ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(100)))
                return false;
        }
    }
    return transaction.commit();
}

void claimsList(benchmark::State &state, bool details)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("账套nidode"));
    RecordTable table;
    ClaimsLedger ledger(table);
    if (!RecordTable::createTable(path, claimAccountRecordFields()) || !table.openTable(path)
        || !(details ? fillChain(ledger) : fillAccounts(ledger)))
        return fail(state, "the claims table could not be made", table.lastError());
    SilentPrompter prompter;
    SystemClock clock;
    ClaimPictureStaging staging;
    ClaimAccounts accounts(table, prompter, clock, staging);
    for (auto _ : state) {
        if (details) {
            if (!accounts.findAccount(QStringLiteral("张三")))
                return fail(state, "the account was not found");
        } else {
            accounts.refreshClaimAccounts();
        }
    }
    const int rows = details ? accounts.entryList().rowCount() : accounts.balanceList().rowCount();
    if (rows != (details ? 6 * (longChain - 1) + 1 : listAccounts))
        return fail(state, "the list is not whole");
}

} // namespace

void registerClaimsWindowBenchmarks()
{
    benchmark::RegisterBenchmark("claims-balances:tolvane", [](benchmark::State &s) {
        claimsList(s, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("claims-details:tolvane", [](benchmark::State &s) {
        claimsList(s, true);
    })->Unit(benchmark::kMillisecond);
}

} // namespace tolvane::bench

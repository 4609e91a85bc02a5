// The claims step of a save: one journal entry saved with a book's claims table beside it, against the same
// save with an empty claims table. One job's reason names no account, with 10 000 accounts in the table;
// the other's names an account whose chain has 200 records, and the cashier accepts it, so that the entry
// and its claims entry are written together.

#include "BenchPeriod.h"
#include "ledger/ClaimsPosting.h"
#include "platform/Prompter.h"
#include "store/ClaimAccountRecord.h"

#include <QDir>

namespace tolvane::bench {
namespace {

constexpr int periodEntries = 10000;
constexpr int claimAccounts = 10000;
constexpr int chainRecords = 200;
const QString namedReason = QStringLiteral("还张三借款");
const QString unnamedReason = QStringLiteral("支付办公用品费");

// Yes to an account's question, No to the keyword questions (which would open the claims entry window).
class AcceptingPrompter : public Prompter
{
public:
    int message(const QString &text, MessageFlags, const QString &) override
    {
        return text.startsWith(u'在') ? MessageAnswer::Yes : MessageAnswer::No;
    }
};

ClaimEntry benchEntry(qint64 cents)
{
    return ClaimEntry {QStringLiteral("2021年1月1日"), QStringLiteral("1"), Money::fromCents(cents),
        QStringLiteral("借款"), QString(), QByteArray(), QByteArray()};
}

enum class Claims { Empty, Accounts, Chain };

// The claims table of the job, made before the timing.
bool fillClaims(RecordTable &table, Claims claims)
{
    ClaimsLedger ledger(table);
    RecordTable::Transaction transaction(table);
    if (claims == Claims::Accounts) {
        for (int i = 1; i <= claimAccounts; ++i) {
            const QString kind = QString::number(1 + i % 4);
            if (!ledger.createClaimAccount(
                    kind, QStringLiteral("往来单位%1").arg(i), ClaimDirection::Expense, benchEntry(100 * i)))
                return false;
        }
    } else if (claims == Claims::Chain) {
        // Six entries a record; the last record keeps free slots.
        if (!ledger.createClaimAccount(
                ClaimKind::receivable, QStringLiteral("张三"), ClaimDirection::Expense, benchEntry(100)))
            return false;
        for (int i = 2; i <= 6 * (chainRecords - 1) + 1; ++i) {
            if (!ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, benchEntry(100)))
                return false;
        }
    }
    return transaction.commit();
}

void saveWithClaims(benchmark::State &state, Claims claims, const QString &reason)
{
    WorkPeriod work(periodEntries, 1);
    if (!work.isReady())
        return fail(state, "the period could not be made", work.problem());
    QTemporaryDir claimsDir;
    const QString claimsPath = claimsDir.filePath(QStringLiteral("账套nidode"));
    RecordTable claimsTable;
    if (!RecordTable::createTable(claimsPath, claimAccountRecordFields()) || !claimsTable.openTable(claimsPath)
        || !fillClaims(claimsTable, claims))
        return fail(state, "the claims table could not be made", claimsTable.lastError());
    AcceptingPrompter prompter;
    ClaimsPosting posting(claimsTable, prompter, QStringLiteral("2021年1月1日"), {});
    qint64 run = 0;
    for (auto _ : state) {
        EntryDraft &draft = work.model->draft();
        draft.reason = reason;
        draft.date = QDate(2021, 12, 31);
        draft.amount = Money::fromCents(12340 + run++ % 2).toAmountText();
        work.model->chooseKind(EntryKind::CashIn);
        const EntryOutcome outcome = work.model->saveEntry(&posting);
        if (!outcome.isDone())
            return fail(state, "the save failed", outcome.refusal + outcome.failure);
    }
    if (claims == Claims::Chain && claimsTable.recordCount() <= chainRecords)
        return fail(state, "the named account received nothing");
}

} // namespace

void registerClaimsBenchmarks()
{
    const auto add = [](const char *name, Claims claims, const QString &reason) {
        benchmark::RegisterBenchmark(
            name, [claims, reason](benchmark::State &state) { saveWithClaims(state, claims, reason); })
            ->Args({periodEntries, 1})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    };
    add("claims-none:tolvane", Claims::Accounts, unnamedReason);
    add("claims-none:empty", Claims::Empty, unnamedReason);
    add("claims-named:tolvane", Claims::Chain, namedReason);
    add("claims-named:empty", Claims::Empty, namedReason);
}

} // namespace tolvane::bench

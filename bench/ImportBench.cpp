// The spreadsheet ledger import: 1 000 rows checked and entered through the journal model's own save into
// a period of 10 000 entries, as one change of the period; beside it, the same 1 000 entries saved one by
// one, each a durable save of its own.

#include "BenchPeriod.h"
#include "closing/LedgerImport.h"

namespace tolvane::bench {
namespace {

constexpr int periodEntries = 10000;
constexpr int importedRows = 1000;

// The sheet as read: the title row, then cash incomes and expenses of a few yuan.
QList<QStringList> ledgerSheet()
{
    QList<QStringList> rows {{QStringLiteral("序号"), QStringLiteral("事由"), QStringLiteral("现金收入"),
        QStringLiteral("现金支出"), QStringLiteral("银行收入"), QStringLiteral("银行支出")}};
    for (int i = 1; i <= importedRows; ++i) {
        const QString amount = Money::fromCents(100 + i).toAmountText();
        rows.append({QString::number(i), QStringLiteral("支付办公用品费"), i % 2 ? amount : QString(),
            i % 2 ? QString() : amount, QString(), QString()});
    }
    return rows;
}

// The row typed into the form and saved, as the journal does it for each row.
bool saveRow(WorkPeriod &work, const LedgerRow &row)
{
    EntryDraft &draft = work.model->draft();
    draft.reason = row.reason;
    draft.date = QDate(2021, 12, 31);
    draft.amount = row.amount.toAmountText();
    work.model->chooseKind(row.kind);
    return work.model->saveEntry().isDone();
}

void importRows(benchmark::State &state, bool asOneChange)
{
    const QList<QStringList> sheet = ledgerSheet();
    for (auto _ : state) {
        state.PauseTiming();
        WorkPeriod work(periodEntries, 1);
        RecordTable noClaims; // a book without claims accounts
        state.ResumeTiming();
        if (!work.isReady())
            return fail(state, "the period could not be made", work.problem());
        const LedgerCheck check = checkLedgerSheet(sheet);
        if (check.rows.size() != importedRows)
            return fail(state, "the sheet was refused", check.problem);
        int saved = 0;
        if (asOneChange) {
            const LedgerImportResult result = enterLedgerRows(
                work.table, noClaims, check.rows, [&work](const LedgerRow &row) { return saveRow(work, row); });
            if (!result.failure.isEmpty())
                return fail(state, "the import failed", result.failure);
            saved = result.saved;
        } else {
            for (const LedgerRow &row : check.rows)
                saved += saveRow(work, row) ? 1 : 0;
        }
        if (saved != importedRows || work.table.recordCount() != periodEntries + importedRows)
            return fail(state, "not every row was saved");
    }
}

} // namespace

void registerImportBenchmarks()
{
    benchmark::RegisterBenchmark("import:tolvane", [](benchmark::State &state) { importRows(state, true); })
        ->Args({periodEntries, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("import:saves", [](benchmark::State &state) { importRows(state, false); })
        ->Args({periodEntries, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace tolvane::bench

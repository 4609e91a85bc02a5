// The entry operations: saving one entry, modifying the first entry, deleting the entry in the middle.
// Beside each, hand-written sqlite3 code doing the least the job needs (one durable insert; one transaction
// updating the balance columns of every later record) and the job done the old design's way (the write,
// then the reload that rewrites every record's balances).

#include "BenchPeriod.h"
#include "RawSqlite.h"
#include "store/JournalRecord.h"

#include <vector>

namespace tolvane::bench {
namespace {

// The amounts of the entry, another at every run so that every later balance moves at every run. (The
// benchmark's own iteration count reads 0 inside its loop, so the runs are counted here.)
class RunAmounts
{
public:
    static constexpr qint64 firstCents = 123401;
    QString next() { return Money::fromCents(firstCents + m_run++ % 2).toAmountText(); }

private:
    qint64 m_run = 0;
};

QString whyNot(const EntryOutcome &outcome)
{
    return outcome.isDone() ? QString() : outcome.refusal + outcome.failure;
}

// The cashier's save: kind, reason, amount, bank account, 保存. Returns "" or why it was not done.
QString saveOne(WorkPeriod &period, RunAmounts &amounts)
{
    EntryDraft &draft = period.model->draft();
    draft.reason = QStringLiteral("支付办公用品费");
    draft.date = QDate(2021, 12, 31);
    draft.amount = amounts.next();
    period.model->chooseKind(EntryKind::TransferOut);
    period.model->setBankAccount(period.model->journalBankCount() >= 2 ? std::optional<int>(2) : std::nullopt);
    return whyNot(period.model->saveEntry());
}

WorkPeriod *readyWork(benchmark::State &state, std::unique_ptr<WorkPeriod> &work)
{
    work = std::make_unique<WorkPeriod>(int(state.range(0)), int(state.range(1)));
    if (!work->isReady()) {
        fail(state, "the period could not be made", work->problem());
        return nullptr;
    }
    return work.get();
}

void saveTolvane(benchmark::State &state)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    RunAmounts amounts;
    for (auto _ : state) {
        if (const QString why = saveOne(*work, amounts); !why.isEmpty())
            return fail(state, "the save failed", why);
    }
}

// One durable insert of a whole record, bound by hand from values made outside the timing.
void saveSqlite3(benchmark::State &state)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    work->table.gotoLast();
    std::vector<QByteArray> texts;
    for (int field = 1; field <= JournalField::Count; ++field)
        texts.push_back(work->table.readField(field).toString().toUtf8());
    work->table.closeTable(); // the engine lets go of the file (and of its check ahead of writes)
    const RawDatabase raw(work->path());
    QByteArray sql = "INSERT INTO records(";
    for (int i = 1; i <= JournalField::Count; ++i)
        sql += (i > 1 ? ",c" : "c") + QByteArray::number(i);
    sql += ") VALUES(?";
    for (int i = 2; i <= JournalField::Count; ++i)
        sql += ",?";
    const RawStatement insert(raw, sql + ')');
    for (auto _ : state) {
        for (int i = 0; i < JournalField::Count; ++i) {
            const bool picture = i + 1 >= JournalField::voucher(1) && i + 1 < JournalField::BankAccountNumber;
            if (picture)
                sqlite3_bind_zeroblob(insert.get(), i + 1, 0);
            else if (i + 1 == JournalField::EntryNumber || i + 1 == JournalField::Kind)
                sqlite3_bind_int64(insert.get(), i + 1, texts[i].toLongLong());
            else
                sqlite3_bind_text(insert.get(), i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
        }
        if (!insert.run())
            return fail(state, "the insert failed");
    }
}

void saveOld(benchmark::State &state)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    RunAmounts amounts;
    for (auto _ : state) {
        if (const QString why = saveOne(*work, amounts); !why.isEmpty())
            return fail(state, "the save failed", why);
        RecordTable::Transaction transaction(work->table);
        if (!reloadRewritingEveryRecord(work->table, period) || !transaction.commit())
            return fail(state, "the rewrite failed", work->table.lastError());
    }
}

qint64 middle(benchmark::State &state)
{
    return state.range(0) / 2;
}

void modifyTolvane(benchmark::State &state)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    if (!work->choose(1))
        return fail(state, "the row could not be chosen");
    if (Money::parse(work->model->draft().amount) == Money::fromCents(RunAmounts::firstCents))
        return fail(state, "the first run would leave the entry as it is");
    RunAmounts amounts;
    for (auto _ : state) {
        if (!work->choose(1))
            return fail(state, "the row could not be chosen");
        work->model->draft().amount = amounts.next();
        if (const QString why = whyNot(work->model->modifyChosenEntry()); !why.isEmpty())
            return fail(state, "the modify failed", why);
    }
}

// Each run deletes the entry again; between runs, untimed, the entry gets its amount back.
void deleteTolvane(benchmark::State &state)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    const qint64 record = middle(state);
    if (!work->choose(record))
        return fail(state, "the row could not be chosen");
    const EntryDraft original = work->model->draft();
    for (auto _ : state) {
        if (!work->choose(record))
            return fail(state, "the row could not be chosen");
        if (const QString why = whyNot(work->model->deleteChosenEntry()); !why.isEmpty())
            return fail(state, "the delete failed", why);
        state.PauseTiming();
        work->choose(record);
        work->model->chooseKind(original.kind);
        work->model->setBankAccount(
            original.bankAccount.toInt() > 0 ? std::optional<int>(original.bankAccount.toInt()) : std::nullopt);
        work->model->draft().reason = original.reason;
        work->model->draft().amount = original.amount;
        const QString why = whyNot(work->model->modifyChosenEntry());
        state.ResumeTiming();
        if (!why.isEmpty())
            return fail(state, "the entry could not be restored", why);
    }
}

// The record's amounts written, then in the same transaction every later record's balance columns updated
// from the sums of a scan that starts at the record.
bool rawRewriteFrom(const RawDatabase &raw, const GeneratedPeriod &period, qint64 record, const QByteArray &amount)
{
    const int accounts = period.accounts() >= 2 ? period.accounts() : 0;
    QByteArray columns = "recno,c3,c4,c5,c6,c10,c11";
    QByteArray set = "c10=?2,c11=?3";
    for (int k = 1; k <= accounts; ++k) {
        columns += ",c" + QByteArray::number(JournalField::accountIn(k)) + ",c"
            + QByteArray::number(JournalField::accountOut(k)) + ",c"
            + QByteArray::number(JournalField::accountBalance(k));
        set += ",c" + QByteArray::number(JournalField::accountBalance(k)) + "=?" + QByteArray::number(3 + k);
    }
    const RawStatement scan(raw, "SELECT " + columns + " FROM records WHERE recno>=?1 ORDER BY recno");
    const RawStatement update(raw, "UPDATE records SET " + set + " WHERE recno=?1");
    const RawStatement entry(raw, "UPDATE records SET c3=?2,c4='0',c5='0',c6='0' WHERE recno=?1");
    if (!raw.exec("BEGIN IMMEDIATE"))
        return false;
    sqlite3_bind_int64(entry.get(), 1, record);
    entry.bindText(2, amount);
    bool ok = entry.run();

    // The balances before the record: those stored in its predecessor, or the openings.
    auto [cash, bank, balances] = openingCents(period, accounts);
    sqlite3_bind_int64(scan.get(), 1, record - 1);
    bool first = record > 1;
    while (ok && scan.step()) {
        if (first) {
            cash = scan.cents(5);
            bank = scan.cents(6);
            for (int k = 0; k < accounts; ++k)
                balances[k] = scan.cents(9 + 3 * k);
            first = false;
            continue;
        }
        cash += scan.cents(1) - scan.cents(2);
        bank += scan.cents(3) - scan.cents(4);
        sqlite3_bind_int64(update.get(), 1, sqlite3_column_int64(scan.get(), 0));
        update.bindText(2, rawAmountText(cash));
        update.bindText(3, rawAmountText(bank));
        for (int k = 0; k < accounts; ++k) {
            balances[k] += scan.cents(7 + 3 * k) - scan.cents(8 + 3 * k);
            update.bindText(4 + k, rawAmountText(balances[k]));
        }
        ok = update.run();
    }
    scan.reset();
    return raw.exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

void rewriteSqlite3(benchmark::State &state, qint64 record)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    work->table.closeTable(); // the engine lets go of the file (and of its check ahead of writes)
    const RawDatabase raw(work->path());
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    RunAmounts amounts;
    for (auto _ : state) {
        if (!rawRewriteFrom(raw, period, record, amounts.next().toUtf8()))
            return fail(state, "the update failed", QString::fromUtf8(sqlite3_errmsg(raw.db())));
    }
}

void modifySqlite3(benchmark::State &state)
{
    rewriteSqlite3(state, 1);
}

void deleteSqlite3(benchmark::State &state)
{
    rewriteSqlite3(state, middle(state));
}

void rewriteOld(benchmark::State &state, qint64 record)
{
    std::unique_ptr<WorkPeriod> work;
    if (!readyWork(state, work))
        return;
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    RecordTable &table = work->table;
    RunAmounts runAmounts;
    for (auto _ : state) {
        RecordTable::Transaction transaction(table);
        table.gotoRecord(record);
        QVariantList amounts(JournalField::BankOut);
        amounts[JournalField::CashIn - 1] = runAmounts.next();
        for (const int field : {JournalField::CashOut, JournalField::BankIn, JournalField::BankOut})
            amounts[field - 1] = QStringLiteral("0");
        if (!table.rewriteRecord(amounts) || !reloadRewritingEveryRecord(table, period) || !transaction.commit())
            return fail(state, "the rewrite failed", table.lastError());
    }
}

void modifyOld(benchmark::State &state)
{
    rewriteOld(state, 1);
}

void deleteOld(benchmark::State &state)
{
    rewriteOld(state, middle(state));
}

} // namespace

void registerEntriesBenchmarks(const std::vector<int> &sizes)
{
    using Function = void (*)(benchmark::State &);
    // Durable writes: a fixed number of runs, so that a save's growing table stays the size named.
    const auto add = [&sizes](const char *name, Function function, int runs, int slowRuns) {
        for (const int n : sizes) {
            for (const int accounts : {1, 3}) {
                benchmark::RegisterBenchmark(name, function)
                    ->Args({n, accounts})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(n >= 100000 ? slowRuns : runs);
            }
        }
    };
    add("save:tolvane", saveTolvane, 100, 100);
    add("save:sqlite3", saveSqlite3, 100, 100);
    add("save:old", saveOld, 5, 1);
    add("modify:tolvane", modifyTolvane, 20, 5);
    add("modify:sqlite3", modifySqlite3, 20, 5);
    add("modify:old", modifyOld, 5, 1);
    add("delete:tolvane", deleteTolvane, 20, 5);
    add("delete:sqlite3", deleteSqlite3, 20, 5);
    add("delete:old", deleteOld, 5, 1);
}

} // namespace tolvane::bench

// Opening a period and showing its last page, paging forward and recomputing the instant report, each beside
// its references: hand-written sqlite3 code doing the least the job needs, the old design's reload (every
// record's balances rewritten, twice at open) and, for opening, the peer's totals and running totals on the
// same entries. The peer is a separate program, so the job is also timed as a process of ours
// (tolvane_open_period) started the same way; both report their peak resident memory.

#include "BenchPeriod.h"
#include "RawSqlite.h"
#include "store/JournalRecord.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// Benchmark functions here take the entry count and the number of accounts from the benchmark's
// two arguments, which registerJournalBenchmarks supplies. The functions that rewrite balances
// build a WorkPeriod of their own, while the others share a GeneratedPeriod obtained through
// readyPeriod. The raw SQLite side runs through rawBalanceScan and rawPage, the process side
// through timeProcess and runProcess. Work placed before the state loop is not timed, so whether a
// table or model is opened inside or outside the loop decides what a figure means.
extern char **environ;

namespace tolvane::bench {
namespace {

// A null result means the failure has already been reported on the state, so callers only have to
// return.
const GeneratedPeriod *readyPeriod(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    if (!period.isReady()) {
        fail(state, "the period could not be made");
        return nullptr;
    }
    return &period;
}

void openTolvane(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    if (!period)
        return;
    // The digest is taken outside the timed loop and compared after it. The period's files are
    // shared with other benchmarks, so a write here would also change what those measure.
    const QByteArray before = period->digest();
    for (auto _ : state) {
        // Table and model are built anew in each iteration because opening is the job being timed.
        // The model refers to the table, so it is declared second and destroyed first.
        RecordTable table;
        if (!table.openTable(period->path()))
            return fail(state, "the period could not be opened", table.lastError());
        JournalModel model(table, period->path());
        if (const QString problem = model.reload(); !problem.isEmpty())
            return fail(state, "the reload reported a problem", problem);
        benchmark::DoNotOptimize(model.showLastPage().rows.size());
    }
    if (period->digest() != before)
        fail(state, "opening a period whose balances are right wrote to it");
}

// The columns a balance check reads: the four amounts, the two balances, each own account's three.
QByteArray balanceColumns(int accounts)
{
    // With fewer than two accounts the list stops at these six columns. With three accounts it has
    // 6 + 3 * 3 = 15, and rawBalanceScan relies on exactly this order for its column indexes.
    QByteArray columns = "c3,c4,c5,c6,c10,c11";
    for (int k = 1; accounts >= 2 && k <= accounts; ++k) {
        for (const int field :
            {JournalField::accountIn(k), JournalField::accountOut(k), JournalField::accountBalance(k)})
            columns += ",c" + QByteArray::number(field);
    }
    return columns;
}

// Every record's amounts summed and its stored balances compared with the sums: the least an open or a
// report needs. Returns the number of balances that differ.
qint64 rawBalanceScan(const RawDatabase &raw, const GeneratedPeriod &period)
{
    // This must follow the same rule as balanceColumns: a single account has no columns of its
    // own, so the loop over accounts must not run for it.
    const int accounts = period.accounts() >= 2 ? period.accounts() : 0;
    const RawStatement scan(raw, "SELECT " + balanceColumns(period.accounts()) + " FROM records ORDER BY recno");
    // The sums start from the period's opening balances, and each record's stored balance is
    // compared with the sum up to and including that record. That is why the query orders by
    // recno.
    auto [cash, bank, balances] = openingCents(period, accounts);
    qint64 differing = 0;
    while (scan.step()) {
        cash += scan.cents(0) - scan.cents(1);
        bank += scan.cents(2) - scan.cents(3);
        // Cells are counted, not records: with three accounts one record can add up to five, two
        // here and three below.
        differing += (scan.cents(4) != cash) + (scan.cents(5) != bank);
        for (int k = 0; k < accounts; ++k) {
            // The account columns start at index 6 in groups of in, out and balance. For k = 1
            // that reads 9 and 10, and the balance at 11.
            balances[k] += scan.cents(6 + 3 * k) - scan.cents(7 + 3 * k);
            differing += scan.cents(8 + 3 * k) != balances[k];
        }
    }
    return differing;
}

// The list cells of a page: number, reason, four amounts, date, status, kind, two balances.
qsizetype rawPage(const RawDatabase &raw, qint64 first, qint64 last)
{
    // BETWEEN includes both ends, and numbers past the last record simply match nothing, so a
    // short last page needs no special case.
    const RawStatement page(raw, "SELECT c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11 FROM records WHERE recno BETWEEN ? AND ?");
    sqlite3_bind_int64(page.get(), 1, first);
    sqlite3_bind_int64(page.get(), 2, last);
    qsizetype characters = 0;
    while (page.step()) {
        for (int c = 0; c < 11; ++c) {
            // The text is fetched before its length, since sqlite3_column_text may convert the
            // value to UTF-8 and sqlite3_column_bytes then gives the length of that text.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(page.get(), c));
            characters += QString::fromUtf8(text, sqlite3_column_bytes(page.get(), c)).size();
        }
    }
    return characters;
}

void openSqlite3(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    if (!period)
        return;
    const qint64 n = period->entries();
    for (auto _ : state) {
        const RawDatabase raw(period->path());
        if (rawBalanceScan(raw, *period) != 0)
            return fail(state, "a stored balance differs");
        // The lower bound keeps a period shorter than a page starting at record 1. With 50 entries
        // and a page of 20, for example, the page would be 31 to 50.
        benchmark::DoNotOptimize(rawPage(raw, std::max<qint64>(1, n - pageSize + 1), n));
    }
}

void openOld(benchmark::State &state)
{
    // The rewrite changes the files, so it runs on a separate period. The generated one is still
    // passed to the rewrite below.
    WorkPeriod work(int(state.range(0)), int(state.range(1)));
    if (!work.isReady())
        return fail(state, "the period could not be made", work.problem());
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        RecordTable table;
        if (!table.openTable(work.path()))
            return fail(state, "the period could not be opened", table.lastError());
        // Each pass has its own transaction, so an iteration pays for two commits.
        for (int reload = 0; reload < 2; ++reload) {
            RecordTable::Transaction transaction(table);
            if (!reloadRewritingEveryRecord(table, period) || !transaction.commit())
                return fail(state, "the rewrite failed", table.lastError());
        }
        qsizetype characters = 0;
        for (table.gotoRecord(std::max<qint64>(1, table.recordCount() - pageSize + 1)); !table.isPastEnd();
             table.skipRecords()) {
            for (int field = JournalField::EntryNumber; field <= JournalField::BankBalance; ++field)
                characters += table.readField(field).toString().size();
        }
        benchmark::DoNotOptimize(characters);
    }
}

QByteArray driverProgram()
{
    return benchProgram("tolvane_open_period");
}

void timeProcess(benchmark::State &state, const std::vector<QByteArray> &arguments)
{
    // The highest peak of all the runs is kept and turned from KiB into MiB after the loop.
    long peakKiB = 0;
    for (auto _ : state) {
        // The elapsed time covers starting the program, its whole run and the wait for its exit.
        const ProcessRun run = runProcess(arguments);
        if (!run.ok)
            return fail(state, "the program failed", QString::fromUtf8(arguments.front()));
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
}

void openTolvaneProcess(benchmark::State &state)
{
    if (const GeneratedPeriod *period = readyPeriod(state))
        timeProcess(state, {driverProgram(), period->path().toUtf8()});
}

void peerTotals(benchmark::State &state)
{
    if (const GeneratedPeriod *period = readyPeriod(state))
        timeProcess(state, {"ledger", "-f", period->peerJournal().toUtf8(), "bal"});
}

void peerRunningTotals(benchmark::State &state)
{
    // The last argument limits the register to postings whose account matches it.
    if (const GeneratedPeriod *period = readyPeriod(state))
        timeProcess(state, {"ledger", "-f", period->peerJournal().toUtf8(), "reg", "资产"});
}

// One page forward per run; at the last page the next run starts again at the first.
void pageTolvane(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    RecordTable table;
    if (!period || !table.openTable(period->path()))
        return fail(state, "the period could not be opened");
    JournalModel model(table, period->path());
    model.reload();
    model.showFirstPage();
    for (auto _ : state) {
        // The button state is read before moving on: without a next page the run goes back to the
        // first.
        const JournalPage &page = model.paging().buttons().next ? model.showNextPage() : model.showFirstPage();
        benchmark::DoNotOptimize(page.rows.size());
    }
}

void pageSqlite3(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    if (!period)
        return;
    const RawDatabase raw(period->path());
    qint64 first = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rawPage(raw, first, first + pageSize - 1));
        // With 45 entries and a page of 20, for example, first goes 1, 21, 41 and then back to 1,
        // because 61 is past the end.
        first = first + pageSize > period->entries() ? 1 : first + pageSize;
    }
}

void reportTolvane(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    RecordTable table;
    if (!period || !table.openTable(period->path()))
        return fail(state, "the period could not be opened");
    JournalModel model(table, period->path());
    // The reload happens before the loop, so only the recomputation is timed.
    model.reload();
    for (auto _ : state) {
        if (const QString problem = model.recomputeInstantReport(); !problem.isEmpty())
            return fail(state, "the report failed", problem);
    }
}

void reportSqlite3(benchmark::State &state)
{
    const GeneratedPeriod *period = readyPeriod(state);
    if (!period)
        return;
    const RawDatabase raw(period->path());
    for (auto _ : state) {
        if (rawBalanceScan(raw, *period) != 0)
            return fail(state, "a stored balance differs");
    }
}

void reportOld(benchmark::State &state)
{
    WorkPeriod work(int(state.range(0)), int(state.range(1)));
    if (!work.isReady())
        return fail(state, "the period could not be made", work.problem());
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // One rewrite per iteration, against the two in openOld.
        RecordTable::Transaction transaction(work.table);
        if (!reloadRewritingEveryRecord(work.table, period) || !transaction.commit())
            return fail(state, "the rewrite failed", work.table.lastError());
    }
}

} // namespace

// Starts the program with its output discarded and waits for it. The list must hold at least the
// program itself. The result's ok is set only by a normal exit with code 0, so a failed start, a
// failed wait or death by a signal does not set it.
ProcessRun runProcess(const std::vector<QByteArray> &arguments)
{
    std::vector<char *> argv;
    // The pointers borrow the bytes of arguments, which outlive the spawn call. The array must end
    // with a null pointer.
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // A name without a slash, such as "ledger", is looked up in PATH, while the paths from
    // benchProgram are used as they are. Errors come back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessRun run;
    if (rc != 0)
        return run;
    int status = 0;
    rusage usage {};
    // wait4 reports the usage of this one child, so an earlier, larger child cannot raise the
    // figure. On Linux ru_maxrss is in KiB.
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

QByteArray benchProgram(const char *name)
{
    // The link leads to the running executable, and dropping the last path section leaves its
    // directory: /opt/b/main becomes /opt/b, then /opt/b/name. The working directory therefore
    // does not matter.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2).toUtf8() + '/' + name;
}

void registerJournalBenchmarks(const std::vector<int> &sizes)
{
    using Function = void (*)(benchmark::State &);
    // Registers a name once per size and account count, so two sizes give four runs of each name.
    const auto add = [&sizes](const char *name, Function function, bool slow) {
        for (const int n : sizes) {
            for (const int accounts : {1, 3}) {
                benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name, function);
                b->Args({n, accounts})->Unit(benchmark::kMillisecond);
                // Slow jobs run once from 100000 entries up. Otherwise the library chooses the
                // number of iterations.
                if (slow && n >= 100000)
                    b->Iterations(1);
            }
        }
    };
    add("open:tolvane", openTolvane, false);
    add("open:sqlite3", openSqlite3, false);
    add("open:old", openOld, true);
    add("open:tolvane-process", openTolvaneProcess, true);
    add("open:ledger-bal", peerTotals, true);
    add("open:ledger-reg", peerRunningTotals, true);
    add("page:tolvane", pageTolvane, false);
    add("page:sqlite3", pageSqlite3, false);
    add("report:tolvane", reportTolvane, false);
    add("report:sqlite3", reportSqlite3, false);
    add("report:old", reportOld, true);
}

} // namespace tolvane::bench

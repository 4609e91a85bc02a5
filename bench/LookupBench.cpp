// The ledger lookup: a reason searched over the archives of ten closed periods, and every entry of a large
// period listed; beside it a plain sqlite3 scan of the same files.

#include "BenchPeriod.h"
#include "RawSqlite.h"
#include "ledger/LedgerListModel.h"
#include "ledger/LedgerLookup.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tolvane::bench {

namespace {

constexpr int archiveCount = 10;
constexpr int archiveEntries = 10'000;
const QString searchedReason = QStringLiteral("电费");

class SilentPrompter final : public Prompter
{
public:
    int message(const QString &, MessageFlags, const QString &) override { return MessageAnswer::Ok; }
};

// Ten archives, copies of one generated period, named as closed periods.
struct Archives
{
    QTemporaryDir dir;
    QStringList names;
    bool ok = true;

    Archives()
    {
        const GeneratedPeriod &period = GeneratedPeriod::of(archiveEntries, 1);
        ok = period.isReady();
        for (int i = 0; ok && i < archiveCount; ++i) {
            const QString name = QStringLiteral("%1年1月1日-%1年12月31日").arg(2010 + i);
            ok = QFile::copy(period.path() + QStringLiteral(".edb"), dir.filePath(name + QStringLiteral(".edb")));
            names << name;
        }
    }
};

const Archives &archives()
{
    static const Archives made;
    return made;
}

// Each run from a fresh list, as a window that was just opened.
template<typename Search> void runSearches(benchmark::State &state, LedgerQuery query, const Search &search)
{
    QTemporaryDir out;
    SilentPrompter prompter;
    for (auto _ : state) {
        LedgerListModel list;
        LedgerLookup lookup(list, prompter, out.filePath(QStringLiteral("找到库")));
        LedgerQuery q = query;
        search(lookup, q);
        benchmark::DoNotOptimize(list.rowCount());
    }
}

void searchArchives(benchmark::State &state)
{
    const Archives &a = archives();
    if (!a.ok)
        return fail(state, "no archives");
    runSearches(state, {QStringLiteral("事由"), searchedReason, {}, {}, {}},
        [&a](LedgerLookup &lookup, LedgerQuery &q) { lookup.searchArchives(a.dir.path(), a.names, q); });
}

void scanArchivesRaw(benchmark::State &state)
{
    const Archives &a = archives();
    if (!a.ok)
        return fail(state, "no archives");
    const QByteArray needle = searchedReason.toUtf8();
    for (auto _ : state) {
        qint64 found = 0;
        for (const QString &name : a.names) {
            RawDatabase db(a.dir.filePath(name));
            RawStatement scan(db, "SELECT recno, c1, c2, c3, c4, c5, c6, c7, c8 FROM records WHERE instr(c2, ?1) > 0");
            sqlite3_bind_text(scan.get(), 1, needle.constData(), int(needle.size()), SQLITE_STATIC);
            while (sqlite3_step(scan.get()) == SQLITE_ROW)
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}

void listEveryEntry(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    RecordTable table;
    if (!period.isReady() || !table.openTableReadOnly(period.path()))
        return fail(state, "no period");
    runSearches(state, {QStringLiteral("全部"), {}, {}, {}, {}},
        [&table](LedgerLookup &lookup, LedgerQuery &q) { lookup.search(table, q); });
}

// The peak memory of a program with the journal over the period open, and with every entry listed in the
// lookup's result list over it (the lookup window over the journal window).
void listMemory(benchmark::State &state, const char *mode)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    if (!period.isReady())
        return fail(state, "no period");
    QTemporaryDir out;
    long peakKiB = 0;
    for (auto _ : state) {
        QFile::remove(out.filePath(QStringLiteral("找到库.edb")));
        const ProcessRun run
            = runProcess({benchProgram("tolvane_lookup_list"), mode, period.path().toUtf8(), out.path().toUtf8()});
        QFile peak(out.filePath(QStringLiteral("peak.txt")));
        if (!run.ok || !peak.open(QIODevice::ReadOnly))
            return fail(state, "the lookup program failed");
        peakKiB = std::max(peakKiB, peak.readAll().toLong());
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
}

// The lookup window over the open period: "全部" clicked, until the list's first rows are painted (a program
// of its own, which times itself; the counter "held_ms" is the time the click held the event loop).
void showEveryEntry(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    if (!period.isReady())
        return fail(state, "no period");
    double heldMs = 0;
    for (auto _ : state) {
        QTemporaryDir run;
        const ProcessRun ran
            = runProcess({benchProgram("tolvane_lookup_window"), period.path().toUtf8(), run.path().toUtf8()});
        QFile times(run.filePath(QStringLiteral("times.txt")));
        if (!ran.ok || !times.open(QIODevice::ReadOnly))
            return fail(state, "the lookup window program failed");
        const QList<QByteArray> figures = times.readAll().split(' ');
        state.SetIterationTime(figures.value(0).toDouble() / 1000);
        heldMs = std::max(heldMs, figures.value(1).toDouble());
    }
    state.counters["held_ms"] = heldMs;
}

} // namespace

// Named job:side/entries/accounts as the table wants them; the archives' jobs by the entries of one archive.
void registerLookupBenchmarks()
{
    benchmark::RegisterBenchmark("lookup-archives:tolvane", searchArchives)
        ->Args({archiveEntries, 1})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup-archives:sqlite3", scanArchivesRaw)
        ->Args({archiveEntries, 1})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("lookup-all:tolvane", listEveryEntry)
        ->Args({100'000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("lookup-window:tolvane", showEveryEntry)
        ->Args({100'000, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("lookup-memory:tolvane", listMemory, "lookup")
        ->Args({100'000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("lookup-memory:journal", listMemory, "journal")
        ->Args({100'000, 1})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace tolvane::bench

// The journal's outputs: the export of the whole period to a spreadsheet file beside writing the same cells
// as CSV through QSaveFile (the floor: both read the cells from the same list), and the print of every page
// to a PDF file, run as a program of its own (tolvane_print_journal) for its time and peak memory.

#include "BenchPeriod.h"
#include "journal/JournalPeriodList.h"
#include "journal/ListExport.h"
#include "platform/Progress.h"

#include <QFileInfo>
#include <QSaveFile>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Times three jobs on a generated period whose entry and account counts come from the benchmark's
// two arguments. Both exports get a loaded model from openPeriod before their loop starts, so only
// building the list and writing the file are timed. The print passes the period's path to a child
// process, started with this program's environment, and times it from spawn to exit. Nothing runs
// until registerOutputsBenchmarks has registered the jobs.
extern char **environ;

namespace tolvane::bench {
namespace {

// Goes to the print program as an argument and also into the "pages" counter, so the two agree.
constexpr int printPageSize = 50;

// The model is built over the table, so it is declared after it: members are destroyed in reverse
// order and the model goes first.
struct OpenPeriod
{
    RecordTable table;
    std::unique_ptr<JournalModel> model;
};

// Returns null only after fail has reported the reason, so a caller just returns.
std::unique_ptr<OpenPeriod> openPeriod(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    auto open = std::make_unique<OpenPeriod>();
    if (!period.isReady() || !open->table.openTable(period.path())) {
        fail(state, "the period could not be opened");
        return nullptr;
    }
    open->model = std::make_unique<JournalModel>(open->table, period.path());
    if (const QString problem = open->model->reload(); !problem.isEmpty()) {
        fail(state, "the reload reported a problem", problem);
        return nullptr;
    }
    return open;
}

void exportTolvane(benchmark::State &state)
{
    const std::unique_ptr<OpenPeriod> open = openPeriod(state);
    if (!open)
        return;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("出纳.xlsx"));
    NoProgress progress;
    for (auto _ : state) {
        const JournalPeriodList list(*open->model);
        QString error;
        if (writeListSheet(list, file, progress, &error) != ListSheetOutcome::Written)
            return fail(state, "the export failed", error);
    }
    // Every run writes to the same path, so this is the size of the last run's file.
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / (1024 * 1024);
}

// Quotes a field only if it holds a quote, comma or newline, doubling inner quotes before adding
// the outer ones: a"b,c becomes "a""b,c". Testing the UTF-8 bytes is enough, since these ASCII
// bytes never occur inside a multi-byte character.
QByteArray csvField(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains('"') || bytes.contains(',') || bytes.contains('\n'))
        bytes = '"' + bytes.replace("\"", "\"\"") + '"';
    return bytes;
}

void exportCsv(benchmark::State &state)
{
    const std::unique_ptr<OpenPeriod> open = openPeriod(state);
    if (!open)
        return;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("出纳.csv"));
    for (auto _ : state) {
        const JournalPeriodList list(*open->model);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return fail(state, "the CSV file could not be opened");
        QByteArray line;
        for (int c = 0; c < list.columnCount(); ++c)
            line += (c ? "," : "") + csvField(list.headerData(c, Qt::Horizontal).toString());
        out.write(line + '\n');
        for (int r = 0; r < list.rowCount(); ++r) {
            line.clear();
            for (int c = 0; c < list.columnCount(); ++c)
                line += (c ? "," : "") + csvField(list.index(r, c).data().toString());
            out.write(line + '\n');
        }
        // commit() also returns false if an earlier write failed, which is why the writes above
        // are not checked one by one.
        if (!out.commit())
            return fail(state, "the CSV file could not be written");
    }
}

// Resolves the running binary and replaces its last path component, so /a/b/bench gives
// /a/b/tolvane_print_journal. The print program must therefore sit in the same directory, whatever
// the working directory is.
QByteArray printDriver()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2).toUtf8()
        + "/tolvane_print_journal";
}

void printTolvaneProcess(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    if (!period.isReady())
        return fail(state, "the period could not be made");
    QTemporaryDir dir;
    const QByteArray pdf = QFile::encodeName(dir.filePath(QStringLiteral("journal.pdf")));
    const QByteArray program = printDriver();
    const QByteArray path = period.path().toUtf8();
    const QByteArray rows = QByteArray::number(printPageSize);
    // argv only borrows these buffers, so the named byte arrays must outlive the loop. The null
    // entry ends the list.
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(path.constData()),
        const_cast<char *>(rows.constData()), const_cast<char *>(pdf.constData()), nullptr};
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
            return fail(state, "the print program could not be started");
        int status = 0;
        rusage usage {};
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first; a
        // child ended by a signal counts as failed.
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return fail(state, "the print program failed");
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
    // Rounds up: 100 entries give 149 / 50 = 2 pages, 101 give 150 / 50 = 3.
    state.counters["pages"] = double((state.range(0) + printPageSize - 1) / printPageSize);
    state.counters["file_MiB"] = double(QFileInfo(QFile::decodeName(pdf)).size()) / (1024 * 1024);
}

} // namespace

void registerOutputsBenchmarks(const std::vector<int> &sizes)
{
    using Function = void (*)(benchmark::State &);
    const auto add = [&sizes](const char *name, Function function) {
        for (const int n : sizes) {
            for (const int accounts : {1, 3}) {
                benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name, function);
                b->Args({n, accounts})->Unit(benchmark::kMillisecond);
                // Large periods run once; for smaller ones the library picks the number of
                // iterations.
                if (n >= 100000)
                    b->Iterations(1);
            }
        }
    };
    add("export:tolvane", exportTolvane);
    add("export:csv", exportCsv);
    add("print:tolvane-process", printTolvaneProcess);
}

} // namespace tolvane::bench

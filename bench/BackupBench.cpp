// The period's backup and restore against zip and unzip of the same files.

#include "BenchPeriod.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves the declaration of environ to the program; run() passes it on so that the child
// gets this process's environment.
extern char **environ;

namespace tolvane::bench {

namespace {

// Starts a program found through PATH, waits for it and returns true only when it exited normally
// with status 0. The arguments come by value because argv needs pointers to writable characters.
bool run(std::vector<QByteArray> arguments)
{
    std::vector<char *> argv;
    for (QByteArray &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // WEXITSTATUS has a meaning only after WIFEXITED, so a child ended by a signal counts as
    // failed.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString tableOf(const GeneratedPeriod &period)
{
    return period.path() + QStringLiteral(".edb");
}

void backupTolvane(benchmark::State &state)
{
    // The period is built at its first use, before the loop, so its making stays out of the
    // timing.
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("b.qjb"));
    for (auto _ : state) {
        QFile::remove(target);
        if (!writeZipArchive(target, {{QStringLiteral("p.edb"), tableOf(period)}}))
            return fail(state, "the archive could not be written");
    }
}

void backupZip(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("b.zip")));
    for (auto _ : state) {
        QFile::remove(QFile::decodeName(target));
        // zip adds to an archive that already exists, hence the removal before it; -j stores the
        // bare file name without its folders.
        if (!run({"zip", "-q", "-j", target, QFile::encodeName(tableOf(period))}))
            return fail(state, "zip failed");
        // Ours syncs the archive; so does this side.
        if (!run({"sync", "-d", target}))
            return fail(state, "sync failed");
    }
}

// The archive is written once, untimed; each run then opens it afresh and extracts entry 0, its
// only one.
void restoreTolvane(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("b.qjb"));
    if (!writeZipArchive(archive, {{QStringLiteral("p.edb"), tableOf(period)}}))
        return fail(state, "the archive could not be written");
    const QString target = dir.filePath(QStringLiteral("p.edb"));
    for (auto _ : state) {
        QFile::remove(target);
        ZipReader reader(archive);
        if (!reader.extract(0, target))
            return fail(state, "the archive could not be read", reader.error());
    }
}

// Both restores read an archive made by writeZipArchive, so they differ in the reader and not in
// the input. The time here includes starting both processes.
void restoreUnzip(benchmark::State &state)
{
    const GeneratedPeriod &period = GeneratedPeriod::of(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("b.zip"));
    if (!writeZipArchive(archive, {{QStringLiteral("p.edb"), tableOf(period)}}))
        return fail(state, "the archive could not be written");
    const QByteArray folder = QFile::encodeName(dir.path());
    for (auto _ : state) {
        // -o overwrites the previous run's file without asking, so nothing is removed between
        // runs.
        if (!run({"unzip", "-q", "-o", QFile::encodeName(archive), "-d", folder})
            || !run({"sync", "-d", QFile::encodeName(dir.filePath(QStringLiteral("p.edb")))}))
            return fail(state, "unzip failed");
    }
}

} // namespace

void registerBackupBenchmarks(const std::vector<int> &sizes)
{
    using Function = void (*)(benchmark::State &);
    const auto add = [&sizes](const char *name, Function function) {
        for (const int n : sizes) {
            benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(name, function);
            b->Args({n, 1})->Unit(benchmark::kMillisecond);
            // From 100000 entries on, three runs are fixed; below that the library chooses the
            // count.
            if (n >= 100000)
                b->Iterations(3);
        }
    };
    add("backup:tolvane", backupTolvane);
    add("backup:zip", backupZip);
    add("restore:tolvane", restoreTolvane);
    add("restore:unzip", restoreUnzip);
}

} // namespace tolvane::bench

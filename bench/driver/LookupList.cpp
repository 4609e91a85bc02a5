// Lists every entry of a period ("全部") in the ledger lookup's result list over the journal with that period
// open, as the lookup window does over the journal window: the process whose peak memory the suite sets
// beside the journal's alone. "journal" opens the period only; "lookup" opens it and then lists every entry.
// Usage: tolvane_lookup_list journal|lookup <period folder> <folder for the search result table>
// The peak resident memory of the process (VmHWM, KiB) is written to peak.txt in that folder: the rusage
// that wait4 reports for a spawned child holds the parent's peak when that is larger.

#include "DriverSupport.h"
#include "ledger/LedgerListModel.h"
#include "ledger/LedgerLookup.h"
#include "platform/PlatformContext.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

// The peak resident memory of this process's own address space, in KiB.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

bool writePeak(const QString &folder)
{
    QFile out(QDir(folder).filePath(QStringLiteral("peak.txt")));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(QByteArray::number(peakKiB())) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace tolvane;
    PlatformContext platform;
    const bool lookup = argc == 4 && std::strcmp(argv[1], "lookup") == 0;
    if (argc != 4 || (!lookup && std::strcmp(argv[1], "journal") != 0)) {
        std::fprintf(stderr, "usage: tolvane_lookup_list journal|lookup <period folder> <result folder>\n");
        return 2;
    }
    RecordTable table;
    const std::unique_ptr<JournalModel> model = driver::openJournal(table, QString::fromLocal8Bit(argv[2]));
    if (!model)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[3]);
    if (!lookup)
        return writePeak(folder) ? 0 : 1;
    LedgerListModel list;
    driver::CountingPrompter prompter;
    LedgerLookup lookupOf(list, prompter, QDir(folder).filePath(QStringLiteral("找到库")));
    LedgerQuery query {QStringLiteral("全部"), {}, {}, {}, {}};
    lookupOf.search(table, query);
    std::printf("%d\n", list.rowCount());
    return prompter.failed || list.rowCount() != table.recordCount() + 1 || !writePeak(folder) ? 1 : 0;
}

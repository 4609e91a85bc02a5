// Opens a period as the journal window does, with every running balance checked, and shows its last page:
// the process whose time and peak memory the suite sets beside the peer's.
// Usage: tolvane_open_period <period folder>

#include "journal/JournalModel.h"
#include "platform/PlatformContext.h"
#include "platform/RecordTable.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace tolvane;
    PlatformContext platform;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolvane_open_period <period folder>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    RecordTable table;
    if (!table.openTable(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(table.lastError()));
        return 1;
    }
    JournalModel model(table, path);
    if (const QString problem = model.reload(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    const JournalPage &page = model.showLastPage();
    std::printf("%lld %s %s\n", static_cast<long long>(page.rows.size()),
        qPrintable(model.instantReport().runningCashBalance.toAmountText()),
        qPrintable(model.instantReport().runningBankBalance.toAmountText()));
    return 0;
}

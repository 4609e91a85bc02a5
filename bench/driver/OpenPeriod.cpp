// Opens a period as the journal window does, with every running balance checked, and shows its last page:
// the process whose time and peak memory the suite sets beside the peer's.
// Usage: tolvane_open_period <period folder>

#include "DriverSupport.h"
#include "platform/PlatformContext.h"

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
    RecordTable table;
    const std::unique_ptr<JournalModel> model = driver::openJournal(table, QString::fromLocal8Bit(argv[1]));
    if (!model)
        return 1;
    std::printf("%lld %s %s\n", static_cast<long long>(model->shownPage().rows.size()),
        qPrintable(model->instantReport().runningCashBalance.toAmountText()),
        qPrintable(model->instantReport().runningBankBalance.toAmountText()));
    return 0;
}

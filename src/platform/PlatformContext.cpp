#include "platform/PlatformContext.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <atomic>

namespace tolvane {

namespace {

std::atomic<PlatformContext *> living {nullptr};

} // namespace

PlatformContext::PlatformContext()
{
    // Memory statistics take one process-wide lock at every allocation, which tables read side by side in
    // threads would contend for. Set before the library starts (it fails harmlessly once it has).
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    PlatformContext *none = nullptr;
    const bool first = living.compare_exchange_strong(none, this);
    Q_ASSERT_X(first, "PlatformContext", "one lives at a time");
    Q_UNUSED(first);
}

PlatformContext::~PlatformContext()
{
    PlatformContext *self = this;
    living.compare_exchange_strong(self, nullptr);
}

PlatformContext *PlatformContext::current()
{
    return living.load();
}

} // namespace tolvane

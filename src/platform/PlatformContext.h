#pragma once

#include "platform/DerivedKeyCache.h"

namespace tolvane {

// What the platform facilities keep for the whole process: the SQLite library's process-wide configuration
// and the keys derived for encrypted files. The program's start makes one, before anything opens a table
// or a file, and keeps it for the whole run; so does the main of every test and benchmark program. One
// lives at a time.
class PlatformContext
{
public:
    PlatformContext();
    ~PlatformContext();
    PlatformContext(const PlatformContext &) = delete;
    PlatformContext &operator=(const PlatformContext &) = delete;

    // The one that lives; null before the program's start has made it.
    static PlatformContext *current();

    DerivedKeyCache &keyCache() { return m_keyCache; }

private:
    DerivedKeyCache m_keyCache;
};

} // namespace tolvane

/*
 * Runs sodium_init once, in a thread-safe static, and keeps its outcome.
 */
#include "platform/Sodium.h"

#include <sodium.h>

namespace tolvane {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace tolvane

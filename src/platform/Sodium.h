#pragma once

namespace tolvane {

// Initialises libsodium on first use; false when the library cannot be used (no secure random source).
bool sodiumReady();

} // namespace tolvane

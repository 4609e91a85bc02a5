#include "books/UserAdministration.h"

namespace tolvane {

bool isAdministrator(const AppState &) { return false; }
bool requireAdministrator(AppState &) { return false; }
void backupUserStore(AppState &) {}
void restoreUserStore(AppState &) {}

} // namespace tolvane

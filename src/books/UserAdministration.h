#pragma once

namespace tolvane {

class AppState;

bool isAdministrator(const AppState &state);
bool requireAdministrator(AppState &state);
void backupUserStore(AppState &state);
void restoreUserStore(AppState &state);

} // namespace tolvane

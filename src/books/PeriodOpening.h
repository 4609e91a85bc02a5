#pragma once

#include <QString>

namespace tolvane {

class AppState;

bool openPeriod(AppState &state, const QString &book, const QString &period);

} // namespace tolvane

#include "books/PeriodOpening.h"

namespace tolvane {

bool openPeriod(AppState &, const QString &, const QString &) { return false; }

} // namespace tolvane

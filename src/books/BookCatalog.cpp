#include "books/BookCatalog.h"

namespace tolvane {

QStringList listBooks(const QString &) { return {}; }
QStringList listPeriods(const QString &, const QString &) { return {}; }

} // namespace tolvane

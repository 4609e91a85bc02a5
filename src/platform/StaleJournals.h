#pragma once

#include <QString>
#include <QStringList>

namespace tolvane {

// A write that spans two tables leaves, when it is cut off early, a super-journal ("<table>.edb-mj…") that
// none of its tables' journals names any more: SQLite never reads or removes it again. Removes those below
// the folder whose listed journals are all gone; one that a journal still names is needed to roll that
// table back and stays.
void removeStaleSuperJournals(const QString &folder);

// A file written whole goes through a temporary "<name>.<random>" beside it; cut off, the temporary stays.
// Removes those of the named files directly in the folder.
void removeWholeFileTemporaries(const QString &folder, const QStringList &names);

} // namespace tolvane

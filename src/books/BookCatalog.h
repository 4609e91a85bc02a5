#pragma once

#include <QStringList>

namespace tolvane {

// The books of the run directory: the sub-folders of data/ whose names are book names, sorted by name.
QStringList listBooks(const QString &runDirectory);
// The periods of a book: its "*.edb" files whose names are period names, without ".edb", sorted by start
// date. Folders and other files beside them (settings folders, the claims folder) are not periods.
QStringList listPeriods(const QString &runDirectory, const QString &book);

} // namespace tolvane

#pragma once

#include <QStringList>

namespace tolvane {

// The books of the run directory: the sub-folders of data/ whose names are book names and that hold a book,
// sorted by name.
QStringList listBooks(const QString &runDirectory);
// A book exists when its folder holds its claims folder or a period's table, which only creating the book
// makes. The settings that entering bank accounts for a book not created yet leaves there do not make one.
bool bookExists(const QString &runDirectory, const QString &book);
// The periods of a book: its "*.edb" files whose names are period names, without ".edb", sorted by start
// date. Folders and other files beside them (settings folders, the claims folder) are not periods.
QStringList listPeriods(const QString &runDirectory, const QString &book);

} // namespace tolvane

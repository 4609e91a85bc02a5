#pragma once

#include <QString>

namespace tolvane {

class AppState;
class Prompter;

enum class DeletionResult { Cancelled, Deleted, Failed };

// Asks, then deletes the period's table file <run>/data/<book>/<period>.edb and what SQLite may have left
// beside it (-journal, -wal, -shm); its settings folder stays.
// An open table on that file is closed first. Success and failure are told through the prompter.
DeletionResult deletePeriod(AppState &state, Prompter &prompter, const QString &book, const QString &period);

// Asks, then removes <run>/data/<book> and <run>/期末备份/<book> with everything in them, never the two
// roots themselves. Tables of the book that are open are closed first. A failure is told to the user.
DeletionResult deleteBook(AppState &state, Prompter &prompter, const QString &book);

} // namespace tolvane

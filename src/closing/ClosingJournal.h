#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tolvane {

class Prompter;
class RecordTable;
class RunPaths;

// The steps of a period-end closing, in order. The closing is undone as a whole until the archive takes its
// name (CommitArchive); from then on the period is closed and what is left is done, now or at the next start.
enum class ClosingStep {
    WriteJournal,
    StageArchive,
    CreateNextPeriod,
    RenameSettingsFolder,
    CommitArchive,
    WriteClosedRange,
    RemoveLiveTable,
    RemoveJournal,
};
// Told before each step; tests use it to stop the process or to put an obstacle in the step's way.
using ClosingObserver = std::function<void(ClosingStep)>;

// What a closing under way has to know to be finished or undone after a crash: a small file in the book
// folder, written (whole, synced) before the first change and removed after the last one. Its name begins
// with "." so that it is neither a book's folder nor a period.
struct ClosingJournal
{
    QString book;
    QString period; // the open period: its table <period>.edb and its settings folder
    QString closedPeriodName; // the archive's name and the settings folder's new name
    QString nextPeriod; // the next period the closing creates, "" for none
    bool nextFolderExisted = false; // a folder of the next period's name was there before (a deleted period's)

    static QString pathOf(const RunPaths &paths, const QString &book);
    // The archive is staged under this name in the archive folder before it takes its own.
    static QString stagingPathOf(const RunPaths &paths, const QString &book, const QString &closedPeriodName);

    bool write(const RunPaths &paths, QString *error) const;
    // Nothing when the file is missing; a file that cannot be read gives an error.
    static std::optional<ClosingJournal> read(const RunPaths &paths, const QString &book, QString *error);
};

// Once the archive is in place: the closed range written into the renamed settings folder, the live table
// closed (when given) and removed, the journal removed; each step is skipped when it is done already.
// Returns what could not be done; the journal then stays for the next start.
QStringList finishClosing(
    const RunPaths &paths, const ClosingJournal &journal, RecordTable *live, const ClosingObserver &observer = {});
// Before the archive is in place: the staged archive and the next period removed, the settings folder given
// its name back, the journal removed. Returns what could not be undone; the journal then stays.
QStringList undoClosing(const RunPaths &paths, const ClosingJournal &journal);

// At the program's start: finishes or undoes every closing that a crash interrupted, and says which.
void finishInterruptedClosings(const QString &runDirectory, Prompter &prompter);

} // namespace tolvane

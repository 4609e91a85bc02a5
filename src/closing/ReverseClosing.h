#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tolvane {

class Prompter;
class RunPaths;

// The archives of a book's closed periods ("<range>.edb" in its archive folder), in the order the file
// system lists them; a closing's staged archive (a hidden file) is none of them.
QStringList closedPeriodArchives(const RunPaths &paths, const QString &book);
// Of archive file names, the one whose range starts last; the first of equal starts. "" for none.
QString latestClosedArchive(const QStringList &archives);
// The period a closing of that range created after it, when it still has its table: "" otherwise.
QString successorOf(const RunPaths &paths, const QString &book, const QString &closedPeriodName);

// The steps of a reverse closing, in order. Until the archive is removed the closed state stands, and a
// crash before it is undone at the next start; from then on the period is open again.
enum class ReverseStep {
    WriteJournal,
    StageCopy,
    CommitCopy,
    RemoveArchive,
    RemoveJournal,
};
using ReverseObserver = std::function<void(ReverseStep)>;

// Why the closed period cannot be brought back, checked before anything changes: no such archive, a table
// of its name already in the book, its settings folder missing, a closing or a reverse closing under way.
std::optional<QString> reverseClosingRefusal(
    const RunPaths &paths, const QString &book, const QString &closedPeriodName);

// Brings the closed period back as an open period of the book: the archive copied into the book beside the
// period's settings folder with every record's status cleared, the copy checked against the archive (as
// many records, the same sums) and synced, and only then the archive removed. Returns "" when done, else
// why not; everything is then as it was (or is made so at the next start).
QString reverseClosing(
    const RunPaths &paths, const QString &book, const QString &closedPeriodName, const ReverseObserver &observer = {});

// At the program's start: finishes or undoes every reverse closing that a crash interrupted, and says which.
void finishInterruptedReverseClosings(const QString &runDirectory, Prompter &prompter);

} // namespace tolvane

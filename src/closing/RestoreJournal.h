#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace tolvane {

class Prompter;
class RunPaths;

// The steps of swapping a restored period in, in order. Until the restored table takes the live table's
// name (PlaceTable) the swap is undone as a whole at the next start; from then on it is finished.
enum class RestoreStep {
    WriteJournal,
    KeepLiveTable,
    KeepLiveFolder,
    PlaceTable,
    PlaceFolder,
    RemoveJournal,
};
// Told before each step; tests use it to stop the process there.
using RestoreObserver = std::function<void(RestoreStep)>;

// A restore whose table and settings folder are unpacked, checked and synced in a staging folder of the
// book folder, ready to take the place of the period's own.
struct RestoreSwap
{
    QString book;
    QString period;
    QString staging; // the staging folder's name in the book folder: ".restore-" and a random part

    // Whether a name is one a restore gives its staging folder.
    static bool isStagingName(const QString &name);
};

// Moves the period's table and settings folder into the book's .before-restore folder (emptied first) and
// the staged ones into their places. A small journal in the book folder, written before the first move and
// removed after the last, lets the next start finish or undo what a crash cut off. On failure the moves
// made are undone (or, when that fails too, left to the next start) and error says why.
bool swapInRestored(
    const RunPaths &paths, const RestoreSwap &swap, QString *error, const RestoreObserver &observer = {});

// At the program's start: finishes or undoes every restore that a crash interrupted, and says which; the
// staging folders of restores cut off before their first move are removed.
void finishInterruptedRestores(const QString &runDirectory, Prompter &prompter);

} // namespace tolvane

/*
 * Runs the three recoveries first, then sweeps leftover work files from the run directory, each
 * book folder and the folders inside it. Stale super-journals in the data folder go last.
 */
#include "app/StartupRecovery.h"

#include "closing/ClosingJournal.h"
#include "closing/RestoreJournal.h"
#include "closing/ReverseClosing.h"
#include "platform/StaleJournals.h"
#include "store/RunPaths.h"

#include <QDir>

namespace tolvane {

void finishInterruptedOperations(const QString &runDirectory, Prompter &prompter)
{
    finishInterruptedClosings(runDirectory, prompter);
    finishInterruptedReverseClosings(runDirectory, prompter);
    finishInterruptedRestores(runDirectory, prompter);

    // What writes cut off leave beside the files they write, which nothing reads.
    const RunPaths paths(runDirectory);
    removeWholeFileTemporaries(runDirectory, {QStringLiteral("system.dat"), QStringLiteral("tolvane.ini")});
    // The books are listed only after the recoveries, so folders they add or remove are taken into
    // account.
    const QStringList books = QDir(paths.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &book : books) {
        const QString folder = paths.bookFolder(book);
        // Passes the names of the files whose leftovers are to go, not the leftovers themselves.
        removeWholeFileTemporaries(folder,
            {QStringLiteral("peizhi.ini"), QStringLiteral("aa"), QStringLiteral(".closing-journal"),
                QStringLiteral(".reverse-journal"), QStringLiteral(".restore-journal")});
        // Each direct subfolder of a book is treated as a period, and only peizhi.ini is named
        // there.
        for (const QString &period : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            removeWholeFileTemporaries(QDir(folder).filePath(period), {QStringLiteral("peizhi.ini")});
    }
    removeStaleSuperJournals(paths.dataFolder());
}

} // namespace tolvane

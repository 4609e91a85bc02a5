/*
 * Exports the journal through a list built over it; the callback lets the exporter ask for that
 * list's read failure.
 */
#include "journal/JournalExport.h"

#include "journal/JournalPeriodList.h"
#include "journal/ListExport.h"

namespace tolvane {

void exportJournalList(JournalModel &journal, Prompter &prompter, FileChooser &files, Progress &progress)
{
    const JournalPeriodList list(journal);
    exportListViewToExcel(list, prompter, files, progress, [&list] { return list.readFailure(); });
}

} // namespace tolvane

#include "app/StartupRecovery.h"

#include "closing/ClosingJournal.h"
#include "closing/RestoreJournal.h"
#include "closing/ReverseClosing.h"

namespace tolvane {

void finishInterruptedOperations(const QString &runDirectory, Prompter &prompter)
{
    finishInterruptedClosings(runDirectory, prompter);
    finishInterruptedReverseClosings(runDirectory, prompter);
    finishInterruptedRestores(runDirectory, prompter);
}

} // namespace tolvane

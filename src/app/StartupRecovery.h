#pragma once

#include <QString>

namespace tolvane {

class Prompter;

// At the program's start, before any book is listed: every closing, reverse closing and restore that a crash
// cut off is finished or undone, and each is reported; the work files that writes cut off leave go.
void finishInterruptedOperations(const QString &runDirectory, Prompter &prompter);

} // namespace tolvane

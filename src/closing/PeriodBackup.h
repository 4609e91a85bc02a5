#pragma once

#include "closing/RestoreJournal.h"

#include <QString>

namespace tolvane {

class AppState;
class FileChooser;
class Prompter;

// The backup and restore of the open period without their windows: the pair F (the period's table) and
// F + "1" (the files of its settings folder), both ZIP archives. The period's table is closed while the pair
// is written or read and open again when these return, unless a restore ended the program.

// The default name of a backup: "<book> <period>-<today's DateText>".
QString defaultBackupName(const AppState &state);

// Asks for F, writes the pair, says so. True when the pair was written.
bool backupPeriod(AppState &state, Prompter &prompter, FileChooser &files);

// Asks for F, checks that the pair holds exactly a table of the open period and its settings, asks, and puts
// it in place of the period's table and settings; then ends the program for a restart. Any refusal or
// failure leaves the period as it was and says so; a crash while the pair takes the period's place is
// finished or undone at the next start (finishInterruptedRestores). True when the program is ending.
bool restorePeriod(AppState &state, Prompter &prompter, FileChooser &files, const RestoreObserver &observer = {});

} // namespace tolvane

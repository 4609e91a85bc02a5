#pragma once

#include "platform/GridReport.h"

#include <QString>

class QObject;

namespace tolvane {

class LedgerListModel;
class Printing;
class Prompter;

// The lookup's result list laid out as the ledger table "出纳明细账": the unit's name and the title over
// all columns, the column titles without blanks, then every row of the list, the total row included.
GridReport buildLedgerPrint(const LedgerListModel &list, const QString &unitName);

// Prints it (print preview, printer or PDF) over the window; a failed print is reported. Nothing is written.
void printLedgerList(
    const LedgerListModel &list, const QString &unitName, Printing &printing, QObject *window, Prompter &prompter);

} // namespace tolvane

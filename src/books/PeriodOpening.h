#pragma once

#include <QString>

namespace tolvane {

class AppState;
class Prompter;

// Opens a period of a book: sets currentBookName, currentPeriodName, currentPeriodPath and
// claimsDatabasePath, and opens the book's claims table and the period's table into the state. A missing
// book or period, a table that does not open and a period table that is not a journal are reported (the
// latter two with caption "错误"); then no table stays open and the result is false. Messages go through
// the prompter of the window that asks.
bool openPeriod(AppState &state, Prompter &prompter, const QString &book, const QString &period);

} // namespace tolvane

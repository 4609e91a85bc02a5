#pragma once

#include "books/PeriodBankAccounts.h"

#include <QString>

namespace tolvane {

// What the windows that the journal opens for its openings and bank accounts ask of the open journal. It is
// declared here, beside the accounts window, so that those windows need nothing of the journal's folder.
class JournalLink
{
public:
    virtual ~JournalLink() = default;

    // The opening bank balance that the journal shows under "上 期 结 余".
    virtual QString previousBankBalanceText() const = 0;
    // Bank income and expense over every record of the period.
    virtual PeriodBankTotals bankTotals() const = 0;
    // The journal reload: view, openings and accounts read again from the period.
    virtual void reloadJournal() = 0;
    // After the account list or an opening amount changed: every running balance rebuilt from the first
    // record with the saved openings, then the reload.
    virtual void rebuildFromOpenings() = 0;
};

} // namespace tolvane

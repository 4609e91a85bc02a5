#pragma once

#include "store/Money.h"

namespace tolvane {

// The four amounts of one journal record, as they move the running values.
struct EntryAmounts
{
    Money cashIn;
    Money cashOut;
    Money bankIn;
    Money bankOut;
};

// The running values of a walk over the period's records in entry order. After the last record they are
// the six values of the instant report: the period's four totals and its cash and bank balances.
struct InstantReport
{
    Money runningCashBalance;
    Money runningBankBalance;
    Money totalCashIn;
    Money totalCashOut;
    Money totalBankIn;
    Money totalBankOut;

    static InstantReport startingFrom(Money openingCash, Money openingBank);
    // Adds one record. Amounts are whole cents, so every step is exact to two decimals.
    void accumulateRecordTotals(const EntryAmounts &amounts);

    friend bool operator==(const InstantReport &, const InstantReport &) = default;
};

} // namespace tolvane

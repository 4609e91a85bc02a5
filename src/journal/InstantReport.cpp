/*
 * Sums journal records into totals and running balances. A walk begins with startingFrom, whose
 * opening amounts enter only the balances: after each record, balance minus opening equals total
 * in minus total out.
 */
#include "journal/InstantReport.h"

namespace tolvane {

InstantReport InstantReport::startingFrom(Money openingCash, Money openingBank)
{
    InstantReport report;
    report.runningCashBalance = openingCash;
    report.runningBankBalance = openingBank;
    return report;
}

void InstantReport::accumulateRecordTotals(const EntryAmounts &amounts)
{
    runningCashBalance += amounts.cashIn;
    totalCashIn += amounts.cashIn;
    runningCashBalance -= amounts.cashOut;
    totalCashOut += amounts.cashOut;
    runningBankBalance += amounts.bankIn;
    totalBankIn += amounts.bankIn;
    totalBankOut += amounts.bankOut;
    runningBankBalance -= amounts.bankOut;
}

} // namespace tolvane

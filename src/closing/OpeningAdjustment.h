#pragma once

#include <QString>

namespace tolvane {

class PeriodSettings;
class Prompter;

// An opening balance as the adjustment compares and stores it: the amount text of its number.
QString openingAmountText(const QString &typed);

// The opening adjustment: the cash opening, then the bank opening, each stored under its key after its own
// question when its text differs from the stored text. Both texts are amount texts already.
void adjustOpenings(const PeriodSettings &settings, Prompter &prompter, const QString &cash, const QString &bank);

// With several bank accounts the opening bank balance must equal the sum of the accounts' opening amounts;
// the message that says it does not, or "" when it does or the period has fewer than two accounts.
QString bankOpeningMismatch(const PeriodSettings &settings);

} // namespace tolvane

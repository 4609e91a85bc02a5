#pragma once

#include <QString>

namespace tolvane {

class PeriodSettings;
class Prompter;

// The opening adjustment: the cash opening, then the bank opening, each stored under its key after its own
// question when its text differs from the stored text. Both texts are as their boxes show them once left
// (typedAmountText). A changed opening that was typed (the bank's is not with several accounts, it is their
// sum) must be an amount that may be typed: otherwise its refusal is shown, nothing is asked or stored, and
// the result is false.
bool adjustOpenings(
    const PeriodSettings &settings, Prompter &prompter, const QString &cash, const QString &bank, bool bankTyped);

// With several bank accounts the opening bank balance must equal the sum of the accounts' opening amounts;
// the message that says it does not, or "" when it does or the period has fewer than two accounts.
QString bankOpeningMismatch(const PeriodSettings &settings);

} // namespace tolvane

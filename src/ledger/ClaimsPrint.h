#pragma once

#include "platform/GridReport.h"

#include <QString>

#include <initializer_list>

class QObject;

namespace tolvane {

class ClaimAccounts;
class ClaimsListModel;
class Printing;
class Prompter;

// A list of the claims window laid out for print: the title over all columns, the date below it, the column
// titles without blanks, then every row of the list.
GridReport buildClaimsPrint(
    const ClaimsListModel &list, const QString &title, const QString &date, std::initializer_list<int> widths);

// A question of the claims window's print and export (Yes/No, question icon, caption "询问"): true on Yes.
bool claimsQuestionAnswered(Prompter &prompter, const QString &question);

// Asks "是否打印余额表？", prints the balance list on Yes, then asks "是否打印明细表？" and prints the entries
// of the account named in the claims window. A failed print is reported. Nothing is written.
void printClaimsTables(const ClaimAccounts &accounts, const QString &accountName, const QString &date,
    Printing &printing, QObject *window, Prompter &prompter);

} // namespace tolvane

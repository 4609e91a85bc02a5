#pragma once

#include "books/BankAccountList.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tolvane {

class AppState;
class Prompter;

// What the new book window holds when its create button is pressed; texts as typed.
struct NewBookForm
{
    QString book;
    QString unitName;
    QString openingCash;
    QString openingBank;
    QString periodNumber;
    QDate startDate;
};

// What the new period window holds; the book and its unit name come from the book.
struct NewPeriodForm
{
    QString book;
    QString unitName;
    QString openingCash;
    QString openingBank;
    QString periodNumber;
    QDate startDate;
};

enum class CreationOutcome {
    Refused, // a check refused the form; its message was shown
    Cancelled, // the start date was not confirmed
    Failed, // creating failed; what this creation made was removed and the failure was shown
    Created,
};

// Checks the form (the emptiness checks, the book name, an existing book), asks for the start date and
// creates the book: its folders, its first period's settings and table (fields named after the bank
// accounts when the book has several) and its claims table; with accounts the opening bank balance is the
// total of their openings, as for a new period. Either all of it is made or none of it.
// Success messages are the window's.
CreationOutcome createBook(AppState &state, Prompter &prompter, const NewBookForm &form);

// Refuses an existing period, asks for the start date and creates the period's table, folder and settings,
// copying the book's bank accounts; with accounts the opening bank balance is the total of their openings,
// which is what the period's journal starts from. Either all of it is made or none of it.
CreationOutcome createPeriod(AppState &state, Prompter &prompter, const NewPeriodForm &form);

// The bank accounts that a new period of the book takes from the book's settings: at most seven, each name
// with its opening.
BankAccountList newPeriodBankAccounts(const QString &runDirectory, const QString &book);

// The unit name of the book's first listed period; "" when it has none.
QString bookUnitName(const QString &runDirectory, const QString &book);

// The sum of a period's opening bank account amounts; 0 when the period or its list is missing.
Money periodAccountOpeningsTotal(const QString &runDirectory, const QString &book, const QString &period);

} // namespace tolvane

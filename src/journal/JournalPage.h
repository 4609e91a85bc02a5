#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvane {

// The fixed columns of the journal list; the per-account columns follow, three for each bank account.
namespace JournalColumn {
enum : int {
    EntryNumber = 0,
    Reason = 1,
    CashIn = 2,
    CashOut = 3,
    CashBalance = 4,
    BankIn = 5,
    BankOut = 6,
    BankBalance = 7,
    Date = 8,
    Status = 9,
    FixedCount = 10,
};
// Account k (1..7): its income, expense and balance columns.
constexpr int accountIn(int k)
{
    return 3 * k + 7;
}
constexpr int accountOut(int k)
{
    return 3 * k + 8;
}
constexpr int accountBalance(int k)
{
    return 3 * k + 9;
}
constexpr int count(int accounts)
{
    return FixedCount + 3 * accounts;
}
} // namespace JournalColumn

// The titles of the list's columns, with their blanks; per-account columns for the names given.
QStringList journalColumnTitles(const QStringList &accountNames);

// One row of the journal list: the cell texts, column by column, and the record the row shows; 0 for the
// subtotal row, so that a choice of a row always names the record it shows.
struct JournalRow
{
    qint64 recordNumber = 0;
    QStringList cells;
};

// One page of the journal list and its subtotal row "小  计".
struct JournalPage
{
    QList<JournalRow> rows;
    JournalRow subtotal;
};

} // namespace tolvane

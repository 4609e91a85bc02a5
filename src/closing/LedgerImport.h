#pragma once

#include "store/EntryKind.h"
#include "store/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tolvane {

class RecordTable;

// One data row of a spreadsheet ledger as it will be entered: columns B (reason) and C to F (cash income,
// cash expense, bank income, bank expense) decide it.
struct LedgerRow
{
    int listRow = 0; // 1 for the first data row (the sheet's second row)
    QString reason;
    EntryKind kind = EntryKind::CashIn;
    Money amount;
};

// The check of every data row before anything is entered.
struct LedgerCheck
{
    QString problem; // the message that refuses the sheet; "" when every row fits
    int badRow = 0; // the list row of the first row that fits no kind, 0 when none
    QList<LedgerRow> rows;
    std::array<int, entryKindCount> counts {};
    std::array<Money, entryKindCount> sums {};
};

// The kind of a row by its four amounts, or nothing when it fits none of the six patterns. Each amount cell
// is empty (no amount) or one amount ("1,234.50" reads as 1234.50); any other text fits no pattern.
std::optional<LedgerRow> ledgerRowOf(const QStringList &cells);

// Checks the data rows of the sheet (its rows from the second on); the first row holds titles.
LedgerCheck checkLedgerSheet(const QList<QStringList> &sheetRows);

// The one question before the import: the file, then the count and the sum of each kind it enters, so that
// a total row that would double the figures shows.
QString ledgerImportQuestion(const QString &fileName, const LedgerCheck &check);

// What an import entered.
struct LedgerImportResult
{
    int saved = 0;
    QStringList notSaved; // the list rows that were not saved (the cashier declined, or the form refused)
    QString failure; // a write that failed: "" when none; then nothing of the import was kept
};

// Enters the checked rows one by one through `enterRow` (true when the row was saved) as one change of the
// period table, and of the claims table beside it when that is open: a write that fails halfway leaves
// both as they were.
LedgerImportResult enterLedgerRows(RecordTable &period, RecordTable &claims, const QList<LedgerRow> &rows,
    const std::function<bool(const LedgerRow &)> &enterRow);

} // namespace tolvane

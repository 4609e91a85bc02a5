/*
 * Turns the rows of a spreadsheet ledger into journal entries in three steps. checkLedgerSheet
 * classifies the data rows through ledgerRowOf and stops at the first that fits no kind, so a
 * sheet is accepted whole or not at all. ledgerImportQuestion words the counts and sums gathered
 * there for the cashier, and enterLedgerRows passes the accepted rows to a callback inside one
 * transaction.
 */
#include "closing/LedgerImport.h"

#include "platform/RecordTable.h"

#include <optional>

namespace tolvane {

namespace {

constexpr int amountColumns = 4;
constexpr int firstAmountColumn = 2; // column C

// An empty cell holds no amount; otherwise the whole cell must be one amount.
std::optional<Money> cellAmount(const QString &cell)
{
    if (cell.trimmed().isEmpty())
        return Money();
    return Money::tryParse(cell);
}

} // namespace

std::optional<LedgerRow> ledgerRowOf(const QStringList &cells)
{
    std::array<Money, amountColumns> a;
    for (int i = 0; i < amountColumns; ++i) {
        // value() gives an empty string past the end of the list, so a row with missing trailing
        // cells reads as having no amounts there.
        const std::optional<Money> amount = cellAmount(cells.value(firstAmountColumn + i));
        if (!amount)
            return std::nullopt;
        a[size_t(i)] = *amount;
    }
    const Money zero;
    // The list row stays 0 here because a row does not know its place in the sheet;
    // checkLedgerSheet fills it in.
    const auto row = [&](EntryKind kind, Money amount) { return LedgerRow {0, cells.value(1), kind, amount}; };
    const auto [cashIn, cashOut, bankIn, bankOut] = a;
    // Every test names all four amounts, so a negative one fits nowhere, and neither does a row
    // with all four blank. A transfer needs its two sides equal: cash income 500 with bank expense
    // 500 is BankToCash, with 400 it fits nothing.
    if (cashIn > zero && cashOut == zero && bankIn == zero && bankOut == zero)
        return row(EntryKind::CashIn, cashIn);
    if (cashIn == zero && cashOut > zero && bankIn == zero && bankOut == zero)
        return row(EntryKind::CashOut, cashOut);
    if (cashIn == zero && cashOut == zero && bankIn > zero && bankOut == zero)
        return row(EntryKind::TransferIn, bankIn);
    if (cashIn == zero && cashOut == zero && bankIn == zero && bankOut > zero)
        return row(EntryKind::TransferOut, bankOut);
    if (cashIn > zero && cashOut == zero && bankIn == zero && bankOut == cashIn)
        return row(EntryKind::BankToCash, cashIn);
    if (cashIn == zero && cashOut > zero && bankIn == cashOut && bankOut == zero)
        return row(EntryKind::CashToBank, cashOut);
    return std::nullopt;
}

LedgerCheck checkLedgerSheet(const QList<QStringList> &sheetRows)
{
    LedgerCheck check;
    // Only the width of the title row is tested; an empty sheet passes with no rows.
    if (!sheetRows.isEmpty() && sheetRows.first().size() < firstAmountColumn + amountColumns) {
        check.problem
            = QStringLiteral("台账不足六列（序号、事由、现金收入、现金支出、银行收入、银行支出），导入失败。");
        return check;
    }
    for (qsizetype i = 1; i < sheetRows.size(); ++i) {
        std::optional<LedgerRow> row = ledgerRowOf(sheetRows.at(i));
        if (!row) {
            check.badRow = int(i);
            check.problem = QStringLiteral("第 ") + QString::number(i)
                + QStringLiteral(" 行台账不符合规范要求，修正后再操作，导入失败。");
            // Only the rows are dropped: the counts and sums of the rows before the bad one stay
            // filled.
            check.rows.clear();
            return check;
        }
        row->listRow = int(i);
        const auto kind = size_t(row->kind);
        ++check.counts[kind];
        check.sums[kind] = check.sums[kind] + row->amount;
        check.rows.append(*row);
    }
    return check;
}

QString ledgerImportQuestion(const QString &fileName, const LedgerCheck &check)
{
    QString text = fileName + QStringLiteral("台账将导入系统，确定吗？");
    for (int kind = 0; kind < entryKindCount; ++kind)
        if (check.counts[size_t(kind)] > 0)
            text += QStringLiteral("\r\n") + entryKindName(EntryKind(kind)) + QLatin1Char(' ')
                + QString::number(check.counts[size_t(kind)]) + QStringLiteral(" 笔，合计 ")
                + check.sums[size_t(kind)].toAmountText();
    return text;
}

LedgerImportResult enterLedgerRows(RecordTable &period, RecordTable &claims, const QList<LedgerRow> &rows,
    const std::function<bool(const LedgerRow &)> &enterRow)
{
    LedgerImportResult result;
    // Held in an optional so that either constructor can be chosen while the transaction outlives
    // the branch.
    std::optional<RecordTable::Transaction> transaction;
    if (claims.isOpen())
        transaction.emplace(period, claims);
    else
        transaction.emplace(period);
    if (!transaction->isActive()) {
        result.failure = period.lastError();
        return result;
    }
    for (const LedgerRow &row : rows) {
        if (enterRow(row))
            ++result.saved;
        else
            result.notSaved << QString::number(row.listRow);
        // A failed write dooms the whole group: the rows after it are not asked about.
        if (!transaction->isActive())
            break;
    }
    if (!transaction->commit()) {
        result.failure = period.lastError();
        // The rows counted as saved were not kept, so the tallies of the loop no longer hold.
        result.saved = 0;
        result.notSaved.clear();
    }
    return result;
}

} // namespace tolvane

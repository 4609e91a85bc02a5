#pragma once

#include "closing/KindCounts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvane {

class GridReport;

// The figures of the cashier report as its boxes hold them, each an amount text.
struct CashierFigures
{
    QString openingCash; // 上 期 结 余
    QString openingBank;
    QString cashIn; // 本 期 收 入
    QString bankIn;
    QString cashTotal; // 合    计
    QString bankTotal;
    QString cashOut; // 本 期 支 出
    QString bankOut;
    QString closingCash; // 本 期 结 余, what the closing carries into the next period
    QString closingBank;
};

// The totals and the closing balances from the openings, the income and the expense, each box read as a
// number (Money::parse): total = opening + income, closing = total - expense.
void recomputeCashierReport(CashierFigures &figures);
// What an income or expense box shows once left: the amount text of its number.
QString cashierAmountText(const QString &typed);

// One cell of the printed report: row and column from 1.
struct ReportCell
{
    int row = 0;
    int column = 0;
    QString text;

    friend bool operator==(const ReportCell &, const ReportCell &) = default;
};

// The four texts of the entries counted by kind, for rows 4 to 7 of the report: cash, bank, between the two,
// and the total.
QStringList kindCountTexts(const KindCounts &counts);

// The two copies of the report on one page start at these rows of the template.
constexpr int cashierReportCopyRows[] {1, 21};

// The cells the program writes into the report template: the unit, the reported range, the figures and the
// counts of entries by kind, for both copies (the second 20 rows below the first).
QList<ReportCell> cashierReportCells(
    const CashierFigures &figures, const KindCounts &counts, const QString &unitName, const QString &reportedRange);

// Fills the grid from the report template (<run>/cnbgd.grd): the cells of both copies, each copy styled as
// the printed report has it, and the page settings. False, with the reason in *error (the template missing
// or unreadable), when the template does not load; the grid is then empty.
bool buildCashierReport(GridReport &grid, const QString &templatePath, const QList<ReportCell> &cells, QString *error);

} // namespace tolvane

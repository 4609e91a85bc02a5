#include "closing/CashierReport.h"

#include "store/Money.h"

namespace tolvane {

namespace {

Money amount(const QString &text)
{
    return Money::parse(text);
}

QString count(const KindCounts &counts, int kind)
{
    return QString::number(counts.counts[std::size_t(kind)]);
}

} // namespace

void recomputeCashierReport(CashierFigures &f)
{
    // In this order: the closing balances use the totals just written.
    f.cashTotal = (amount(f.openingCash) + amount(f.cashIn)).toAmountText();
    f.bankTotal = (amount(f.openingBank) + amount(f.bankIn)).toAmountText();
    f.closingCash = (amount(f.cashTotal) - amount(f.cashOut)).toAmountText();
    f.closingBank = (amount(f.bankTotal) - amount(f.bankOut)).toAmountText();
}

QString cashierAmountText(const QString &typed)
{
    return amount(typed).toAmountText();
}

QList<ReportCell> cashierReportCells(
    const CashierFigures &f, const KindCounts &counts, const QString &unitName, const QString &reportedRange)
{
    const QList<ReportCell> copy {
        {2, 1, QStringLiteral("单位：") + unitName},
        {2, 3, reportedRange},
        {4, 2, f.openingCash},
        {4, 3, f.openingBank},
        {4, 4,
            QStringLiteral("现金收入") + count(counts, 0) + QStringLiteral("笔，现金支出") + count(counts, 1)
                + QStringLiteral("笔；")},
        {5, 2, f.cashIn},
        {5, 3, f.bankIn},
        {5, 4,
            QStringLiteral("银行收入") + count(counts, 2) + QStringLiteral("笔，银行支出") + count(counts, 3)
                + QStringLiteral("笔；")},
        {6, 2, f.cashTotal},
        {6, 3, f.bankTotal},
        {6, 4,
            QStringLiteral("银行取现金") + count(counts, 4) + QStringLiteral("笔，现金存银行") + count(counts, 5)
                + QStringLiteral("笔；")},
        {7, 2, f.cashOut},
        {7, 3, f.bankOut},
        {7, 4, QStringLiteral("总计") + QString::number(counts.total()) + QStringLiteral("笔。")},
        {8, 2, f.closingCash},
        {8, 3, f.closingBank},
    };
    QList<ReportCell> cells;
    for (const int first : cashierReportCopyRows) {
        for (const ReportCell &cell : copy)
            cells.append({cell.row + first - 1, cell.column, cell.text});
    }
    return cells;
}

} // namespace tolvane

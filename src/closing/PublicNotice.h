#pragma once

#include "closing/CashierReport.h"

#include <QList>
#include <QString>

namespace tolvane {

class GridReport;

// The figures of a closed period as the journal's boxes show them, each an amount text.
struct PublicNoticeFigures
{
    QString openingCash; // 上期结余
    QString openingBank;
    QString cashIn; // 本期收入
    QString bankIn;
    QString cashOut; // 本期支出
    QString bankOut;
    QString closingCash; // 本期结余
    QString closingBank;
};

// The cells the program writes into the notice template: the unit and the period, the figures with the
// sum of the openings and the income (row 6, computed as numbers), the counts by kind and the closing lines.
QList<ReportCell> publicNoticeCells(
    const PublicNoticeFigures &figures, const KindCounts &counts, const QString &unitName, const QString &periodText);

// Fills the grid from the notice template (<run>/cnbgd1.grd) with the cells, the notice's styles and its
// page settings. False, with the reason in *error, when the template does not load.
bool buildPublicNotice(GridReport &grid, const QString &templatePath, const QList<ReportCell> &cells, QString *error);

} // namespace tolvane

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvane {

// The first sheet of a workbook, every cell as text: an .xls (BIFF) file, or an .xlsx file as our export and
// today's spreadsheet programs save it. Numbers read as their shortest exact text ("1234.5"), so that they
// read back as the same number.
struct SheetCells
{
    QString error; // "" when the sheet was read
    QList<QStringList> rows; // from the first row on; each as long as the longest row
};

SheetCells readFirstSheet(const QString &path);

} // namespace tolvane

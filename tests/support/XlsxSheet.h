#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvane::test {

// The first sheet of an .xlsx file as a reader sees it, read with libzip and QXmlStreamReader: the cells'
// texts by row and column (rows and columns from 0, "" where the file holds no cell), and whether every
// cell is a text cell.
struct XlsxSheet
{
    QString error; // "" when the file was read
    QList<QStringList> rows; // as many rows as the last row holding a cell; each row as long as its last cell
    int cellCount = 0;
    QStringList nonTextCells; // references of cells that hold a number, a formula or another value

    // The cell's text; "" outside the rows read.
    QString cell(int row, int column) const { return rows.value(row).value(column); }
};

XlsxSheet readXlsxSheet(const QString &path);

// "A" -> 0, "Z" -> 25, "AA" -> 26; -1 for a reference without letters.
int xlsxColumnIndex(const QString &reference);

} // namespace tolvane::test

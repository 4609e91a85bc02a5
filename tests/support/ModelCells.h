#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

namespace tolvane::test {

// What a list model shows: its column titles, and the texts of its rows, cell by cell.
inline QStringList modelTitles(const QAbstractItemModel &list)
{
    QStringList titles;
    for (int column = 0; column < list.columnCount(); ++column)
        titles << list.headerData(column, Qt::Horizontal).toString();
    return titles;
}

inline QList<QStringList> modelRows(const QAbstractItemModel &list)
{
    QList<QStringList> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.columnCount(); ++column)
            cells << list.index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

} // namespace tolvane::test

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvane::test {

// A small old-style (.xls) workbook written byte by byte: a compound document holding one Workbook
// stream, its text cells in the shared string table and its numbers as number cells. Only what a
// reader needs to find the sheets and their cells; no styles, no formulas.
class XlsWorkbook
{
public:
    // Adds a sheet; cells go to the last sheet added.
    void addSheet(const QString &name);
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);

    QByteArray bytes() const;
    bool save(const QString &path) const;

private:
    struct Cell
    {
        int row;
        int column;
        QString text;
        double number;
        bool isText;
    };
    struct Sheet
    {
        QString name;
        QList<Cell> cells;
    };
    QList<Sheet> m_sheets;
};

} // namespace tolvane::test

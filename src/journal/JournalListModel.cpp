/*
 * Presents one journal page to a Qt view, with the subtotal as its last row. setAccountColumns
 * sets the columns and empties the rows, so a page has to be set after it; setPage exchanges only
 * the rows. Titles and cells take their alignment from the same function, so they line up.
 */
#include "journal/JournalListModel.h"

namespace tolvane {

JournalListModel::JournalListModel(QObject *parent)
    : QAbstractTableModel(parent), m_titles(journalColumnTitles(QStringList()))
{
}

void JournalListModel::setAccountColumns(const QStringList &accountNames)
{
    beginResetModel();
    m_accounts = accountNames;
    m_titles = journalColumnTitles(accountNames);
    m_rows.clear();
    endResetModel();
}

// The columns stay, so that the view keeps the widths the cashier gave them.
void JournalListModel::setPage(const JournalPage &page)
{
    // Qt needs a valid range here: without rows, the last index would be -1.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    // The last index is the page's row count because the subtotal is added: 20 records fill rows 0
    // to 20.
    beginInsertRows(QModelIndex(), 0, int(page.rows.size()));
    m_rows.reserve(page.rows.size() + 1);
    m_rows << page.rows << page.subtotal;
    endInsertRows();
}

qint64 JournalListModel::recordAt(int row) const
{
    // A row outside the table gives 0, the value that stands for no record.
    return row >= 0 && row < m_rows.size() ? m_rows[row].recordNumber : 0;
}

Qt::Alignment JournalListModel::columnAlignment(int column)
{
    if (column >= JournalColumn::CashIn && column <= JournalColumn::BankBalance)
        return Qt::AlignCenter;
    if (column == JournalColumn::Date || column == JournalColumn::Status)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

int JournalListModel::columnWidth(int column)
{
    static const int widths[JournalColumn::FixedCount] = {50, 235, 100, 100, 120, 100, 100, 120, 300, 150};
    // Columns after the fixed ones are all 120 wide.
    return column >= 0 && column < JournalColumn::FixedCount ? widths[column] : 120;
}

int JournalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int JournalListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant JournalListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index outside the current rows and columns, so the row access below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const JournalRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // value() gives an empty cell where the row has fewer cells than there are columns.
        return row.cells.value(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnAlignment(index.column()));
    case RecordNumberRole:
        return row.recordNumber;
    default:
        return QVariant();
    }
}

QVariant JournalListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_titles[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(section));
    return QVariant();
}

} // namespace tolvane

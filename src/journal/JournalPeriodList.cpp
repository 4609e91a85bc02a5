/*
 * Offers the whole period as one table: a row for each record, then a subtotal row over all of
 * them. The record count and the titles are taken once, at construction, so later changes to the
 * journal's record count or accounts do not show here. Rows are read from the journal model only
 * when a cell's text is asked for.
 */
#include "journal/JournalPeriodList.h"

#include "journal/JournalListModel.h"
#include "journal/JournalModel.h"

#include <algorithm>
#include <limits>

namespace tolvane {

JournalPeriodList::JournalPeriodList(JournalModel &journal, QObject *parent)
    : QAbstractTableModel(parent), m_journal(journal), m_records(std::max<qint64>(journal.recordCount(), 0)),
      m_titles(journalColumnTitles(journal.multiBankAccounts() ? journal.bankAccountNames() : QStringList()))
{
}

int JournalPeriodList::rowCount(const QModelIndex &parent) const
{
    // The extra row is the subtotal. The sum is made in 64 bits and capped, since Qt counts rows
    // in int.
    return parent.isValid() ? 0 : int(std::min<qint64>(m_records + 1, std::numeric_limits<int>::max()));
}

int JournalPeriodList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

// Rows are asked for cell by cell: the row last read is kept.
const JournalRow &JournalPeriodList::rowAt(int row) const
{
    if (row != m_cachedRow) {
        // Rows count from 0 and records from 1: with 45 records, row 44 reads record 45 and row 45
        // is the subtotal, which scans the whole period.
        m_cached = row < m_records ? m_journal.rowOfRecord(row + 1, &m_readFailure)
                                   : m_journal.wholePeriodSubtotal(&m_readFailure);
        m_cachedRow = row;
    }
    return m_cached;
}

QVariant JournalPeriodList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(JournalListModel::columnAlignment(index.column()));
    if (role != Qt::DisplayRole)
        return QVariant();
    // value() gives an empty text when the row has fewer cells than there are titles.
    return rowAt(index.row()).cells.value(index.column());
}

QVariant JournalPeriodList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_titles.size())
        return QVariant();
    return m_titles[section];
}

} // namespace tolvane

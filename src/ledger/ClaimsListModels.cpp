/*
 * Supplies the claims window's two lists to Qt views as read-only text. The base class answers the
 * view's questions through columnTitles and cellText, which each list implements over its own
 * rows. New rows replace the old ones as a whole inside a model reset.
 */
#include "ledger/ClaimsListModels.h"

namespace tolvane {

// A valid parent is a cell, and cells of a flat table have no children, so it reports no columns;
// both rowCount methods follow the same rule.
int ClaimsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnTitles().size());
}

QVariant ClaimsListModel::data(const QModelIndex &index, int role) const
{
    // The row check matters because cellText indexes its vector without one; an unknown column
    // gets an empty text there.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return cellText(index.row(), index.column());
}

QVariant ClaimsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return columnTitles().at(section);
}

const QStringList &ClaimBalanceList::columnTitles() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const QStringList titles {QStringLiteral("序号"), QStringLiteral(" 名   称"), QStringLiteral(" 金   额")};
    return titles;
}

QString ClaimBalanceList::cellText(int row, int column) const
{
    const ClaimAccountBalance &account = m_rows[std::size_t(row)];
    switch (column) {
    case 0:
        // The serial is the position in the list, not the head's record number.
        return QString::number(row + 1);
    case 1:
        return account.name;
    case 2:
        return account.balance.toPlainText();
    default:
        return {};
    }
}

int ClaimBalanceList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void ClaimBalanceList::setAccounts(std::vector<ClaimAccountBalance> accounts)
{
    // The reset pair tells attached views to drop their indexes, which may point at rows that no
    // longer exist.
    beginResetModel();
    m_rows = std::move(accounts);
    endResetModel();
}

const QStringList &ClaimEntryList::columnTitles() const
{
    static const QStringList titles {QStringLiteral("   期   间"), QStringLiteral("编号"), QStringLiteral(" 金  额"),
        QStringLiteral("    事       由"), QStringLiteral(" 余  额"), QStringLiteral(" 备 注")};
    return titles;
}

QString ClaimEntryList::cellText(int row, int column) const
{
    const ClaimSlot &slot = m_rows[std::size_t(row)];
    switch (column) {
    case 0:
        return slot.period;
    case 1:
        return slot.entryNumber;
    case 2:
        return slot.amount.toPlainText();
    case 3:
        return slot.reason;
    case 4:
        return slot.balance.toPlainText();
    case 5:
        return slot.remark;
    default:
        return {};
    }
}

int ClaimEntryList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void ClaimEntryList::setEntries(std::vector<ClaimSlot> entries)
{
    beginResetModel();
    m_rows = std::move(entries);
    endResetModel();
}

} // namespace tolvane

#pragma once

#include "ledger/ClaimsLedger.h"

#include <QAbstractTableModel>

#include <vector>

namespace tolvane {

// A list of the claims window: its column titles (with their blanks, as the window and the exports show
// them) and every cell as text, made from the rows it holds, never parsed back.
class ClaimsListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual const QStringList &columnTitles() const = 0;
    virtual QString cellText(int row, int column) const = 0;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// The accounts of one kind: serial (1, 2, 3, ... over the rows shown), name and balance.
class ClaimBalanceList : public ClaimsListModel
{
    Q_OBJECT
public:
    using ClaimsListModel::ClaimsListModel;

    const QStringList &columnTitles() const override;
    QString cellText(int row, int column) const override;
    int rowCount(const QModelIndex &parent = {}) const override;

    const std::vector<ClaimAccountBalance> &accounts() const { return m_rows; }
    void setAccounts(std::vector<ClaimAccountBalance> accounts);

private:
    std::vector<ClaimAccountBalance> m_rows;
};

// The entries of one account, one row per filled slot in chain order.
class ClaimEntryList : public ClaimsListModel
{
    Q_OBJECT
public:
    using ClaimsListModel::ClaimsListModel;

    const QStringList &columnTitles() const override;
    QString cellText(int row, int column) const override;
    int rowCount(const QModelIndex &parent = {}) const override;

    const std::vector<ClaimSlot> &entries() const { return m_rows; }
    void setEntries(std::vector<ClaimSlot> entries);

private:
    std::vector<ClaimSlot> m_rows;
};

} // namespace tolvane

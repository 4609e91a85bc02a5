#pragma once

#include "journal/JournalPage.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace tolvane {

// The journal list as an item model: the page the journal model shows, one row per record, then its
// subtotal row "小  计", under the fixed columns and those of the bank accounts. A row names the record it
// shows (RecordNumberRole), so that a choice of a row reads that record and never a cell's text.
class JournalListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The record a row shows; 0 for the subtotal row.
    static constexpr int RecordNumberRole = Qt::UserRole;

    explicit JournalListModel(QObject *parent = nullptr);

    // The columns of the accounts named (none: the fixed columns only). The rows go with the columns.
    void setAccountColumns(const QStringList &accountNames);
    const QStringList &accountColumns() const { return m_accounts; }
    // The page's rows and its subtotal row in place of those shown.
    void setPage(const JournalPage &page);
    // The record of the row; 0 for the subtotal row and for no row.
    qint64 recordAt(int row) const;

    // The alignment of a column's title and cells: left, right or centred, as the list lays them out.
    static Qt::Alignment columnAlignment(int column);
    // The width a column opens with, in pixels.
    static int columnWidth(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_accounts;
    QStringList m_titles;
    QList<JournalRow> m_rows; // the page's rows, then the subtotal row
};

} // namespace tolvane

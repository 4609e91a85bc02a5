#pragma once

#include "ledger/LedgerSearch.h"

#include <QAbstractTableModel>

#include <QList>

#include <array>

namespace tolvane {

// The lookup's result list: the listed entries, each row with a tick box, and the total row "合计金额" as
// its last row. Beside it the mirror keeps the list as it stood after the last search, merge or filter,
// which " 显   示" brings back after rows were hidden. Rows hold the found entries, never texts parsed back.
class LedgerListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Serial, EntryNumber, Reason, CashIn, CashOut, BankIn, BankOut, Date, Status, ColumnCount };

    explicit LedgerListModel(QObject *parent = nullptr);

    static const QStringList &columnTitles();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const QList<LedgerEntry> &entries() const { return m_rows; }
    const QList<LedgerEntry> &mirror() const { return m_mirror; }
    // The totals of the listed cash in, cash out, bank in and bank out, exact to the cent.
    const std::array<Money, 4> &totals() const { return m_totals; }
    // The cell texts of data row r, or of the total row for r == entries().size().
    QString cellText(int row, int column) const;

    // Empties the list; the mirror stays.
    void clear();
    // Adds the entries at the end, each numbered with the count of data rows once it is added.
    void appendEntries(QList<LedgerEntry> entries);
    // Adds those entries that none of the rows listed before names (the same period and 编号).
    void mergeEntries(QList<LedgerEntry> entries);
    // Keeps the rows that meet the prepared query, numbered 1, 2, 3, ... again. Mode 4 keeps every row.
    void filterEntries(const LedgerQuery &query);
    // The mirror becomes a copy of the list (sharing its rows until either changes).
    void keepMirror();
    // Ticks or unticks a data row, and the mirror's row of the same entry.
    void setTicked(int row, bool ticked);
    // Removes every ticked data row; the mirror keeps them.
    void hideTicked();
    // The list becomes the mirror again, ticks included.
    void showAll();

private:
    template<typename Change> void change(Change change);

    QList<LedgerEntry> m_rows;
    QList<LedgerEntry> m_mirror;
    std::array<Money, 4> m_totals {};
};

} // namespace tolvane

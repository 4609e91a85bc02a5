#pragma once

#include "journal/JournalPage.h"

#include <QAbstractTableModel>

namespace tolvane {

class JournalModel;

// The journal list as one page holding every record of the period would show it, with its one subtotal
// row "小  计": the columns and titles of the journal list, one row per record, then the subtotal. The rows
// are read from the period's table as they are asked for, one at a time, so that a long period is never
// held in memory; the journal's own page stays as it was. For the export of the whole journal.
class JournalPeriodList : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The records the journal counted at its last reload.
    explicit JournalPeriodList(JournalModel &journal, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What could not be read of the rows asked for so far (damage among the records), "" when all could.
    const QString &readFailure() const { return m_readFailure; }

private:
    const JournalRow &rowAt(int row) const;

    JournalModel &m_journal;
    qint64 m_records;
    QStringList m_titles;
    mutable int m_cachedRow = -1;
    mutable JournalRow m_cached;
    mutable QString m_readFailure;
};

} // namespace tolvane

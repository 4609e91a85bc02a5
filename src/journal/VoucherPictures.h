#pragma once

#include "journal/EntryDraft.h"
#include "platform/RecordTable.h"

#include <QByteArray>
#include <QString>

namespace tolvane {

// The voucher pictures as the pictures window walks them: those of the chosen stored entry, from which the
// walk goes on through the pictures of every stored entry in record order; or, for the entry being typed,
// its staged pictures. It names its record at every read and write, so no other move of the table's cursor
// (paging, printing) changes what it acts on. A picture's bytes are read only when it is shown.
class VoucherPictures
{
public:
    // record: the chosen entry (1..recordCount), or 0 for the entry being typed, whose staged pictures are
    // the draft's. readOnly: an archive. The pictures of a closed period (an archive, or records that the
    // closing marked) are shown but not changed.
    VoucherPictures(RecordTable &table, EntryDraft &draft, qint64 record, bool readOnly);

    bool servesTypedEntry() const { return m_record == 0; }
    // The entry shown: its record number, or the number of the entry being typed.
    qint64 shownNumber() const;
    qint64 record() const { return m_record; }
    int slot() const { return m_slot; } // 1..10: 凭证1 .. 凭证10
    // The picture of the current slot; empty when it holds none.
    QByteArray picture() const;

    // To the next (previous) picture that is not empty; false, with nothing moved, when there is none.
    bool next();
    bool previous();

    enum class AddOutcome { Added, Full, Refused, Failed };
    struct AddResult
    {
        AddOutcome outcome = AddOutcome::Added;
        QString message; // "图片添加成功。", the refusal, or what failed
    };
    // Into the first free slot of the entry; the slot then shows it.
    AddResult add(const QByteArray &bytes);
    // Empties the current slot (a staged picture is unstaged): "" when done, else the refusal or failure.
    QString removeShown();

    QString changeRefusal() const;

private:
    bool step(int direction);
    QByteArray pictureAt(qint64 record, int slot) const;
    bool holdsPicture(qint64 record, int slot) const { return !pictureAt(record, slot).isEmpty(); }
    qint64 lastRecord() const { return m_record == 0 ? 0 : m_table.recordCount(); }

    RecordTable &m_table;
    EntryDraft &m_draft;
    qint64 m_record;
    int m_slot = 1;
    bool m_readOnly;
};

} // namespace tolvane

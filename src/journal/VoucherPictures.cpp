/*
 * Walks and edits voucher pictures through one position, a record and a slot, over two stores: the
 * draft's array when the record is 0, the record table otherwise. Stepping and showing read
 * through pictureAt, while add and removeShown ask changeRefusal before they write. A slot counts
 * as free when its bytes are empty.
 */
#include "journal/VoucherPictures.h"

#include "store/EntryKind.h"
#include "store/JournalRecord.h"

namespace tolvane {

VoucherPictures::VoucherPictures(RecordTable &table, EntryDraft &draft, qint64 record, bool readOnly)
    : m_table(table), m_draft(draft), m_record(record), m_readOnly(readOnly)
{
}

qint64 VoucherPictures::shownNumber() const
{
    return m_record == 0 ? m_draft.entryNumber : m_record;
}

QByteArray VoucherPictures::pictureAt(qint64 record, int slot) const
{
    // Slots count from 1 and the draft's array from 0, so slot 1 is pictures[0].
    if (record == 0)
        return m_draft.pictures[std::size_t(slot - 1)];
    m_table.gotoRecord(record);
    return m_table.readField(JournalField::voucher(slot)).toByteArray();
}

QByteArray VoucherPictures::picture() const
{
    return pictureAt(m_record, m_slot);
}

bool VoucherPictures::next()
{
    return step(+1);
}

bool VoucherPictures::previous()
{
    return step(-1);
}

// Slot by slot and record by record, past the empty ones; the entry being typed has its own slots only.
bool VoucherPictures::step(int direction)
{
    // The search moves copies and stores them only on a hit, which keeps the position when it runs
    // out of records.
    qint64 record = m_record;
    int slot = m_slot;
    const qint64 last = lastRecord();
    for (;;) {
        slot += direction;
        // From record 3, slot 10, a step forward gives slot 11, hence record 4, slot 1; back from
        // there, slot 0 leads to record 3, slot 10. For the typed entry lastRecord() is 0, so
        // leaving its slots ends the search in either direction.
        if (slot > maxVoucherPictures) {
            if (record >= last)
                return false;
            ++record;
            slot = 1;
        } else if (slot < 1) {
            if (record <= 1)
                return false;
            --record;
            slot = maxVoucherPictures;
        }
        if (holdsPicture(record, slot)) {
            m_record = record;
            m_slot = slot;
            return true;
        }
    }
}

// A closed period: an archive, or records that the closing marked.
QString VoucherPictures::changeRefusal() const
{
    bool closed = m_readOnly;
    // The typed entry has no stored status to look up, so for it only the read-only flag counts.
    if (!closed && m_record > 0) {
        m_table.gotoRecord(m_record);
        closed = entryStatusFromText(m_table.readField(JournalField::Status).toString()) == EntryStatus::Closed;
    }
    if (closed)
        return QStringLiteral("已结账期间的凭证图片不能添加或删除。");
    return QString();
}

VoucherPictures::AddResult VoucherPictures::add(const QByteArray &bytes)
{
    if (const QString refusal = changeRefusal(); !refusal.isEmpty())
        return {AddOutcome::Refused, refusal};
    // Takes the first gap: with slots 1 and 3 filled, the picture goes into slot 2.
    for (int slot = 1; slot <= maxVoucherPictures; ++slot) {
        if (holdsPicture(m_record, slot))
            continue;
        if (m_record == 0) {
            m_draft.pictures[std::size_t(slot - 1)] = bytes;
        } else {
            m_table.gotoRecord(m_record);
            if (!m_table.writeField(JournalField::voucher(slot), bytes))
                return {AddOutcome::Failed, QStringLiteral("图片保存失败：") + m_table.lastError()};
        }
        // Moved only after the write went through, so a failure leaves the shown slot as it was.
        m_slot = slot;
        return {AddOutcome::Added, QStringLiteral("图片添加成功。")};
    }
    return {AddOutcome::Full, QStringLiteral("提示：最多只能保存10张图片，添加失败。")};
}

QString VoucherPictures::removeShown()
{
    if (const QString refusal = changeRefusal(); !refusal.isEmpty())
        return refusal;
    if (m_record == 0) {
        m_draft.pictures[std::size_t(m_slot - 1)].clear();
        return QString();
    }
    m_table.gotoRecord(m_record);
    // Empty bytes are what marks the slot free for a later add. The slot stays current, and the
    // next step starts from it.
    if (!m_table.writeField(JournalField::voucher(m_slot), QByteArray()))
        return QStringLiteral("图片删除失败：") + m_table.lastError();
    return QString();
}

} // namespace tolvane

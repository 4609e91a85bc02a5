/*
 * Walks, deletes and exports the pictures of one claims account. The constructor asks the ledger
 * for the account's chain of records, and m_index then counts picture fields across the whole
 * chain; the other methods derive record and field from it. Methods that move the table's cursor
 * hold a KeepCursor, which restores it on every return path.
 */
#include "ledger/ClaimPictures.h"

#include "ledger/ClaimsLedger.h"
#include "platform/WholeFile.h"

namespace tolvane {

namespace {

// Puts the table's cursor back where the claims window left it.
class KeepCursor
{
public:
    explicit KeepCursor(RecordTable &table) : m_table(table), m_record(table.recordNumber()) { }
    ~KeepCursor() { m_table.gotoRecord(m_record); }
    KeepCursor(const KeepCursor &) = delete;
    KeepCursor &operator=(const KeepCursor &) = delete;

private:
    RecordTable &m_table;
    qint64 m_record;
};

} // namespace

ClaimPictures::ClaimPictures(RecordTable &claims, qint64 head) : m_claims(claims)
{
    if (head == 0)
        return;
    const KeepCursor keep(claims);
    ClaimsLedger ledger(claims);
    std::optional<std::vector<qint64>> chain = ledger.chainRecords(head);
    if (!chain) {
        // m_chain stays empty, so hasAccount() is false and the walk behaves as without an
        // account.
        m_chainError = ledger.lastError();
        return;
    }
    m_chain = std::move(*chain);
}

qint64 ClaimPictures::record() const
{
    // Twelve fields per record: index 14 is the second record of the chain (14 / 12 = 1) and
    // pictureFields[2], field 17.
    return hasAccount() ? m_chain[std::size_t(m_index) / pictureFields.size()] : 0;
}

int ClaimPictures::field() const
{
    return hasAccount() ? pictureFields[std::size_t(m_index) % pictureFields.size()] : 0;
}

// The index is not checked, so callers must pass one from 0 to fieldCount() - 1.
QByteArray ClaimPictures::pictureAt(qint64 index) const
{
    const KeepCursor keep(m_claims);
    m_claims.gotoRecord(m_chain[std::size_t(index) / pictureFields.size()]);
    return m_claims.readField(pictureFields[std::size_t(index) % pictureFields.size()]).toByteArray();
}

QByteArray ClaimPictures::picture() const
{
    return hasAccount() ? pictureAt(m_index) : QByteArray();
}

QString ClaimPictures::next()
{
    return step(+1);
}

QString ClaimPictures::previous()
{
    return step(-1);
}

QString ClaimPictures::step(int direction)
{
    if (!hasAccount())
        return QString();
    const qint64 end = direction > 0 ? fieldCount() - 1 : 0;
    while (m_index != end) {
        m_index += direction;
        // With one record and pictures at indexes 0 and 3, next() stops at 3 and returns "", then
        // runs on to 11 and returns the end message.
        if (m_index != end && !pictureAt(m_index).isEmpty())
            return QString();
    }
    return direction > 0 ? lastMessage() : firstMessage();
}

QString ClaimPictures::removeShown()
{
    if (!hasAccount())
        return QString();
    const KeepCursor keep(m_claims);
    m_claims.gotoRecord(record());
    if (!m_claims.writeField(field(), QByteArray()))
        return QStringLiteral("图片删除失败：") + m_claims.lastError();
    // m_index does not move, so picture() now reads the emptied field.
    return QString();
}

QString ClaimPictures::exportRefusal() const
{
    if (picture().isEmpty())
        return QStringLiteral("当前没有图片，不能导出。");
    return QString();
}

bool ClaimPictures::exportShown(const QString &path, QString *error) const
{
    const QByteArray bytes = picture();
    if (bytes.isEmpty()) {
        if (error)
            *error = exportRefusal();
        return false;
    }
    return writeWholeFile(path, bytes, error);
}

} // namespace tolvane

#include "ledger/ClaimPictures.h"

#include "platform/WholeFile.h"
#include "store/ClaimAccountRecord.h"

#include <unordered_set>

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

// The record a 下接 names, or 0 when it names none.
qint64 linkedRecord(const QString &link, qint64 recordCount)
{
    bool ok = false;
    const qint64 record = link.trimmed().toLongLong(&ok);
    return ok && record >= 1 && record <= recordCount ? record : 0;
}

} // namespace

ClaimPictures::ClaimPictures(RecordTable &claims, qint64 head) : m_claims(claims)
{
    const qint64 count = claims.recordCount();
    if (head < 1 || head > count)
        return;
    const KeepCursor keep(claims);
    std::unordered_set<qint64> seen;
    for (qint64 record = head; record != 0;) {
        m_chain.push_back(record);
        seen.insert(record);
        claims.gotoRecord(record);
        const qint64 next = linkedRecord(claims.readField(ClaimField::Next).toString(), count);
        if (next == 0 || seen.count(next) != 0)
            break;
        claims.gotoRecord(next);
        if (!claims.readField(ClaimField::Kind).toString().startsWith(u'w'))
            break;
        record = next;
    }
}

qint64 ClaimPictures::record() const
{
    return hasAccount() ? m_chain[std::size_t(m_index) / pictureFields.size()] : 0;
}

int ClaimPictures::field() const
{
    return hasAccount() ? pictureFields[std::size_t(m_index) % pictureFields.size()] : 0;
}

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

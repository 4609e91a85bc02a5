#include "platform/ChangeWatch.h"

#include "platform/RecordFileErrors.h"

#include <sqlite3.h>

namespace tolvane::recordfile {

void ChangeWatch::start(const SqliteDatabase &db)
{
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &m_fileHandle) != SQLITE_OK)
        m_fileHandle = nullptr;
    m_changeCounter = readChangeCounter();
    int rc = SQLITE_OK;
    m_dataVersion = db.queryInteger("PRAGMA data_version", &rc);
}

// Bytes 24 to 27 of the file, read without a lock (so that no other handle on the file is opened and
// closed, which would drop SQLite's locks). A value read while another commit goes on only makes the next
// check ask SQLite.
std::optional<quint32> ChangeWatch::readChangeCounter() const
{
    if (!m_fileHandle || !m_fileHandle->pMethods)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (m_fileHandle->pMethods->xRead(m_fileHandle, bytes, sizeof bytes, 24) != SQLITE_OK)
        return std::nullopt;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

bool ChangeWatch::changedElsewhere(const SqliteDatabase &db, const QString &file, QString *error)
{
    const std::optional<quint32> counter = readChangeCounter();
    if (counter && counter == m_changeCounter)
        return false;
    int rc = SQLITE_OK;
    sqlite3_stmt *s = db.prepareOnce(
        m_dataVersionStatement, [] { return QByteArray("PRAGMA data_version"); }, &rc);
    if (!s) {
        *error = readError(file, rc);
        return false;
    }
    const StatementReset reset(s);
    if (sqlite3_step(s) != SQLITE_ROW)
        return false;
    m_changeCounter = counter;
    const qint64 version = sqlite3_column_int64(s, 0);
    if (version == m_dataVersion)
        return false;
    m_dataVersion = version;
    return true;
}

} // namespace tolvane::recordfile

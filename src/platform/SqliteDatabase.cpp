/*
 * Opens an SQLite connection, prepares statements on it and reads single integers, reporting
 * failure through SQLite result codes. Deleters free the connection and the statements, while
 * StatementReset only rewinds a statement it does not own, so it must go before that statement's
 * owner.
 */
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

namespace tolvane {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

StatementReset::~StatementReset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

void SqliteDatabase::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

int SqliteDatabase::open(const QString &filePath, int flags)
{
    m_db.reset();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(filePath.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle must be
        // closed too.
        sqlite3_close_v2(db);
        return rc;
    }
    m_db.reset(db);
    // From here on codes can carry detail above the low byte, so compare rc & 0xff:
    // SQLITE_BUSY_SNAPSHOT (517) gives 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 1);
    return SQLITE_OK;
}

bool SqliteDatabase::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db.get(), "main") == 1;
}

SqliteStatement SqliteDatabase::prepare(const QByteArray &sql, int *resultCode) const
{
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v3(
        m_db.get(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (resultCode)
        *resultCode = rc;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {};
    }
    return SqliteStatement(statement);
}

int SqliteDatabase::exec(const char *sql) const
{
    return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
}

qint64 SqliteDatabase::queryInteger(const char *sql, int *resultCode) const
{
    int rc = SQLITE_OK;
    const SqliteStatement statement = prepare(sql, &rc);
    if (!statement) {
        *resultCode = rc;
        return 0;
    }
    rc = sqlite3_step(statement.get());
    qint64 value = 0;
    if (rc == SQLITE_ROW) {
        value = sqlite3_column_int64(statement.get(), 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row counts as success with 0, which the caller cannot tell from a stored 0 or NULL.
        rc = SQLITE_OK;
    }
    *resultCode = rc;
    return value;
}

} // namespace tolvane

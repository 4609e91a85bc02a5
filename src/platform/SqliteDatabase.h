#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tolvane {

// A prepared statement that finalizes itself. Empty when preparing failed.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) { }

    sqlite3_stmt *get() const { return m_statement.get(); }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt *statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

// Resets a statement when leaving a scope, so that no statement keeps the file locked between calls.
class StatementReset
{
public:
    explicit StatementReset(sqlite3_stmt *statement) : m_statement(statement) { }
    ~StatementReset();
    StatementReset(const StatementReset &) = delete;
    StatementReset &operator=(const StatementReset &) = delete;

private:
    sqlite3_stmt *m_statement;
};

// One connection to an SQLite file. Closing waits for no statement: statements still alive are finalized
// by their owners later (sqlite3_close_v2).
class SqliteDatabase
{
public:
    // Returns the SQLite result code; on failure the connection stays closed.
    int open(const QString &filePath, int flags);
    void close() { m_db.reset(); }
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db.get(); }
    bool isReadOnly() const;

    // A statement kept for reuse; empty on failure, with the code in *resultCode.
    SqliteStatement prepare(const QByteArray &sql, int *resultCode = nullptr) const;
    // The statement kept in the slot, prepared on first use: sql() builds its text only then. Null on failure,
    // with the code in *resultCode.
    template<typename SqlText>
    sqlite3_stmt *prepareOnce(SqliteStatement &slot, const SqlText &sql, int *resultCode) const
    {
        if (!slot)
            slot = prepare(sql(), resultCode);
        return slot.get();
    }
    // Runs statements that take no parameters and return no rows.
    int exec(const char *sql) const;
    // Runs a one-value query (e.g. a pragma); the code of the failure in *resultCode.
    qint64 queryInteger(const char *sql, int *resultCode) const;

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

} // namespace tolvane

#pragma once

// Hand-written sqlite3 code on the engine's own files and physical schema (records(recno, c1..c43)), doing
// the least a job needs: the references the engine and the model are measured against.

#include <QString>

#include <sqlite3.h>

namespace tolvane::bench {

class RawDatabase
{
public:
    // The same pragmas as the engine: durable commits, no side files at rest.
    explicit RawDatabase(const QString &path)
    {
        sqlite3_open_v2((path + QStringLiteral(".edb")).toUtf8().constData(), &m_db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL");
    }
    ~RawDatabase() { sqlite3_close_v2(m_db); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    bool exec(const char *sql) const { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

class RawStatement
{
public:
    RawStatement(const RawDatabase &database, const QByteArray &sql)
    {
        sqlite3_prepare_v3(database.db(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }
    bool step() const { return sqlite3_step(m_statement) == SQLITE_ROW; }
    bool run() const
    {
        const bool done = sqlite3_step(m_statement) == SQLITE_DONE;
        sqlite3_reset(m_statement);
        return done;
    }
    void reset() const { sqlite3_reset(m_statement); }
    // An amount column ("123.45", "-7", "0") in cents, parsed by hand.
    qint64 cents(int column) const
    {
        const auto *text = sqlite3_column_text(m_statement, column);
        if (!text)
            return 0;
        const bool negative = *text == '-';
        text += negative;
        qint64 value = 0;
        int decimals = -1;
        for (; *text; ++text) {
            if (*text == '.') {
                decimals = 0;
                continue;
            }
            value = value * 10 + (*text - '0');
            if (decimals >= 0 && ++decimals == 2)
                break;
        }
        for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d)
            value *= 10;
        return negative ? -value : value;
    }
    void bindText(int index, const QByteArray &text) const
    {
        sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Cents as the model's amount text, two decimals.
inline QByteArray rawAmountText(qint64 cents)
{
    const qint64 whole = (cents < 0 ? -cents : cents);
    return (cents < 0 ? "-" : "") + QByteArray::number(whole / 100) + '.' + char('0' + whole % 100 / 10)
        + char('0' + whole % 10);
}

} // namespace tolvane::bench

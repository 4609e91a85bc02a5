#pragma once

#include "platform/SqliteDatabase.h"

#include <QByteArray>

#include <cstddef>
#include <map>
#include <span>

struct sqlite3_value;

namespace tolvane::recordfile {

// Rewrites text fields of a run of records in one statement, which reads the texts through two SQL
// functions of our own: rewritten_text(row, field), the text for that field of the row-th record from the
// first (NULL keeps the field), and rewritten_row(row), whether that record has any text to write.
class BulkTextRewrite
{
public:
    BulkTextRewrite() = default;
    BulkTextRewrite(const BulkTextRewrite &) = delete;
    BulkTextRewrite &operator=(const BulkTextRewrite &) = delete;

    // Adds the functions to the connection, which must not outlive this object.
    int addFunctions(const SqliteDatabase &db);
    // Writes `texts` (one per field of `numbers` for each record in turn, checked by the caller) to the
    // records from `first` on; `columns` names the set of fields, whose statement is kept. The SQLite
    // result code: SQLITE_DONE when written.
    int run(const SqliteDatabase &db, qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts,
        const QByteArray &columns);

    // The texts of the rewrite going on, which the functions read.
    struct PendingTexts
    {
        std::span<const QByteArray> texts;
        std::size_t width = 0;

        const QByteArray *text(sqlite3_value *row, std::size_t field) const;
    };

private:
    PendingTexts m_pending;
    std::map<QByteArray, SqliteStatement> m_statements; // by the fields rewritten
};

} // namespace tolvane::recordfile

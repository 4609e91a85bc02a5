/*
 * Updates text fields of consecutive records with one UPDATE statement, which fetches the new
 * values through SQL functions instead of binding each one. The functions read m_pending, which
 * run fills just before stepping the statement and clears afterwards, so they yield nothing to
 * write at other times. addFunctions must come before run on the same connection.
 */
#include "platform/BulkTextRewrite.h"

#include "platform/RecordFileFormat.h"

#include <sqlite3.h>

namespace tolvane::recordfile {

namespace {

using PendingTexts = BulkTextRewrite::PendingTexts;

const PendingTexts &pendingOf(sqlite3_context *context)
{
    return *static_cast<const PendingTexts *>(sqlite3_user_data(context));
}

void rewrittenText(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const qint64 field = sqlite3_value_int64(arguments[1]);
    // A negative field would become a huge index when cast, so it is answered with NULL here.
    const QByteArray *text = field < 0 ? nullptr : pendingOf(context).text(arguments[0], std::size_t(field));
    // SQLITE_STATIC makes SQLite use the bytes without copying them, so the caller's texts must
    // stay unchanged until the statement is reset.
    if (text)
        sqlite3_result_text(context, text->constData(), int(text->size()), SQLITE_STATIC);
    else
        sqlite3_result_null(context);
}

void rewrittenRow(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const PendingTexts &pending = pendingOf(context);
    bool any = false;
    for (std::size_t field = 0; field < pending.width && !any; ++field)
        any = pending.text(arguments[0], field) != nullptr;
    sqlite3_result_int(context, any ? 1 : 0);
}

} // namespace

const QByteArray *BulkTextRewrite::PendingTexts::text(sqlite3_value *row, std::size_t field) const
{
    const qint64 at = sqlite3_value_int64(row);
    if (width == 0 || at < 0 || std::size_t(at) >= texts.size() / width || field >= width)
        return nullptr;
    const QByteArray &text = texts[std::size_t(at) * width + field];
    // A null array keeps the field, while an empty but non-null one overwrites it with an empty
    // text.
    return text.isNull() ? nullptr : &text;
}

// Only our own statements may call them: not a trigger or a view that a file brings along.
int BulkTextRewrite::addFunctions(const SqliteDatabase &db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    // SQLite keeps the address of m_pending, so this object must stay where it is.
    int rc = sqlite3_create_function_v2(
        db.handle(), "rewritten_text", 2, flags, &m_pending, rewrittenText, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(
            db.handle(), "rewritten_row", 1, flags, &m_pending, rewrittenRow, nullptr, nullptr, nullptr);
    return rc;
}

int BulkTextRewrite::run(const SqliteDatabase &db, qint64 first, std::span<const int> numbers,
    std::span<const QByteArray> texts, const QByteArray &columns)
{
    const std::size_t width = numbers.size();
    // `numbers` must not be empty, or this divides by zero.
    const auto rows = qint64(texts.size() / width);
    const auto sql = [&]() -> QByteArray {
        QByteArray text = "UPDATE records SET ";
        for (std::size_t i = 0; i < width; ++i) {
            const QByteArray name = column(numbers[i]);
            // Where the function gives NULL, coalesce writes the column's own value back.
            text += (i > 0 ? "," : "") + name + "=coalesce(rewritten_text(recno-?1," + QByteArray::number(i) + "),"
                + name + ')';
        }
        return text + " WHERE recno BETWEEN ?1 AND ?2 AND rewritten_row(recno-?1)";
    };
    int rc = SQLITE_OK;
    sqlite3_stmt *s = db.prepareOnce(m_statements[columns], sql, &rc);
    if (!s)
        return rc;
    m_pending = {texts, width};
    sqlite3_bind_int64(s, 1, first);
    // With first 11 and three rows, records 11 to 13 are visited as rows 0 to 2.
    sqlite3_bind_int64(s, 2, first + rows - 1);
    {
        // The inner scope resets the statement before the texts it reads are dropped.
        const StatementReset reset(s);
        rc = sqlite3_step(s);
    }
    m_pending = {};
    return rc;
}

} // namespace tolvane::recordfile

/*
 * Carries out a table's work on its SQLite file: open checks the file and loads its catalogue,
 * reads go through a cache of rows around the current record, and writes go through prepared
 * statements kept for reuse. Values to be written are converted into scratch first and then bound,
 * and bytes are kept in a blobs table beside the row. Fields are numbered from 1 towards callers
 * and in column names, but from 0 in fields, types and scratch. While a table is joined to
 * another, conn and schema point into the other table's connection, and statements prepared before
 * the switch have to be dropped. The methods that write begin with writable() or reach it before
 * touching the file, and failures leave their reason in lastError.
 */
#include "platform/RecordTableImpl.h"

#include "platform/RecordFileFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace tolvane {

using namespace recordfile;

quint64 RecordTable::Impl::firstChange()
{
    // Gives each opening its own range of 2^32 change numbers: the first starts at 4294967296, the
    // second at 8589934592. A count that a caller kept from an earlier opening therefore does not
    // match one from a later opening.
    static std::atomic<quint64> openings {0};
    return ++openings << 32;
}

// The order of the steps matters: the header is judged before SQLite opens the file, the format
// version before the catalogue is read, and the catalogue before the record columns are compared
// with it. State that depends on the fields is set up last, once nothing can fail any more.
bool RecordTable::Impl::open(const QString &path, bool readOnlyAsked)
{
    givenPath = path;
    this->readOnlyAsked = readOnlyAsked;
    file = QFileInfo(withSuffix(path)).absoluteFilePath();
    const QFileInfo info(file);
    if (!info.exists())
        return fail(QStringLiteral("找不到数据文件“%1”。").arg(shown(file)));
    if (!info.isFile())
        return fail(notOurs(file));
    // Foreign files are refused before SQLite sees them, so that nothing (not even a journal recovery or a
    // WAL side file) can touch them.
    if (QString error; !checkHeader(file, &error))
        return fail(error);
    const int rc = openConnection(db, file, busyTimeoutMs, readOnlyAsked);
    if (rc != SQLITE_OK)
        return fail(QStringLiteral("无法打开数据文件“%1”：%2。").arg(shown(file), cause(rc)));
    int queryRc = SQLITE_OK;
    const qint64 version = db.queryInteger("PRAGMA user_version", &queryRc);
    if (queryRc != SQLITE_OK)
        return fail(readError(file, queryRc));
    // Files of earlier builds are rewritten to the current format before anything else reads them.
    if (QString error; version == 1 && !upgradeFromVersion1(db, file, &error))
        return fail(error);
    // version still holds the number read before the upgrade, so 1 is let through here: the
    // upgrade above has succeeded by then.
    if (version != 1 && version != formatVersion)
        return fail(notOurs(file));
    changeWatch.start(db);
    if (!loadCatalogue())
        return false;
    if (QString error; !checkRecordsColumns(db, file, fields.size(), &error))
        return fail(error);
    configure(db);
    if (const int functionsRc = textRewrite.addFunctions(db); functionsRc != SQLITE_OK)
        return fail(readError(file, functionsRc));
    // Records are numbered from 1 without gaps and are not removed, so the highest number is also
    // the count.
    count = db.queryInteger("SELECT max(recno) FROM records", &queryRc);
    if (queryRc != SQLITE_OK)
        return fail(readError(file, queryRc));
    // What the connection really allows, which can be less than was asked for: a write-protected
    // file opens for reading although readOnlyAsked is false.
    readOnly = db.isReadOnly();
    removeEmptyJournal();
    const auto n = std::size_t(fields.size());
    // Filled after loadCatalogue has run: an empty types tells loadCatalogue that this is the
    // first load, with no earlier types to compare.
    for (const FieldSpec &field : std::as_const(fields))
        types.push_back(field.type);
    writeStatements.resize(n);
    scratch.resize(n);
    rows.reset(types);
    return true;
}

// Attaches this table's file to the host's connection, so that one SQLite transaction covers both
// files. It has to run before the host begins its transaction, because SQLite does not change the
// synchronous setting inside one. State is switched over only after every SQLite call has
// succeeded, so a refused join leaves the table working on its own connection.
bool RecordTable::Impl::join(Impl &hostTable)
{
    if (!isOpen() || !hostTable.isOpen())
        return fail(closedTable());
    if (&hostTable == this || host || hostTable.host || transactionDepth > 0 || hostTable.transactionDepth > 0)
        return fail(QStringLiteral("数据文件“%1”正在另一项修改中，不能同时修改。").arg(shown(file)));
    if (readOnly)
        return fail(QStringLiteral("数据文件“%1”是只读的，不能修改。").arg(shown(file)));
    if (!checkedBeforeWriting())
        return false;
    int rc = SQLITE_OK;
    {
        const SqliteStatement attach = hostTable.db.prepare("ATTACH DATABASE ?1 AS joined", &rc);
        if (attach) {
            const QByteArray path = file.toUtf8();
            sqlite3_bind_text64(
                attach.get(), 1, path.constData(), sqlite3_uint64(path.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            rc = sqlite3_step(attach.get());
            // ATTACH yields no rows, so SQLITE_DONE is its success; it is turned into SQLITE_OK
            // for the common test below.
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
    }
    if (rc != SQLITE_OK)
        return fail(writeError(file, rc));
    // Both files keep a rollback journal that is synced at every commit, so that SQLite commits them
    // together through a super-journal.
    if ((rc = hostTable.db.exec("PRAGMA joined.journal_mode=DELETE")) != SQLITE_OK
        || (rc = hostTable.db.exec("PRAGMA joined.synchronous=FULL")) != SQLITE_OK) {
        // Takes the attachment back, or the name "joined" would still be in use on the host's
        // connection at the next attempt.
        hostTable.db.exec("DETACH DATABASE joined");
        return fail(writeError(file, rc));
    }
    host = &hostTable;
    conn = &hostTable.db;
    schema = "joined";
    dropStatements();
    // Counts as being inside a begun transaction, the host's, so that asOneChange writes straight
    // away and does not begin one on this table's own connection.
    transactionDepth = 1;
    transactionBegun = true;
    transactionFailed = false;
    return true;
}

// Undoes join and does nothing on a table that is not joined. The host's transaction must have
// ended by now, since SQLite refuses to detach a database that is in use by an open transaction.
void RecordTable::Impl::leave()
{
    if (!host)
        return;
    Impl &hostTable = *host;
    host = nullptr;
    conn = &db;
    schema = "main";
    dropStatements(); // none may still use the attached file
    hostTable.db.exec("DETACH DATABASE joined");
    transactionDepth = 0;
    transactionBegun = false;
    // The reload below can set lastError itself, so the group's first failure is put aside and
    // restored afterwards.
    const bool failed = transactionFailed;
    const QString error = lastError;
    // Count, cache and catalogue may describe writes that the host has rolled back, so they are
    // read again through the table's own connection.
    reloadAfterRollback();
    if (failed)
        lastError = error;
}

// A prepared statement belongs to one connection and has the schema name in its SQL, so none
// survives a change of either. They are prepared again at their next use.
void RecordTable::Impl::dropStatements()
{
    appendStatement = SqliteStatement();
    rewriteStatements.clear();
    // Emptied one by one and not cleared, because write() indexes this list by field and needs its
    // size to stay.
    for (SqliteStatement &statement : writeStatements)
        statement = SqliteStatement();
    blobRead = SqliteStatement();
    blobStore = SqliteStatement();
    blobDelete = SqliteStatement();
    scanStatements.clear();
    rows.useSchema(schema);
}

// A journal that holds nothing to roll back would otherwise stay beside the table for good. It may also be
// the journal of a write going on elsewhere, before that write's first sync, so it is removed only while
// this connection holds the write lock, which no other write then holds; a write going on is not waited for.
void RecordTable::Impl::removeEmptyJournal()
{
    const QString journal = journalOf(file);
    // A first look without a lock, which settles the usual case cheaply. The look at the pages is
    // repeated under the lock, since another connection may have begun a write in between.
    if (readOnly || !QFileInfo::exists(journal) || journalHoldsPages(file))
        return;
    // With no waiting time, BEGIN IMMEDIATE fails at once when another connection is writing, and
    // the journal is then left alone.
    sqlite3_busy_timeout(db.handle(), 0);
    if (db.exec("BEGIN IMMEDIATE") == SQLITE_OK) {
        if (!journalHoldsPages(file))
            QFile::remove(journal);
        // Nothing was written in this transaction; ending it just gives the write lock back.
        db.exec("ROLLBACK");
    }
    sqlite3_busy_timeout(db.handle(), busyTimeoutMs);
}

// Runs at opening and again at every reload, so names and types changed through another connection
// are picked up here.
bool RecordTable::Impl::loadCatalogue()
{
    if (QString error; !readCatalogue(db, file, fields, &error))
        return fail(error);
    numberByName.rebuild(fields);
    // A Single field widened to Decimal (here or elsewhere) reads as a Decimal field from now on.
    if (!types.empty()) {
        bool changed = false;
        for (std::size_t i = 0; i < types.size(); ++i) {
            changed = changed || types[i] != fields[qsizetype(i)].type;
            types[i] = fields[qsizetype(i)].type;
        }
        // The row cache is set up anew only when a type differs; a field that was merely renamed
        // leaves it as it is.
        if (changed)
            rows.reset(types);
    }
    return true;
}

// A read-only table is skipped because writable() refuses its writes before the check would be
// asked for.
void RecordTable::Impl::checkAhead()
{
    if (isOpen() && !readOnly)
        wholeCheck.startAhead(file, busyTimeoutMs);
}

bool RecordTable::Impl::checkedBeforeWriting()
{
    if (QString error; !wholeCheck.passed(db, file, &error))
        return fail(error);
    return true;
}

// Another connection to the same file (another table object, another program) may have written, appended
// or renamed.
void RecordTable::Impl::refreshIfChangedElsewhere()
{
    if (host)
        return; // while joined nobody else writes the file
    QString error;
    // False can mean no change or a failed look; the error text tells them apart. After a failed
    // look the count and cached rows stay as they were.
    if (changeWatch.changedElsewhere(db, file, &error))
        reloadAfterRollback();
    else if (!error.isEmpty())
        fail(error);
}

// Serves for changes made elsewhere and for leaving a join as well as for a rollback. The current
// record number is not touched, even if the count is now lower.
void RecordTable::Impl::reloadAfterRollback()
{
    // Moves on before anything can fail, so that callers drop what they kept even when the reload
    // does not succeed.
    ++changes;
    rows.clear();
    int rc = SQLITE_OK;
    const qint64 records = db.queryInteger("SELECT max(recno) FROM records", &rc);
    if (rc == SQLITE_OK)
        count = records;
    else
        fail(readError(file, rc));
    // If the catalogue cannot be loaded either, the message already in lastError is kept in
    // preference to the later one.
    const QString error = lastError;
    if (!loadCatalogue())
        lastError = error.isEmpty() ? lastError : error;
}

bool RecordTable::Impl::checkField(int number)
{
    if (!isOpen())
        return fail(closedTable());
    if (number < 1 || number > fields.size())
        return fail(QStringLiteral("没有第%1个字段（数据表有%2个字段）。").arg(number).arg(fields.size()));
    return true;
}

// The gate before a write. The tests run from cheap to costly, with the check of the whole file
// last, so a closed or read-only table is refused without that check.
bool RecordTable::Impl::writable()
{
    if (!isOpen())
        return fail(closedTable());
    if (transactionDepth > 0 && transactionFailed)
        return false; // lastError still names the first failure
    if (readOnly)
        return refuse(QStringLiteral("数据文件“%1”是只读的，不能修改。").arg(shown(file)));
    if (!checkedBeforeWriting())
        return refuse(lastError);
    return true;
}

// Converts a value into its stored form by the field's specification. A message from the codec
// goes through refuse; a failure without one just returns false.
bool RecordTable::Impl::toStored(int index, const QVariant &value, recordfile::StoredValue &stored)
{
    if (QString error; !codec.toStored(fields[index], value, stored, &error))
        return error.isEmpty() ? false : refuse(error);
    return true;
}

// For statements that return no rows: anything but SQLITE_DONE is a failure. The reset on leaving
// lets a kept statement be bound and run again.
bool RecordTable::Impl::step(sqlite3_stmt *statement)
{
    const StatementReset reset(statement);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        return refuse(writeError(file, rc));
    // Counts statements, not calls: rewriting a row and one of its bytes fields moves the count by
    // two.
    ++changes;
    return true;
}

QVariant RecordTable::Impl::read(int number)
{
    // The test against types is all that a good read pays for; checkField is called for its
    // message, which tells a closed table from a wrong number.
    if (number < 1 || std::size_t(number) > types.size()) {
        checkField(number);
        return {};
    }
    if (!onRecord()) {
        fail(noCurrentRecord());
        return {};
    }
    const int index = number - 1;
    const FieldType type = types[std::size_t(index)];
    // Bytes are not in the cached rows; they are fetched from the blobs table at each read.
    if (type == FieldType::Bytes)
        return readBlob(index);
    if (QString error; !rows.ensure(*conn, file, current, count, index, &error)) {
        if (!error.isEmpty())
            fail(error);
        return {};
    }
    return rows.value(current, index, type);
}

std::optional<QByteArrayView> RecordTable::Impl::readTextBytes(int number)
{
    // An existing field of another type passes checkField, so the result is nothing while
    // lastError stays unchanged.
    if (number < 1 || std::size_t(number) > types.size() || types[std::size_t(number - 1)] != FieldType::Text) {
        checkField(number);
        return std::nullopt;
    }
    if (!onRecord()) {
        fail(noCurrentRecord());
        return std::nullopt;
    }
    const int index = number - 1;
    if (QString error; !rows.ensure(*conn, file, current, count, index, &error)) {
        if (!error.isEmpty())
            fail(error);
        return std::nullopt;
    }
    const recordfile::Cell *cell = rows.cell(current, index);
    // An empty text gives an empty view, which callers can tell from the nullopt of an error.
    if (!cell || cell->size == 0)
        return QByteArrayView();
    return rows.text(*cell);
}

QVariant RecordTable::Impl::readBlob(int index)
{
    sqlite3_stmt *s = prepared(
        blobRead, [&]() -> QByteArray { return "SELECT data FROM " + blobs() + " WHERE recno=?1 AND field=?2"; },
        false);
    if (!s)
        return {};
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, current);
    sqlite3_bind_int(s, 2, index + 1);
    const int rc = sqlite3_step(s);
    // No row is the stored form of empty bytes: append skips them and storeBlob deletes the row.
    if (rc == SQLITE_DONE)
        return QVariant(QByteArray());
    if (rc != SQLITE_ROW) {
        fail(readError(file, rc));
        return {};
    }
    // SQLite's pointer holds only until the statement is reset, so the bytes are copied. It is
    // null for a blob of length zero.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(s, 0));
    return QVariant(data ? QByteArray(data, sqlite3_column_bytes(s, 0)) : QByteArray());
}

// Empty bytes are stored by deleting the row, which also succeeds when there was none. The field
// is keyed by its 1-based number: index 2 is stored as field 3.
bool RecordTable::Impl::storeBlob(qint64 record, int index, const QByteArray &bytes)
{
    sqlite3_stmt *s = bytes.isEmpty()
        ? prepared(
            blobDelete, [&]() -> QByteArray { return "DELETE FROM " + blobs() + " WHERE recno=?1 AND field=?2"; }, true)
        : prepared(
            blobStore,
            [&]() -> QByteArray {
                return "INSERT OR REPLACE INTO " + blobs() + "(recno, field, data) VALUES(?1,?2,?3)";
            },
            true);
    if (!s)
        return false;
    sqlite3_bind_int64(s, 1, record);
    sqlite3_bind_int(s, 2, index + 1);
    // Bound without a copy: the bytes need to live just until the step below, and every call binds
    // its own.
    if (!bytes.isEmpty())
        sqlite3_bind_blob64(s, 3, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
    return step(s);
}

// Relies on the caller having set scratch for every field in this write; an entry left from an
// earlier write would count as bytes to store. That is why append and rewrite mark skipped fields
// as Keep.
bool RecordTable::Impl::anyBlobWritten() const
{
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == FieldType::Bytes && scratch[i].kind == recordfile::StoredValue::Kind::Blob)
            return true;
    }
    return false;
}

// Stops at the first failure. Rows stored before it are undone by the transaction around the
// write, not here.
bool RecordTable::Impl::storeBlobs(qint64 record)
{
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == FieldType::Bytes && scratch[i].kind == recordfile::StoredValue::Kind::Blob
            && !storeBlob(record, int(i), scratch[i].bytes))
            return false;
    }
    return true;
}

// A write of a record's row and of its blobs rows is one change: outside a transaction it gets one of its
// own, which a failure rolls back.
template<typename Write> bool RecordTable::Impl::asOneChange(bool needed, const Write &write)
{
    // A single statement is atomic by itself in SQLite, and inside a transaction the group already
    // covers the write, so neither case needs a transaction here.
    if (!needed || transactionDepth > 0)
        return write();
    beginTransaction();
    // A failed begin shows in transactionFailed, and the write is then not tried. endTransaction
    // still follows, to balance the begin.
    const bool ok = !transactionFailed && write();
    const QString error = lastError;
    const bool committed = endTransaction(ok);
    if (!committed)
        lastError = error.isEmpty() ? lastError : error; // the first failure, not the rollback's
    return ok && committed;
}

bool RecordTable::Impl::append(const QVariantList &values)
{
    if (!writable())
        return false;
    const int n = int(fields.size());
    if (values.size() > n)
        return refuse(QStringLiteral("给了%1个值，数据表只有%2个字段。").arg(values.size()).arg(n));
    const QVariant missing;
    // Every value is converted before a statement runs, so a value that is refused leaves file,
    // count and cursor as they were.
    for (int i = 0; i < n; ++i) {
        if (!toStored(i, i < values.size() ? values[i] : missing, scratch[std::size_t(i)]))
            return false;
    }
    // A new record has no blobs rows: only bytes that are not empty are stored.
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == FieldType::Bytes && scratch[i].bytes.isEmpty())
            scratch[i].kind = recordfile::StoredValue::Kind::Keep;
    }
    sqlite3_stmt *s = prepared(
        appendStatement,
        [&]() -> QByteArray {
            return "INSERT INTO " + records() + '(' + columnList(n) + ") VALUES(" + parameterList(1, n) + ')';
        },
        true);
    if (!s)
        return false;
    qint64 appended = 0;
    const bool ok = asOneChange(anyBlobWritten(), [&] {
        const recordfile::StoredValue none;
        // The row's own column for a Bytes field is bound to an empty value; the bytes follow
        // through storeBlobs.
        for (int i = 0; i < n; ++i)
            bindValue(s, i + 1, types[std::size_t(i)] == FieldType::Bytes ? none : scratch[std::size_t(i)]);
        if (!step(s))
            return false;
        // Has to be read before storeBlobs, whose own inserts can change the connection's last
        // rowid.
        appended = sqlite3_last_insert_rowid(conn->handle());
        return storeBlobs(appended);
    });
    if (!ok)
        return false;
    // Count and cursor move only once the change has gone through: after 41 records a successful
    // append sets both to 42, a failed one leaves them.
    count = appended;
    current = count;
    return true;
}

bool RecordTable::Impl::rewrite(const QVariantList &values)
{
    if (!writable())
        return false;
    if (!onRecord())
        return refuse(noCurrentRecord());
    const int n = int(fields.size());
    if (values.size() > n)
        return refuse(QStringLiteral("给了%1个值，数据表只有%2个字段。").arg(values.size()).arg(n));
    // One byte per field, 1 when its column is to be set. With four fields and new values for the
    // first and third it is 1,0,1,0, and these bytes are the key of the kept statement.
    writtenFields.fill('\0', n);
    int written = 0;
    for (int i = 0; i < n; ++i) {
        recordfile::StoredValue &stored = scratch[std::size_t(i)];
        if (i < values.size() && !isNullVariant(values[i])) {
            if (!toStored(i, values[i], stored))
                return false;
            // Bytes go to the blobs table, not into the row.
            if (types[std::size_t(i)] != FieldType::Bytes) {
                writtenFields[i] = 1;
                ++written;
            }
        } else {
            stored.kind = recordfile::StoredValue::Kind::Keep;
        }
    }
    const bool blobs = anyBlobWritten();
    // Nothing to change counts as success, without a statement and without moving the change
    // count.
    if (written == 0 && !blobs)
        return true;
    // One statement per set of fields written: a rewrite of two balances binds two values, not one per field.
    const auto sql = [&]() -> QByteArray {
        // Parameters are numbered by written field, not by position: with fields 2 and 5 written,
        // they become ?1 and ?2 and the record number ?3. The binding below must walk the fields
        // in the same order.
        QByteArray text = "UPDATE " + records() + " SET ";
        int parameter = 0;
        for (int i = 0; i < n; ++i) {
            if (writtenFields[i]) {
                text += (parameter > 0 ? "," : "") + column(i + 1) + "=?";
                text += QByteArray::number(++parameter);
            }
        }
        return text + " WHERE recno=?" + QByteArray::number(parameter + 1);
    };
    // Stays null when only bytes are written; the row is then not updated at all.
    sqlite3_stmt *s = written > 0 ? prepared(rewriteStatements[writtenFields], sql, true) : nullptr;
    if (written > 0 && !s)
        return false;
    const bool ok = asOneChange(blobs, [&] {
        if (s) {
            int parameter = 0;
            for (int i = 0; i < n; ++i) {
                if (writtenFields[i])
                    bindValue(s, ++parameter, scratch[std::size_t(i)]);
            }
            sqlite3_bind_int64(s, parameter + 1, current);
            if (!step(s))
                return false;
        }
        return storeBlobs(current);
    });
    if (!ok)
        return false;
    // The cached row follows only after the change has succeeded, so a failed rewrite leaves the
    // cache in step with the file.
    for (int i = 0; i < n; ++i) {
        if (writtenFields[i])
            rows.update(current, i, scratch[std::size_t(i)]);
    }
    return true;
}

// Validates all fields, the record range and all texts before the one statement runs, so bad input
// changes nothing.
bool RecordTable::Impl::rewriteTexts(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts)
{
    if (!writable())
        return false;
    if (host) // its functions live on its own connection
        return refuse(QStringLiteral("数据文件“%1”正在另一项修改中，不能成批改写。").arg(shown(file)));
    QByteArray columns;
    scannedReals.clear();
    for (const int number : numbers) {
        if (!checkField(number))
            return refuse(lastError);
        if (types[std::size_t(number - 1)] != FieldType::Text)
            return refuse(QStringLiteral("第%1个字段不是文本字段。").arg(number));
        columns += ',' + column(number);
    }
    const std::size_t width = numbers.size();
    if (width == 0 || texts.empty())
        return true;
    // Six texts for two fields make three records; seven are refused.
    if (texts.size() % width != 0)
        return refuse(QStringLiteral("给了%1个值，不是%2个字段的整数倍。").arg(texts.size()).arg(width));
    const auto records = qint64(texts.size() / width);
    // The whole range must exist: three records from 40 on need a count of at least 42.
    if (first < 1 || first + records - 1 > count)
        return refuse(QStringLiteral("没有第%1笔记录。").arg(first < 1 ? first : count + 1));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QByteArray &text = texts[i];
        // Texts lie record by record: with two fields, the text at index 5 is the second field of
        // the third record.
        const FieldSpec &field = fields[numbers[i % width] - 1];
        // A null text keeps its field, while an empty one that is not null is written.
        if (text.isNull())
            continue;
        if (!text.isValidUtf8())
            return refuse(QStringLiteral("给字段“%1”的值不是有效的UTF-8文字。").arg(field.name));
        // A character never takes more bytes stored than in UTF-8: only a longer text needs measuring.
        recordfile::StoredValue stored;
        // Five Chinese characters take 15 bytes in UTF-8 but 10 in GBK, so with a maximum of 10
        // they are measured and fit. The call is made for that verdict; the converted value is not
        // used.
        if (text.size() > field.maxLength && !toStored(numbers[i % width] - 1, QString::fromUtf8(text), stored))
            return false;
    }
    const int rc = textRewrite.run(db, first, numbers, texts, columns);
    // The cached rows reload with the new texts.
    rows.clearOverlapping(first, first + records - 1);
    // Moves on even when the statement failed; at worst a caller reloads without need.
    ++changes;
    return rc == SQLITE_DONE || refuse(writeError(file, rc));
}

// Unlike in rewrite, a null value does not keep the field here: it stores the field's empty value.
bool RecordTable::Impl::write(int number, const QVariant &value)
{
    if (!writable())
        return false;
    if (!checkField(number))
        return refuse(lastError);
    if (!onRecord())
        return refuse(noCurrentRecord());
    const int index = number - 1;
    recordfile::StoredValue &stored = scratch[std::size_t(index)];
    if (!toStored(index, value, stored))
        return false;
    // One statement on the blobs table is the whole change, so no transaction of its own is
    // needed.
    if (types[std::size_t(index)] == FieldType::Bytes)
        return storeBlob(current, index, stored.bytes);
    sqlite3_stmt *s = prepared(
        writeStatements[std::size_t(index)],
        [&]() -> QByteArray { return "UPDATE " + records() + " SET " + column(number) + "=?1 WHERE recno=?2"; }, true);
    if (!s)
        return false;
    bindValue(s, 1, stored);
    sqlite3_bind_int64(s, 2, current);
    if (!step(s))
        return false;
    rows.update(current, index, stored);
    return true;
}

bool RecordTable::Impl::rename(int number, const QString &name)
{
    if (!writable())
        return false;
    if (host)
        return refuse(QStringLiteral("数据文件“%1”正在另一项修改中，不能改字段。").arg(shown(file)));
    if (!checkField(number))
        return refuse(lastError);
    int rc = SQLITE_OK;
    const SqliteStatement update = db.prepare("UPDATE catalogue SET name=?1 WHERE position=?2", &rc);
    if (!update)
        return refuse(writeError(file, rc));
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text64(update.get(), 1, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(update.get(), 2, number);
    if (!step(update.get()))
        return false;
    // The names in memory change after the file has, and the lookup by name is rebuilt from them.
    fields[number - 1].name = name;
    numberByName.rebuild(fields);
    return true;
}

bool RecordTable::Impl::widen(int number)
{
    if (!checkField(number))
        return false;
    const FieldType type = fields[number - 1].type;
    // Comes before writable(), so that a field already widened reports success on a read-only
    // table too.
    if (type == FieldType::Decimal)
        return true;
    if (type != FieldType::Single)
        return fail(QStringLiteral("字段“%1”不是数值字段。").arg(fields[number - 1].name));
    if (!writable())
        return false;
    if (host)
        return refuse(QStringLiteral("数据文件“%1”正在另一项修改中，不能改字段。").arg(shown(file)));
    int rc = SQLITE_OK;
    const SqliteStatement update = db.prepare("UPDATE catalogue SET type='decimal' WHERE position=?1", &rc);
    if (!update)
        return refuse(writeError(file, rc));
    sqlite3_bind_int(update.get(), 1, number);
    if (!step(update.get()))
        return false;
    fields[number - 1].type = FieldType::Decimal;
    // fields guides the conversion of written values and types guides reads, so both must change
    // together, and the cache is set up for the new type.
    types[std::size_t(number - 1)] = FieldType::Decimal;
    rows.reset(types);
    return true;
}

bool RecordTable::Impl::copyTo(const QString &path, const Condition &condition)
{
    if (!isOpen())
        return fail(closedTable());
    if (host)
        return fail(QStringLiteral("数据文件“%1”正在另一项修改中，不能复制。").arg(shown(file)));
    const QString target = QFileInfo(withSuffix(path)).absoluteFilePath();
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("文件“%1”已经存在，不能覆盖。").arg(shown(target)));
    std::vector<qint64> chosen;
    const qint64 saved = current;
    // Moves the cursor directly so that the condition, reading through the table, sees the record
    // under test. All records are judged before the target file is created.
    for (qint64 record = 1; record <= count; ++record) {
        current = record;
        if (!condition || condition())
            chosen.push_back(record);
    }
    current = saved;

    if (QString error; !copyRecords(db, file, fields, chosen, target, busyTimeoutMs, &error))
        return fail(error);
    return true;
}

// Serves both public scans; storedForms admits the number and date-time fields besides text. It
// uses a statement of its own and leaves cursor and cached rows alone.
bool RecordTable::Impl::scanTexts(
    qint64 first, qint64 last, std::span<const int> numbers, const RecordTable::TextRowVisitor &visit, bool storedForms)
{
    if (!isOpen())
        return fail(closedTable());
    QByteArray columns;
    scannedReals.clear();
    for (const int number : numbers) {
        if (!checkField(number))
            return false;
        const FieldType type = types[std::size_t(number - 1)];
        const bool storedAsText = type == FieldType::Integer || type == FieldType::DateTime;
        const bool real = type == FieldType::Single || type == FieldType::Decimal;
        if (type != FieldType::Text && !(storedForms && (storedAsText || real)))
            return fail(QStringLiteral("第%1个字段不是文本字段。").arg(number));
        // The column list doubles as the key of the kept statement, so the same fields in another
        // order get a statement of their own.
        columns += ',' + column(number);
        scannedReals.push_back(real);
    }
    sqlite3_stmt *s = prepared(
        scanStatements[columns],
        [&]() -> QByteArray {
            return "SELECT recno" + columns + " FROM " + records() + " WHERE recno BETWEEN ?1 AND ?2";
        },
        false);
    if (!s)
        return false;
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, first);
    sqlite3_bind_int64(s, 2, last);
    const auto width = int(numbers.size());
    scannedTexts.resize(numbers.size());
    realTexts.resize(numbers.size());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int i = 0; i < width; ++i) {
            // The connection serves one thread (no mutex), so the column's value may be read in place; that
            // halves the cost of the column calls, which a walk makes for every field of every record.
            sqlite3_value *value = sqlite3_column_value(s, i + 1);
            if (scannedReals[std::size_t(i)]) {
                // The shortest text that reads back as the same double (SQLite's own keeps 15 digits only).
                QByteArray &text = realTexts[std::size_t(i)];
                // An empty field stays an empty text and does not turn into "0". The format 'f'
                // keeps exponents out, and the bytes live in realTexts because the view only
                // points at them.
                text = sqlite3_value_type(value) == SQLITE_NULL
                    ? QByteArray()
                    : QByteArray::number(sqlite3_value_double(value), 'f', QLocale::FloatingPointShortest);
                scannedTexts[std::size_t(i)] = text;
                continue;
            }
            // The text must be asked for before its size, as this call converts an integer to
            // text: 1234 then has 4 bytes. The view points into SQLite's memory, which the next
            // step replaces.
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            scannedTexts[std::size_t(i)] = QByteArrayView(text, text ? sqlite3_value_bytes(value) : 0);
        }
        visit(sqlite3_column_int64(s, 0), std::span<const QByteArrayView>(scannedTexts));
    }
    // The loop also ends on an error, such as damage met halfway; the records visited before it
    // have already been handed over.
    if (rc != SQLITE_DONE)
        return fail(readError(file, rc));
    return true;
}

} // namespace tolvane

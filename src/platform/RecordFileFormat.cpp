#include "platform/RecordFileFormat.h"

#include "platform/RecordFileErrors.h"
#include "platform/SqliteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace tolvane::recordfile {

namespace {

constexpr char blobsTableSql[]
    = "CREATE TABLE blobs(recno INTEGER NOT NULL, field INTEGER NOT NULL, data BLOB NOT NULL, "
      "PRIMARY KEY(recno, field))";

constexpr qint32 applicationId = 0x546F6C76; // marks our files in the SQLite header

const char *typeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Single:
        return "single";
    case FieldType::DateTime:
        return "datetime";
    case FieldType::Text:
        return "text";
    case FieldType::Bytes:
        return "bytes";
    case FieldType::Decimal:
        return "decimal";
    }
    return "";
}

std::optional<FieldType> typeFromName(QByteArrayView name)
{
    for (FieldType type : {FieldType::Integer, FieldType::Single, FieldType::DateTime, FieldType::Text,
             FieldType::Bytes, FieldType::Decimal}) {
        if (name == typeName(type))
            return type;
    }
    return std::nullopt;
}

const char *declaredType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return "INTEGER";
    case FieldType::Single:
    case FieldType::Decimal:
        return "REAL";
    case FieldType::DateTime:
    case FieldType::Text:
        return "TEXT";
    case FieldType::Bytes:
        return "BLOB";
    }
    return "";
}

// The bytes of a Bytes field live in the blobs table, one row per record and field, and never in the
// record's own row: SQLite rewrites a changed row whole, and a walk that rewrites the balances of many
// records must not copy their pictures. The records table keeps a column for every field all the same
// (always NULL for Bytes fields, declared last), so that the columns follow the catalogue.
QByteArray recordsTableSql(const QList<FieldSpec> &fields)
{
    QByteArray sql = "CREATE TABLE records(recno INTEGER PRIMARY KEY";
    for (bool blobs : {false, true}) {
        for (int i = 0; i < fields.size(); ++i) {
            if ((fields[i].type == FieldType::Bytes) == blobs)
                sql += ',' + column(i + 1) + ' ' + declaredType(fields[i].type);
        }
    }
    return sql + ");" + blobsTableSql;
}

bool createEmptyFile(const QString &file, QString *error)
{
    if (QFileInfo::exists(file)) {
        *error = QStringLiteral("文件“%1”已经存在，不能覆盖。").arg(shown(file));
        return false;
    }
    // NewOnly creates exclusively, so a file that appeared meanwhile is not overwritten either.
    QFile created(file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QFileInfo::exists(file)
            ? QStringLiteral("文件“%1”已经存在，不能覆盖。").arg(shown(file))
            : QStringLiteral("无法创建文件“%1”：%2。").arg(shown(file), created.errorString());
        return false;
    }
    return true;
}

int buildSchema(const SqliteDatabase &db, const QList<FieldSpec> &fields)
{
    const QByteArray marks = "PRAGMA application_id=" + QByteArray::number(applicationId)
        + ";PRAGMA user_version=" + QByteArray::number(formatVersion)
        + ";CREATE TABLE catalogue(position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
          "type TEXT NOT NULL, max_length INTEGER NOT NULL)";
    int rc = db.exec(marks.constData());
    if (rc != SQLITE_OK)
        return rc;
    const SqliteStatement insert = db.prepare("INSERT INTO catalogue VALUES(?1,?2,?3,?4)", &rc);
    if (!insert)
        return rc;
    for (int i = 0; i < fields.size(); ++i) {
        const StatementReset reset(insert.get());
        const QByteArray name = fields[i].name.toUtf8();
        sqlite3_bind_int(insert.get(), 1, i + 1);
        sqlite3_bind_text64(
            insert.get(), 2, name.constData(), sqlite3_uint64(name.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_text(insert.get(), 3, typeName(fields[i].type), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert.get(), 4, fields[i].maxLength);
        rc = sqlite3_step(insert.get());
        if (rc != SQLITE_DONE)
            return rc;
    }
    return db.exec(recordsTableSql(fields).constData());
}

} // namespace

QString withSuffix(const QString &path)
{
    return path.endsWith(QLatin1String(".edb"), Qt::CaseInsensitive) ? path : path + QLatin1String(".edb");
}

QString journalOf(const QString &file)
{
    return file + QLatin1String("-journal");
}

// Whether the rollback journal beside a table holds pages to put back. SQLite writes the journal's magic
// into its header when it syncs the journal, before the first page of the table changes; until then (and
// so in what a write cut off early leaves) the header is zero, and SQLite neither rolls such a journal
// back nor removes it.
bool journalHoldsPages(const QString &file)
{
    static constexpr char magic[] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
    QFile journal(journalOf(file));
    return journal.open(QIODevice::ReadOnly) && journal.read(sizeof magic) == QByteArrayView(magic, sizeof magic);
}

QByteArray column(int number)
{
    return 'c' + QByteArray::number(number);
}

QByteArray columnList(int count, const char *prefix)
{
    QByteArray list;
    for (int n = 1; n <= count; ++n)
        list += (n > 1 ? "," : "") + QByteArray(prefix) + column(n);
    return list;
}

QByteArray parameterList(int first, int count)
{
    QByteArray list;
    for (int n = 0; n < count; ++n)
        list += (n > 0 ? ",?" : "?") + QByteArray::number(first + n);
    return list;
}

bool validFieldList(const QList<FieldSpec> &fields, QString *error)
{
    if (fields.isEmpty()) {
        *error = QStringLiteral("数据表至少要有一个字段。");
        return false;
    }
    QSet<QString> names;
    for (const FieldSpec &field : fields) {
        if (names.contains(field.name)) {
            *error = QStringLiteral("字段名“%1”重复。").arg(field.name);
            return false;
        }
        names.insert(field.name);
        if (field.maxLength < 0) {
            *error = QStringLiteral("字段“%1”的最大长度不能是负数。").arg(field.name);
            return false;
        }
    }
    return true;
}

// Falls back to reading only when the file is write-protected.
int openConnection(SqliteDatabase &db, const QString &file, int busyTimeoutMs, bool readOnly, bool attachesUris)
{
    const int rc = db.open(file,
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX
            | (attachesUris ? SQLITE_OPEN_URI : 0));
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db.handle(), busyTimeoutMs);
    return rc;
}

void configure(const SqliteDatabase &db)
{
    // DELETE leaves no side file at rest; FULL makes every commit durable when it returns.
    db.exec("PRAGMA journal_mode=DELETE");
    db.exec("PRAGMA synchronous=FULL");
}

bool writeNewTable(const QString &file, const QList<FieldSpec> &fields, const TableFiller &fill, int busyTimeoutMs,
    QString *error, NewFile written)
{
    if (!createEmptyFile(file, error))
        return false;
    SqliteDatabase db;
    const auto fail = [&](const QString &message) {
        db.close();
        QFile::remove(journalOf(file));
        QFile::remove(file);
        *error = message;
        return false;
    };
    // A filler may attach its source read-only, which takes a URI.
    int rc = openConnection(db, file, busyTimeoutMs, false, true);
    if (rc != SQLITE_OK)
        return fail(writeError(file, rc));
    configure(db);
    if (written == NewFile::Staged && (rc = db.exec("PRAGMA journal_mode=OFF")) != SQLITE_OK)
        return fail(writeError(file, rc));
    if ((rc = db.exec("BEGIN IMMEDIATE")) != SQLITE_OK || (rc = buildSchema(db, fields)) != SQLITE_OK)
        return fail(writeError(file, rc));
    QString fillError;
    if (fill && !fill(db, &fillError))
        return fail(fillError);
    if ((rc = db.exec("COMMIT")) != SQLITE_OK)
        return fail(writeError(file, rc));
    db.close();
    return true;
}

namespace {

// The chosen records as runs of consecutive numbers, each with the number its first record gets in the copy:
// a copy of every record is one run, however long the table.
struct Run
{
    qint64 first;
    qint64 last;
    qint64 base;
};

std::vector<Run> runsOf(std::span<const qint64> chosen)
{
    std::vector<Run> runs;
    qint64 copied = 0;
    for (const qint64 record : chosen) {
        ++copied;
        if (!runs.empty() && runs.back().last + 1 == record)
            runs.back().last = record;
        else
            runs.push_back({record, record, copied});
    }
    return runs;
}

int attachReadOnly(const SqliteDatabase &db, const QString &file, const char *name)
{
    int rc = SQLITE_OK;
    const SqliteStatement attach = db.prepare(QByteArray("ATTACH DATABASE ?1 AS ") + name, &rc);
    if (!attach)
        return rc;
    // mode=ro: the source is only read, whatever happens (not even a leftover journal is rolled back).
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded() + "?mode=ro";
    sqlite3_bind_text64(attach.get(), 1, uri.constData(), sqlite3_uint64(uri.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    rc = sqlite3_step(attach.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool putRuns(const SqliteDatabase &db, const std::vector<Run> &runs, int *rc)
{
    if ((*rc = db.exec("PRAGMA temp_store=MEMORY")) != SQLITE_OK
        || (*rc = db.exec("CREATE TEMP TABLE runs(first INTEGER PRIMARY KEY, last INTEGER NOT NULL, "
                          "base INTEGER NOT NULL)"))
            != SQLITE_OK)
        return false;
    const SqliteStatement insert = db.prepare("INSERT INTO temp.runs VALUES(?1,?2,?3)", rc);
    if (!insert)
        return false;
    for (const Run &run : runs) {
        const StatementReset reset(insert.get());
        sqlite3_bind_int64(insert.get(), 1, run.first);
        sqlite3_bind_int64(insert.get(), 2, run.last);
        sqlite3_bind_int64(insert.get(), 3, run.base);
        if ((*rc = sqlite3_step(insert.get())) != SQLITE_DONE)
            return false;
    }
    return true;
}

// Whether both files declare their records and blobs tables alike, so that rows can go over as they are
// stored (SQLite's transfer of whole rows, which decodes no column).
bool sameTables(const SqliteDatabase &db, int *rc)
{
    const SqliteStatement differing
        = db.prepare("SELECT count(*) FROM main.sqlite_schema m LEFT JOIN source.sqlite_schema s ON s.name=m.name "
                     "AND s.sql IS m.sql WHERE m.name IN ('records','blobs') AND s.name IS NULL",
            rc);
    if (!differing)
        return false;
    const bool same = sqlite3_step(differing.get()) == SQLITE_ROW && sqlite3_column_int64(differing.get(), 0) == 0;
    *rc = SQLITE_OK;
    return same;
}

} // namespace

bool copyRecords(const QString &file, const QList<FieldSpec> &fields, std::span<const qint64> chosen,
    const QString &target, int busyTimeoutMs, QString *error, NewFile written)
{
    const QByteArray sourceColumns = columnList(int(fields.size()), "s.");
    const auto fill = [&](const SqliteDatabase &out, QString *fillError) {
        int rc = SQLITE_OK;
        // Damage read from the source is the source's; anything else failed writing the copy.
        const auto failed = [&](int code) {
            const int primary = code & 0xff;
            *fillError = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? readError(file, code)
                                                                               : writeError(target, code);
            return false;
        };
        if ((rc = attachReadOnly(out, file, "source")) != SQLITE_OK) {
            *fillError = readError(file, rc);
            return false;
        }
        const std::vector<Run> runs = runsOf(chosen);
        // Every record of the table: both tables go over whole, as stored.
        bool wholeTable = runs.size() == 1 && runs.front().first == 1;
        if (wholeTable) {
            wholeTable = out.queryInteger("SELECT max(recno) FROM source.records", &rc) == runs.front().last;
            if (rc != SQLITE_OK)
                return failed(rc);
        }
        if (wholeTable && sameTables(out, &rc)) {
            if ((rc = out.exec("INSERT INTO main.records SELECT * FROM source.records;"
                               "INSERT INTO main.blobs SELECT * FROM source.blobs"))
                != SQLITE_OK)
                return failed(rc);
            return true;
        }
        if (rc != SQLITE_OK)
            return failed(rc);
        if (!putRuns(out, runs, &rc))
            return failed(rc);
        // Two statements copy every chosen row and every blob of theirs, all inside the engine; the runs are
        // the outer loop (CROSS JOIN keeps them there), each a range of the source's record numbers.
        const QByteArray copyRows = "INSERT INTO main.records(recno," + columnList(int(fields.size()))
            + ") SELECT r.base+s.recno-r.first," + sourceColumns
            + " FROM temp.runs r CROSS JOIN source.records s WHERE s.recno BETWEEN r.first AND r.last";
        if ((rc = out.exec(copyRows.constData())) != SQLITE_OK)
            return failed(rc);
        // A chosen record the source does not hold: its file lost it.
        if (sqlite3_changes64(out.handle()) != sqlite3_int64(chosen.size())) {
            *fillError = damaged(file);
            return false;
        }
        if ((rc = out.exec("INSERT INTO main.blobs(recno, field, data) SELECT r.base+b.recno-r.first, b.field, "
                           "b.data FROM temp.runs r CROSS JOIN source.blobs b WHERE b.recno BETWEEN r.first AND "
                           "r.last"))
            != SQLITE_OK)
            return failed(rc);
        return true;
    };
    return writeNewTable(target, fields, fill, busyTimeoutMs, error, written);
}

bool checkHeader(const QString &file, QString *error)
{
    const auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取数据文件“%1”：%2。").arg(shown(file), in.errorString()));
    const QByteArray header = in.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return fail(notOurs(file));
    // Bytes 18 and 19 are 1 for a rollback journal; our tables never use WAL.
    const auto byte = [&](int i) { return quint32(quint8(header[i])); };
    const quint32 id = byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71);
    if (byte(18) != 1 || byte(19) != 1 || id != quint32(applicationId))
        return fail(notOurs(file));
    // The page count of the header is valid while the change counter matches the version it was written at;
    // a shorter file was cut short. (A longer one may be a commit of another program going on, whose pages
    // land before its header; SQLite reads no further than the header says.) A journal beside it that holds
    // pages (a write cut off amid changing the file) may account for the difference: SQLite puts the file
    // right from it. One that holds nothing does not.
    const auto word = [&](int i) { return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3); };
    const quint32 pageSize = byte(16) << 8 | byte(17);
    const qint64 pages = word(28);
    if (pages > 0 && word(24) == word(92) && in.size() < pages * (pageSize == 1 ? 65536 : pageSize)
        && !journalHoldsPages(file))
        return fail(damaged(file));
    return true;
}

bool readCatalogue(const SqliteDatabase &db, const QString &file, QList<FieldSpec> &fields, QString *error)
{
    const auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    int rc = SQLITE_OK;
    const SqliteStatement query
        = db.prepare("SELECT position, name, type, max_length FROM catalogue ORDER BY position", &rc);
    if (!query)
        return fail((rc & 0xff) == SQLITE_ERROR ? notOurs(file) : readError(file, rc));
    QList<FieldSpec> loaded;
    sqlite3_stmt *s = query.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto type = typeFromName(
            QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2)));
        if (sqlite3_column_int64(s, 0) != loaded.size() + 1 || sqlite3_column_type(s, 1) != SQLITE_TEXT || !type
            || sqlite3_column_type(s, 3) != SQLITE_INTEGER || sqlite3_column_int64(s, 3) < 0
            || sqlite3_column_int64(s, 3) > INT_MAX)
            return fail(notOurs(file));
        loaded.append(FieldSpec {
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1)),
            *type, int(sqlite3_column_int64(s, 3))});
    }
    if (rc != SQLITE_DONE)
        return fail(readError(file, rc));
    if (loaded.isEmpty())
        return fail(notOurs(file));
    // Reloaded after a rollback or a change elsewhere: only names can have changed, and a Single field can
    // have become a Decimal one (whose values are stored alike).
    if (!fields.isEmpty()
        && !std::equal(
            fields.cbegin(), fields.cend(), loaded.cbegin(), loaded.cend(), [](const FieldSpec &a, const FieldSpec &b) {
                return a.type == b.type || (a.type == FieldType::Single && b.type == FieldType::Decimal);
            }))
        return fail(damaged(file));
    fields = loaded;
    return true;
}

bool checkRecordsColumns(
    const SqliteDatabase &db, const QString &file, qsizetype fieldCount, QString *error, int version)
{
    const auto fail = [&](const QString &message) {
        *error = message;
        return false;
    };
    int rc = SQLITE_OK;
    const SqliteStatement query = db.prepare("SELECT name, type, pk FROM pragma_table_info('records')", &rc);
    if (!query)
        return fail(readError(file, rc));
    QSet<QByteArray> expected;
    for (int n = 1; n <= fieldCount; ++n)
        expected.insert(column(n));
    bool hasRecno = false;
    int columns = 0;
    sqlite3_stmt *s = query.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        const QByteArray type(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
        ++columns;
        if (name == "recno")
            hasRecno = type.compare("INTEGER", Qt::CaseInsensitive) == 0 && sqlite3_column_int(s, 2) == 1;
        else if (!expected.remove(name))
            return fail(notOurs(file));
    }
    if (rc != SQLITE_DONE)
        return fail(readError(file, rc));
    if (!hasRecno || !expected.isEmpty() || columns != fieldCount + 1)
        return fail(notOurs(file));
    const qint64 blobTables
        = db.queryInteger("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='blobs'", &rc);
    if (rc != SQLITE_OK)
        return fail(readError(file, rc));
    if (blobTables != (version >= 2 ? 1 : 0))
        return fail(notOurs(file));
    return true;
}

bool upgradeFromVersion1(const SqliteDatabase &db, const QString &file, QString *error)
{
    const auto refuse = [&](const QString &reason) {
        *error = QStringLiteral(
            "数据文件“%1”是早先版本的程序写的，要改写成现在的格式才能打开，但改写失败：%2。文件保持原样。")
                     .arg(shown(file), reason);
        return false;
    };
    QList<FieldSpec> fields;
    const auto isVersion1Table = [&] {
        return readCatalogue(db, file, fields, error) && checkRecordsColumns(db, file, fields.size(), error, 1);
    };
    if (db.isReadOnly())
        return isVersion1Table() && refuse(cause(SQLITE_READONLY));
    configure(db);
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return refuse(cause(rc));
    const auto rollBack = [&](bool result) {
        db.exec("ROLLBACK");
        return result;
    };
    // Another copy of the program may have upgraded the file while this one waited for it.
    const qint64 version = db.queryInteger("PRAGMA user_version", &rc);
    if (rc != SQLITE_OK) {
        *error = readError(file, rc);
        return rollBack(false);
    }
    if (version == formatVersion)
        return rollBack(true);
    if (version != 1) {
        *error = notOurs(file);
        return rollBack(false);
    }
    if (!isVersion1Table())
        return rollBack(false);
    rc = db.exec(blobsTableSql);
    for (int i = 0; rc == SQLITE_OK && i < fields.size(); ++i) {
        if (fields[i].type != FieldType::Bytes)
            continue;
        // Only bytes that are not empty are stored, as the current format does.
        const QByteArray c = column(i + 1);
        const SqliteStatement move = db.prepare("INSERT INTO blobs(recno, field, data) SELECT recno, ?1, CAST(" + c
                + " AS BLOB) FROM records WHERE length(" + c + ")>0",
            &rc);
        if (!move)
            break;
        sqlite3_bind_int(move.get(), 1, i + 1);
        if ((rc = sqlite3_step(move.get())) != SQLITE_DONE)
            break;
        const QByteArray clear = "UPDATE records SET " + c + "=NULL WHERE " + c + " IS NOT NULL";
        rc = db.exec(clear.constData());
    }
    if (rc == SQLITE_OK)
        rc = db.exec(QByteArray("PRAGMA user_version=" + QByteArray::number(formatVersion)).constData());
    if (rc == SQLITE_OK)
        rc = db.exec("COMMIT");
    if (rc != SQLITE_OK)
        return rollBack(refuse(cause(rc)));
    return true;
}

} // namespace tolvane::recordfile

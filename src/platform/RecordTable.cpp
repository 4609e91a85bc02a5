#include "platform/RecordTable.h"

#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// One table is one SQLite file: a catalogue of the fields (position, name, type, maximum length) and a
// records table whose columns c1..cN hold the fields by position, with recno as the record number. Field
// names live only in the catalogue, so they never reach SQL text.
namespace tolvane {

namespace {

constexpr qint32 applicationId = 0x546F6C76; // marks our files in the SQLite header
constexpr int formatVersion = 1;
// Reading runs through a window of rows: small after a jump, growing while the reads go on in order.
constexpr qint64 firstBlockRows = 16;
constexpr qint64 maxBlockRows = 256;
constexpr int busyTimeoutMs = 5000;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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

QString notOurs(const QString &file)
{
    return QStringLiteral("“%1”不是有效的账务数据文件。").arg(shown(file));
}

QString damaged(const QString &file)
{
    return QStringLiteral("数据文件“%1”已损坏，无法使用。").arg(shown(file));
}

QString closedTable()
{
    return QStringLiteral("数据表没有打开。");
}

QString noCurrentRecord()
{
    return QStringLiteral("没有当前记录。");
}

QString cause(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其他程序使用");
    case SQLITE_READONLY:
        return QStringLiteral("文件是只读的");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("文件已损坏");
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开文件");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问权限");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    default:
        return QString::fromUtf8(sqlite3_errstr(rc));
    }
}

QString writeError(const QString &file, int rc)
{
    return QStringLiteral("写入数据文件“%1”失败：%2。").arg(shown(file), cause(rc));
}

QString readError(const QString &file, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return damaged(file);
    return QStringLiteral("读取数据文件“%1”失败：%2。").arg(shown(file), cause(rc));
}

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
    }
    return "";
}

std::optional<FieldType> typeFromName(QByteArrayView name)
{
    for (FieldType type :
        {FieldType::Integer, FieldType::Single, FieldType::DateTime, FieldType::Text, FieldType::Bytes}) {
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
        return "REAL";
    case FieldType::DateTime:
    case FieldType::Text:
        return "TEXT";
    case FieldType::Bytes:
        return "BLOB";
    }
    return "";
}

QByteArray column(int number)
{
    return 'c' + QByteArray::number(number);
}

QByteArray columnList(int count, const char *prefix = "")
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

// Blob columns are declared last: SQLite keeps a row's values in declaration order, so the other columns
// are then read without walking through the overflow pages of large pictures.
QByteArray recordsTableSql(const QList<FieldSpec> &fields)
{
    QByteArray sql = "CREATE TABLE records(recno INTEGER PRIMARY KEY";
    for (bool blobs : {false, true}) {
        for (int i = 0; i < fields.size(); ++i) {
            if ((fields[i].type == FieldType::Bytes) == blobs)
                sql += ',' + column(i + 1) + ' ' + declaredType(fields[i].type);
        }
    }
    return sql + ')';
}

void putDigits(char *at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

// Local wall time with milliseconds, "2021-03-01T00:00:00.000": a fixed form, written and parsed by hand
// because the general formatter and parser dominated the cost of a date field.
QByteArray formatDateTime(const QDateTime &value)
{
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    if (date.year() < 1 || date.year() > 9999)
        return {};
    QByteArray text("0000-00-00T00:00:00.000");
    char *p = text.data();
    putDigits(p, date.year(), 4);
    putDigits(p + 5, date.month(), 2);
    putDigits(p + 8, date.day(), 2);
    putDigits(p + 11, time.hour(), 2);
    putDigits(p + 14, time.minute(), 2);
    putDigits(p + 17, time.second(), 2);
    putDigits(p + 20, time.msec(), 3);
    return text;
}

// A QVariant() or a null pointer; isNull() itself is costly for the common value types.
bool isNullVariant(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return false;
    default:
        return value.isNull();
    }
}

int digits(const char *p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        value = value * 10 + (p[i] - '0');
    }
    return value;
}

QDateTime parseDateTime(const char *p, qsizetype size)
{
    if (size == 0)
        return {};
    if (size == 23 && p[4] == '-' && p[7] == '-' && p[10] == 'T' && p[13] == ':' && p[16] == ':' && p[19] == '.') {
        const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        const QTime time(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), digits(p + 20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(QString::fromUtf8(p, size), Qt::ISODateWithMs);
}

// A value in the form it is bound to a statement. Keep binds NULL, which a rewrite reads as "keep".
struct StoredValue
{
    enum class Kind { Keep, Integer, Real, Text, Blob };
    Kind kind = Kind::Keep;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

int bindValue(sqlite3_stmt *statement, int index, const StoredValue &value)
{
    switch (value.kind) {
    case StoredValue::Kind::Keep:
        return sqlite3_bind_null(statement, index);
    case StoredValue::Kind::Integer:
        return sqlite3_bind_int64(statement, index, value.integer);
    case StoredValue::Kind::Real:
        return sqlite3_bind_double(statement, index, value.real);
    case StoredValue::Kind::Text:
        return sqlite3_bind_text64(statement, index, value.bytes.isEmpty() ? "" : value.bytes.constData(),
            sqlite3_uint64(value.bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
    case StoredValue::Kind::Blob:
        if (value.bytes.isEmpty())
            return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(
            statement, index, value.bytes.constData(), sqlite3_uint64(value.bytes.size()), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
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

// Opens an existing file without creating it; falls back to reading only when the file is write-protected.
int openConnection(SqliteDatabase &db, const QString &file)
{
    const int rc = db.open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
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

// Creates the file exclusively and fills it in one transaction; on any failure nothing is left behind.
using TableFiller = std::function<bool(const SqliteDatabase &, QString *)>;

bool writeNewTable(const QString &file, const QList<FieldSpec> &fields, const TableFiller &fill, QString *error)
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
    int rc = openConnection(db, file);
    if (rc != SQLITE_OK)
        return fail(writeError(file, rc));
    configure(db);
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

// Field numbers by name. Scans look names up for every field they read, and a small open-addressing
// table with a plain hash does that at a fraction of the cost of QHash.
class FieldNameIndex
{
public:
    // Renames may give two fields one name; the name then finds the first of them.
    void rebuild(const QList<FieldSpec> &fields)
    {
        std::size_t size = 8;
        while (size < std::size_t(fields.size()) * 2)
            size *= 2;
        m_slots.assign(size, Slot {});
        for (int i = 0; i < fields.size(); ++i) {
            if (find(fields[i].name) != 0)
                continue;
            std::size_t at = hash(fields[i].name) & (size - 1);
            while (m_slots[at].number != 0)
                at = (at + 1) & (size - 1);
            m_slots[at] = Slot {fields[i].name, i + 1};
        }
    }
    int find(QStringView name) const
    {
        if (m_slots.empty())
            return 0;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash(name) & mask; m_slots[at].number != 0; at = (at + 1) & mask) {
            const QString &candidate = m_slots[at].name;
            if (candidate.size() == name.size() && std::equal(name.begin(), name.end(), candidate.constBegin()))
                return m_slots[at].number;
        }
        return 0;
    }

private:
    struct Slot
    {
        QString name;
        int number = 0;
    };
    static std::size_t hash(QStringView name)
    {
        std::size_t h = 14695981039346656037ULL; // FNV-1a
        for (const QChar c : name)
            h = (h ^ c.unicode()) * 1099511628211ULL;
        return h;
    }
    std::vector<Slot> m_slots;
};

// The rows of one window of records, for the columns read so far. Text is kept as UTF-8 in one buffer and
// turned into QString only when read.
struct Cell
{
    qint64 integer = 0;
    double real = 0;
    std::size_t offset = 0;
    std::size_t size = 0;
};

struct RowBlock
{
    qint64 first = 1;
    qint64 last = 0; // empty while last < first
    bool backward = false;
    std::vector<int> slotOf; // per field: its place in a row, -1 when not loaded
    std::vector<int> loadedFields;
    std::vector<FieldType> loadedTypes;
    std::vector<Cell> cells;
    std::vector<char> present;
    std::string text;

    bool isEmpty() const { return last < first; }
    bool covers(qint64 record) const { return record >= first && record <= last; }
    void clear()
    {
        first = 1;
        last = 0;
    }
    const Cell *cell(qint64 record, int field) const
    {
        const auto row = std::size_t(record - first);
        if (!present[row])
            return nullptr;
        return &cells[row * loadedFields.size() + std::size_t(slotOf[std::size_t(field)])];
    }
    Cell *cell(qint64 record, int field)
    {
        const auto row = std::size_t(record - first);
        if (!present[row])
            return nullptr;
        return &cells[row * loadedFields.size() + std::size_t(slotOf[std::size_t(field)])];
    }
};

// The texts of a rewrite of many records, which its statement reads through two functions of our own:
// rewritten_text(row, field), the text for that field of the row-th record from the first (NULL keeps the
// field), and rewritten_row(row), whether that record has any text to write.
struct PendingTexts
{
    std::span<const QByteArray> texts;
    std::size_t width = 0;

    const QByteArray *text(sqlite3_value *row, std::size_t field) const
    {
        const qint64 at = sqlite3_value_int64(row);
        if (width == 0 || at < 0 || std::size_t(at) >= texts.size() / width || field >= width)
            return nullptr;
        const QByteArray &text = texts[std::size_t(at) * width + field];
        return text.isNull() ? nullptr : &text;
    }
    static const PendingTexts &of(sqlite3_context *context)
    {
        return *static_cast<const PendingTexts *>(sqlite3_user_data(context));
    }
};

void rewrittenText(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const qint64 field = sqlite3_value_int64(arguments[1]);
    const QByteArray *text = field < 0 ? nullptr : PendingTexts::of(context).text(arguments[0], std::size_t(field));
    if (text)
        sqlite3_result_text(context, text->constData(), int(text->size()), SQLITE_STATIC);
    else
        sqlite3_result_null(context);
}

void rewrittenRow(sqlite3_context *context, int, sqlite3_value **arguments)
{
    const PendingTexts &pending = PendingTexts::of(context);
    bool any = false;
    for (std::size_t field = 0; field < pending.width && !any; ++field)
        any = pending.text(arguments[0], field) != nullptr;
    sqlite3_result_int(context, any ? 1 : 0);
}

// Only our own statements may call them: not a trigger or a view that a file brings along.
int addRewriteFunctions(const SqliteDatabase &db, PendingTexts *pending)
{
    const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    int rc = sqlite3_create_function_v2(
        db.handle(), "rewritten_text", 2, flags, pending, rewrittenText, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(
            db.handle(), "rewritten_row", 1, flags, pending, rewrittenRow, nullptr, nullptr, nullptr);
    return rc;
}

// The check of every page that a file passes once before its first write: only damage fails it for good;
// a file busy elsewhere, or a failed read, leaves it pending (with the cause) for the next write.
enum class WholeCheck { Pending, Passed, Failed };

struct CheckOutcome
{
    WholeCheck state = WholeCheck::Pending;
    int rc = SQLITE_OK;
};

CheckOutcome checkWholeFile(const SqliteDatabase &db)
{
    const auto notChecked = [](int rc) {
        const int primary = rc & 0xff;
        const bool damage = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        return CheckOutcome {damage ? WholeCheck::Failed : WholeCheck::Pending, rc};
    };
    int rc = SQLITE_OK;
    const SqliteStatement check = db.prepare("PRAGMA quick_check(1)", &rc);
    if (!check)
        return notChecked(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW)
        return notChecked(rc);
    if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)), "ok") != 0)
        return {WholeCheck::Failed, SQLITE_CORRUPT};
    return {WholeCheck::Passed, SQLITE_OK};
}

// The same check run ahead on a thread and a read-only connection of its own, so that the first write of a
// large table seldom waits for it. Stopped (through SQLite's progress handler) when the table closes.
class AheadCheck
{
public:
    AheadCheck() = default;
    AheadCheck(const AheadCheck &) = delete;
    AheadCheck &operator=(const AheadCheck &) = delete;
    ~AheadCheck()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
    }

    bool isStarted() const { return m_thread.joinable(); }
    void start(const QString &file)
    {
        m_thread = std::thread([this, file] {
            SqliteDatabase db;
            const int rc = db.open(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
            if (rc != SQLITE_OK) {
                m_outcome.rc = rc;
                return;
            }
            sqlite3_busy_timeout(db.handle(), busyTimeoutMs);
            sqlite3_progress_handler(
                db.handle(), 1000, [](void *stop) { return static_cast<std::atomic<bool> *>(stop)->load() ? 1 : 0; },
                &m_stop);
            m_outcome = checkWholeFile(db);
        });
    }
    // Waits for the check to end.
    CheckOutcome outcome()
    {
        m_thread.join();
        return m_outcome;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    CheckOutcome m_outcome; // read after the thread has ended
};

} // namespace

struct RecordTable::Impl
{
    SqliteDatabase db;
    QString givenPath;
    QString file;
    QList<FieldSpec> fields;
    std::vector<FieldType> types; // the fields' types, which never change
    FieldNameIndex numberByName;
    bool readOnly = false;
    qint64 count = 0;
    qint64 current = 0; // 0 before the first record, count + 1 past the last
    qint64 dataVersion = 0;
    // The file's change counter when dataVersion was last asked for (nothing when it could not be read),
    // and SQLite's handle of the file that it is read through.
    std::optional<quint32> changeCounter;
    sqlite3_file *fileHandle = nullptr;

    // The whole file is checked once before its first write: a damaged file is never written.
    WholeCheck wholeCheck = WholeCheck::Pending;

    int transactionDepth = 0;
    bool transactionBegun = false;
    bool transactionFailed = false;

    SqliteStatement appendStatement;
    std::map<QByteArray, SqliteStatement> rewriteStatements; // by the fields written
    SqliteStatement dataVersionStatement;
    std::vector<SqliteStatement> writeStatements;
    std::vector<SqliteStatement> blobStatements;
    std::map<QByteArray, SqliteStatement> blockStatements; // by the fields loaded
    std::map<QByteArray, SqliteStatement> scanStatements; // by the fields scanned
    std::map<QByteArray, SqliteStatement> textRewriteStatements; // by the fields rewritten
    PendingTexts pendingTexts;
    QByteArray writtenFields; // per field: 1 when the rewrite at hand writes it
    std::vector<QByteArrayView> scannedTexts;
    std::vector<StoredValue> scratch;

    QByteArray wanted; // per field: 1 once the field has been read, so the blocks load it
    RowBlock block;
    qint64 readAhead = firstBlockRows;
    std::optional<QStringEncoder> gbk;

    QString lastError;
    AheadCheck aheadCheck; // last: stopped before the rest goes

    bool fail(const QString &message)
    {
        lastError = message;
        return false;
    }
    // A write that failed; inside a transaction it dooms the whole transaction.
    bool refuse(const QString &message)
    {
        if (transactionDepth > 0)
            transactionFailed = true;
        return fail(message);
    }

    bool isOpen() const { return db.isOpen(); }
    bool onRecord() const { return current >= 1 && current <= count; }

    bool open(const QString &path);
    bool headerIsOurs();
    void removeEmptyJournal();
    bool loadCatalogue();
    bool checkRecordsColumns();
    WholeCheck wholeFileCheck();
    void checkAhead();
    bool checkedBeforeWriting();
    void indexNames();
    std::optional<quint32> readChangeCounter() const;
    void refreshIfChangedElsewhere();
    void reloadAfterRollback();

    bool checkField(int number);
    bool writable();
    // The statement of the slot, prepared on first use; sql() builds its text only then.
    template<typename SqlText> sqlite3_stmt *prepared(SqliteStatement &slot, const SqlText &sql, bool forWrite)
    {
        if (!slot) {
            int rc = SQLITE_OK;
            slot = db.prepare(sql(), &rc);
            if (!slot) {
                if (forWrite)
                    refuse(writeError(file, rc));
                else
                    fail(readError(file, rc));
                return nullptr;
            }
        }
        return slot.get();
    }
    bool step(sqlite3_stmt *statement);

    qsizetype gbkLength(const QString &text);
    bool toStored(int index, const QVariant &value, StoredValue &stored);

    QVariant read(int number);
    std::optional<QByteArrayView> readTextBytes(int number);
    QVariant readBlob(int index);
    bool ensureCached(int index);
    bool loadBlock(qint64 from, qint64 to, bool backward);
    void updateCache(int index, const StoredValue &value);

    bool append(const QVariantList &values);
    bool rewrite(const QVariantList &values);
    bool rewriteTexts(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts);
    bool write(int number, const QVariant &value);
    bool rename(int number, const QString &name);
    bool scanTexts(qint64 first, qint64 last, std::span<const int> numbers, const RecordTable::TextRowVisitor &visit);
    bool copyTo(const QString &path, const Condition &condition);

    bool beginTransaction();
    bool endTransaction(bool commit);
};

bool RecordTable::Impl::open(const QString &path)
{
    givenPath = path;
    file = QFileInfo(withSuffix(path)).absoluteFilePath();
    const QFileInfo info(file);
    if (!info.exists())
        return fail(QStringLiteral("找不到数据文件“%1”。").arg(shown(file)));
    if (!info.isFile())
        return fail(notOurs(file));
    // Foreign files are refused before SQLite sees them, so that nothing (not even a journal recovery or a
    // WAL side file) can touch them.
    if (!headerIsOurs())
        return false;
    const int rc = openConnection(db, file);
    if (rc != SQLITE_OK)
        return fail(QStringLiteral("无法打开数据文件“%1”：%2。").arg(shown(file), cause(rc)));
    int queryRc = SQLITE_OK;
    const qint64 version = db.queryInteger("PRAGMA user_version", &queryRc);
    if (queryRc != SQLITE_OK)
        return fail(readError(file, queryRc));
    if (version != formatVersion)
        return fail(notOurs(file));
    // Taken before the catalogue and the count are read, so that a change made meanwhile is seen later.
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &fileHandle) != SQLITE_OK)
        fileHandle = nullptr;
    changeCounter = readChangeCounter();
    dataVersion = db.queryInteger("PRAGMA data_version", &queryRc);
    if (!loadCatalogue() || !checkRecordsColumns())
        return false;
    configure(db);
    if (const int functionsRc = addRewriteFunctions(db, &pendingTexts); functionsRc != SQLITE_OK)
        return fail(readError(file, functionsRc));
    count = db.queryInteger("SELECT max(recno) FROM records", &queryRc);
    if (queryRc != SQLITE_OK)
        return fail(readError(file, queryRc));
    readOnly = db.isReadOnly();
    removeEmptyJournal();
    const auto n = std::size_t(fields.size());
    for (const FieldSpec &field : std::as_const(fields))
        types.push_back(field.type);
    writeStatements.resize(n);
    blobStatements.resize(n);
    scratch.resize(n);
    wanted = QByteArray(qsizetype(n), '\0');
    block.slotOf.assign(n, -1);
    return true;
}

bool RecordTable::Impl::headerIsOurs()
{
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

// A journal that holds nothing to roll back would otherwise stay beside the table for good. It may also be
// the journal of a write going on elsewhere, before that write's first sync, so it is removed only while
// this connection holds the write lock, which no other write then holds; a write going on is not waited for.
void RecordTable::Impl::removeEmptyJournal()
{
    const QString journal = journalOf(file);
    if (readOnly || !QFileInfo::exists(journal) || journalHoldsPages(file))
        return;
    sqlite3_busy_timeout(db.handle(), 0);
    if (db.exec("BEGIN IMMEDIATE") == SQLITE_OK) {
        if (!journalHoldsPages(file))
            QFile::remove(journal);
        db.exec("ROLLBACK");
    }
    sqlite3_busy_timeout(db.handle(), busyTimeoutMs);
}

bool RecordTable::Impl::loadCatalogue()
{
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
    // Reloaded after a rollback or a change elsewhere: only names can have changed.
    if (!fields.isEmpty()
        && !std::equal(fields.cbegin(), fields.cend(), loaded.cbegin(), loaded.cend(),
            [](const FieldSpec &a, const FieldSpec &b) { return a.type == b.type; }))
        return fail(damaged(file));
    fields = loaded;
    indexNames();
    return true;
}

bool RecordTable::Impl::checkRecordsColumns()
{
    int rc = SQLITE_OK;
    const SqliteStatement query = db.prepare("SELECT name, type, pk FROM pragma_table_info('records')", &rc);
    if (!query)
        return fail(readError(file, rc));
    QSet<QByteArray> expected;
    for (int n = 1; n <= fields.size(); ++n)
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
    if (!hasRecno || !expected.isEmpty() || columns != fields.size() + 1)
        return fail(notOurs(file));
    return true;
}

bool RecordTable::Impl::checkedBeforeWriting()
{
    if (wholeCheck == WholeCheck::Pending)
        wholeCheck = wholeFileCheck();
    if (wholeCheck == WholeCheck::Failed)
        return fail(damaged(file));
    return wholeCheck == WholeCheck::Passed; // still pending: lastError names why, and the next write tries again
}

WholeCheck RecordTable::Impl::wholeFileCheck()
{
    // Reads every page once. Opening a period reads every record anyway, and reads meet damage as errors,
    // so the check waits for the first write (or runs ahead, when asked): a table that is only read is
    // spared its cost.
    CheckOutcome outcome;
    if (aheadCheck.isStarted())
        outcome = aheadCheck.outcome();
    if (outcome.state == WholeCheck::Pending) // not run ahead, or it could not finish: checked here
        outcome = checkWholeFile(db);
    if (outcome.state == WholeCheck::Pending)
        fail(readError(file, outcome.rc));
    return outcome.state;
}

void RecordTable::Impl::checkAhead()
{
    if (!isOpen() || readOnly || wholeCheck != WholeCheck::Pending || aheadCheck.isStarted())
        return;
    try {
        aheadCheck.start(file);
    } catch (const std::system_error &) {
        // no thread to be had: the first write checks
    }
}

void RecordTable::Impl::indexNames()
{
    numberByName.rebuild(fields);
}

// Bytes 24 to 27 of the file, which every commit of any connection changes: read straight from SQLite's own
// file handle, without a lock (so that no other handle on the file is opened and closed, which would drop
// SQLite's locks). A value read while another commit goes on only makes the next check ask SQLite.
std::optional<quint32> RecordTable::Impl::readChangeCounter() const
{
    if (!fileHandle || !fileHandle->pMethods)
        return std::nullopt;
    unsigned char bytes[4] = {};
    if (fileHandle->pMethods->xRead(fileHandle, bytes, sizeof bytes, 24) != SQLITE_OK)
        return std::nullopt;
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

void RecordTable::Impl::refreshIfChangedElsewhere()
{
    // Another connection to the same file (another table object, another program) may have written,
    // appended or renamed. Every move asks, so the cheap counter comes first; SQLite's data_version, which takes the file's
    // lock, only when the counter moved (commits of this object move it too).
    const std::optional<quint32> counter = readChangeCounter();
    if (counter && counter == changeCounter)
        return;
    sqlite3_stmt *s = prepared(
        dataVersionStatement, [] { return QByteArray("PRAGMA data_version"); }, false);
    if (!s)
        return;
    const StatementReset reset(s);
    if (sqlite3_step(s) != SQLITE_ROW)
        return;
    changeCounter = counter;
    const qint64 version = sqlite3_column_int64(s, 0);
    if (version == dataVersion)
        return;
    dataVersion = version;
    reloadAfterRollback();
}

void RecordTable::Impl::reloadAfterRollback()
{
    block.clear();
    int rc = SQLITE_OK;
    const qint64 records = db.queryInteger("SELECT max(recno) FROM records", &rc);
    if (rc == SQLITE_OK)
        count = records;
    else
        fail(readError(file, rc));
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

bool RecordTable::Impl::step(sqlite3_stmt *statement)
{
    const StatementReset reset(statement);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        return refuse(writeError(file, rc));
    return true;
}

qsizetype RecordTable::Impl::gbkLength(const QString &text)
{
    // Plain ASCII and the common ideographs and full-width forms need no encoder.
    qsizetype length = 0;
    bool simple = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            ++length;
        } else if ((u >= 0x4E00 && u <= 0x9FA5) || (u >= 0xFF01 && u <= 0xFF5E)) {
            length += 2;
        } else {
            simple = false;
            break;
        }
    }
    if (simple)
        return length;
    if (!gbk)
        gbk.emplace("GBK");
    if (!gbk->isValid()) {
        length = 0;
        for (const QChar c : text)
            length += c.unicode() < 0x80 ? 1 : 2;
        return length;
    }
    const QByteArray encoded = gbk->encode(text);
    gbk->resetState();
    return encoded.size();
}

bool RecordTable::Impl::toStored(int index, const QVariant &value, StoredValue &stored)
{
    const FieldSpec &field = fields[index];
    const auto wrongValue = [&](const char *what) {
        return refuse(
            QStringLiteral("“%1”不是字段“%2”能存的%3。").arg(value.toString(), field.name, QString::fromUtf8(what)));
    };
    const bool empty = isNullVariant(value);
    const int typeId = value.typeId();
    const bool isText = typeId == QMetaType::QString;
    switch (field.type) {
    case FieldType::Integer: {
        stored.kind = StoredValue::Kind::Integer;
        stored.integer = 0;
        if (empty || (isText && value.toString().trimmed().isEmpty()))
            return true;
        bool ok = false;
        if (typeId == QMetaType::Double || typeId == QMetaType::Float || isText) {
            // Whole numbers are truncated toward zero.
            if (isText)
                stored.integer = value.toString().trimmed().toLongLong(&ok);
            if (!ok) {
                const double number = value.toDouble(&ok);
                ok = ok && std::isfinite(number) && std::abs(number) < 9.2e18;
                stored.integer = ok ? qint64(std::trunc(number)) : 0;
            }
        } else {
            stored.integer = value.toLongLong(&ok);
        }
        return ok || wrongValue("整数");
    }
    case FieldType::Single: {
        stored.kind = StoredValue::Kind::Real;
        stored.real = 0;
        if (empty || (isText && value.toString().trimmed().isEmpty()))
            return true;
        bool ok = false;
        // Through float, so that the file holds exactly the single-precision value.
        const float number = typeId == QMetaType::Float ? value.toFloat(&ok) : float(value.toDouble(&ok));
        if (!ok || std::isnan(number))
            return wrongValue("数值");
        stored.real = double(number);
        return true;
    }
    case FieldType::DateTime: {
        stored.kind = StoredValue::Kind::Text;
        stored.bytes.clear();
        if (empty)
            return true;
        QDateTime dateTime;
        if (typeId == QMetaType::QDate) {
            dateTime = value.toDate().startOfDay();
        } else if (isText) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty())
                return true;
            dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
        } else {
            dateTime = value.toDateTime();
        }
        if (!dateTime.isValid() && typeId == QMetaType::QDateTime)
            return true; // an empty date-time
        stored.bytes = formatDateTime(dateTime);
        return !stored.bytes.isEmpty() || wrongValue("日期时间");
    }
    case FieldType::Text: {
        stored.kind = StoredValue::Kind::Text;
        const QString text = empty ? QString() : value.toString();
        const qsizetype length = gbkLength(text);
        if (length > field.maxLength) {
            const QString start = text.size() > 20 ? text.left(20) + QStringLiteral("…") : text;
            return refuse(QStringLiteral("“%1”有%2个字节，超过了字段“%3”的最大长度%4个字节（一个汉字算两个字节）。")
                              .arg(start)
                              .arg(length)
                              .arg(field.name)
                              .arg(field.maxLength));
        }
        stored.bytes = text.toUtf8();
        return true;
    }
    case FieldType::Bytes:
        stored.kind = StoredValue::Kind::Blob;
        stored.bytes.clear();
        if (empty)
            return true;
        if (typeId != QMetaType::QByteArray && !value.canConvert<QByteArray>())
            return wrongValue("字节数据");
        stored.bytes = value.toByteArray();
        return true;
    }
    return false;
}

QVariant RecordTable::Impl::read(int number)
{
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
    if (type == FieldType::Bytes)
        return readBlob(index);
    const bool cached = block.covers(current) && block.slotOf[std::size_t(index)] >= 0;
    if (!cached && !ensureCached(index))
        return {};
    const Cell *cell = block.cell(current, index);
    switch (type) {
    case FieldType::Integer:
        return QVariant(qlonglong(cell ? cell->integer : 0));
    case FieldType::Single:
        return QVariant(float(cell ? cell->real : 0));
    case FieldType::Text:
        if (!cell || cell->size == 0)
            return QVariant(QString());
        return QVariant(QString::fromUtf8(block.text.data() + cell->offset, qsizetype(cell->size)));
    case FieldType::DateTime:
        return QVariant(cell ? parseDateTime(block.text.data() + cell->offset, qsizetype(cell->size)) : QDateTime());
    case FieldType::Bytes:
        break;
    }
    return {};
}

std::optional<QByteArrayView> RecordTable::Impl::readTextBytes(int number)
{
    if (number < 1 || std::size_t(number) > types.size() || types[std::size_t(number - 1)] != FieldType::Text) {
        checkField(number);
        return std::nullopt;
    }
    if (!onRecord()) {
        fail(noCurrentRecord());
        return std::nullopt;
    }
    const int index = number - 1;
    const bool cached = block.covers(current) && block.slotOf[std::size_t(index)] >= 0;
    if (!cached && !ensureCached(index))
        return std::nullopt;
    const Cell *cell = block.cell(current, index);
    if (!cell || cell->size == 0)
        return QByteArrayView();
    return QByteArrayView(block.text.data() + cell->offset, qsizetype(cell->size));
}

QVariant RecordTable::Impl::readBlob(int index)
{
    sqlite3_stmt *s = prepared(
        blobStatements[std::size_t(index)],
        [&]() -> QByteArray { return "SELECT " + column(index + 1) + " FROM records WHERE recno=?1"; }, false);
    if (!s)
        return {};
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, current);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        return QVariant(QByteArray());
    if (rc != SQLITE_ROW) {
        fail(readError(file, rc));
        return {};
    }
    const auto *data = static_cast<const char *>(sqlite3_column_blob(s, 0));
    return QVariant(data ? QByteArray(data, sqlite3_column_bytes(s, 0)) : QByteArray());
}

bool RecordTable::Impl::ensureCached(int index)
{
    wanted[index] = 1;
    bool backward = false;
    if (!block.isEmpty() && current == block.last + 1) {
        readAhead = std::min(readAhead * 2, maxBlockRows);
    } else if (!block.isEmpty() && current == block.first - 1) {
        readAhead = std::min(readAhead * 2, maxBlockRows);
        backward = true;
    } else if (block.covers(current)) {
        backward = block.backward; // a field read for the first time: reload the window with it
    } else {
        readAhead = firstBlockRows;
    }
    return backward ? loadBlock(current - readAhead + 1, current, true)
                    : loadBlock(current, current + readAhead - 1, false);
}

bool RecordTable::Impl::loadBlock(qint64 from, qint64 to, bool backward)
{
    from = std::max<qint64>(from, 1);
    to = std::min(to, count);
    block.clear();
    block.loadedFields.clear();
    block.loadedTypes.clear();
    std::fill(block.slotOf.begin(), block.slotOf.end(), -1);
    for (int i = 0; i < fields.size(); ++i) {
        if (wanted[i]) {
            block.slotOf[std::size_t(i)] = int(block.loadedFields.size());
            block.loadedFields.push_back(i);
            block.loadedTypes.push_back(types[std::size_t(i)]);
        }
    }
    const auto sql = [&]() -> QByteArray {
        QByteArray text = "SELECT recno";
        for (const int i : block.loadedFields)
            text += ',' + column(i + 1);
        return text + " FROM records WHERE recno BETWEEN ?1 AND ?2 ORDER BY recno";
    };
    sqlite3_stmt *s = prepared(blockStatements[wanted], sql, false);
    if (!s || to < from)
        return false;
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, from);
    sqlite3_bind_int64(s, 2, to);
    const std::size_t width = block.loadedFields.size();
    const auto rows = std::size_t(to - from + 1);
    block.cells.resize(rows * width);
    block.present.assign(rows, 0);
    block.text.clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const qint64 record = sqlite3_column_int64(s, 0);
        if (record < from || record > to)
            continue;
        const auto row = std::size_t(record - from);
        block.present[row] = 1;
        Cell *cells = &block.cells[row * width];
        for (std::size_t slot = 0; slot < width; ++slot) {
            const int col = int(slot) + 1;
            switch (block.loadedTypes[slot]) {
            case FieldType::Integer:
                cells[slot].integer = sqlite3_column_int64(s, col);
                break;
            case FieldType::Single:
                cells[slot].real = sqlite3_column_double(s, col);
                break;
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
                const auto size = std::size_t(sqlite3_column_bytes(s, col));
                cells[slot].offset = block.text.size();
                cells[slot].size = size;
                if (size)
                    block.text.append(text, size);
            }
            }
        }
    }
    if (rc != SQLITE_DONE)
        return fail(readError(file, rc));
    block.first = from;
    block.last = to;
    block.backward = backward;
    return true;
}

void RecordTable::Impl::updateCache(int index, const StoredValue &value)
{
    if (!block.covers(current) || block.slotOf[std::size_t(index)] < 0)
        return;
    Cell *cell = block.cell(current, index);
    if (!cell)
        return;
    switch (value.kind) {
    case StoredValue::Kind::Integer:
        cell->integer = value.integer;
        break;
    case StoredValue::Kind::Real:
        cell->real = value.real;
        break;
    case StoredValue::Kind::Text:
        cell->offset = block.text.size();
        cell->size = std::size_t(value.bytes.size());
        block.text.append(value.bytes.constData(), cell->size);
        break;
    case StoredValue::Kind::Keep:
    case StoredValue::Kind::Blob:
        break;
    }
}

bool RecordTable::Impl::append(const QVariantList &values)
{
    if (!writable())
        return false;
    const int n = int(fields.size());
    if (values.size() > n)
        return refuse(QStringLiteral("给了%1个值，数据表只有%2个字段。").arg(values.size()).arg(n));
    const QVariant missing;
    for (int i = 0; i < n; ++i) {
        if (!toStored(i, i < values.size() ? values[i] : missing, scratch[std::size_t(i)]))
            return false;
    }
    sqlite3_stmt *s = prepared(
        appendStatement,
        [&]() -> QByteArray {
            return "INSERT INTO records(" + columnList(n) + ") VALUES(" + parameterList(1, n) + ')';
        },
        true);
    if (!s)
        return false;
    for (int i = 0; i < n; ++i)
        bindValue(s, i + 1, scratch[std::size_t(i)]);
    if (!step(s))
        return false;
    count = sqlite3_last_insert_rowid(db.handle());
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
    writtenFields.fill('\0', n);
    int written = 0;
    for (int i = 0; i < n; ++i) {
        StoredValue &stored = scratch[std::size_t(i)];
        if (i < values.size() && !isNullVariant(values[i])) {
            if (!toStored(i, values[i], stored))
                return false;
            writtenFields[i] = 1;
            ++written;
        } else {
            stored.kind = StoredValue::Kind::Keep;
        }
    }
    if (written == 0)
        return true;
    // One statement per set of fields written: a rewrite of two balances binds two values, not one per field.
    const auto sql = [&]() -> QByteArray {
        QByteArray text = "UPDATE records SET ";
        int parameter = 0;
        for (int i = 0; i < n; ++i) {
            if (writtenFields[i]) {
                text += (parameter > 0 ? "," : "") + column(i + 1) + "=?";
                text += QByteArray::number(++parameter);
            }
        }
        return text + " WHERE recno=?" + QByteArray::number(parameter + 1);
    };
    sqlite3_stmt *s = prepared(rewriteStatements[writtenFields], sql, true);
    if (!s)
        return false;
    int parameter = 0;
    for (int i = 0; i < n; ++i) {
        if (writtenFields[i])
            bindValue(s, ++parameter, scratch[std::size_t(i)]);
    }
    sqlite3_bind_int64(s, parameter + 1, current);
    if (!step(s))
        return false;
    for (int i = 0; i < n; ++i) {
        if (writtenFields[i])
            updateCache(i, scratch[std::size_t(i)]);
    }
    return true;
}

bool RecordTable::Impl::rewriteTexts(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts)
{
    if (!writable())
        return false;
    QByteArray columns;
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
    if (texts.size() % width != 0)
        return refuse(QStringLiteral("给了%1个值，不是%2个字段的整数倍。").arg(texts.size()).arg(width));
    const auto rows = qint64(texts.size() / width);
    if (first < 1 || first + rows - 1 > count)
        return refuse(QStringLiteral("没有第%1笔记录。").arg(first < 1 ? first : count + 1));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QByteArray &text = texts[i];
        const FieldSpec &field = fields[numbers[i % width] - 1];
        if (text.isNull())
            continue;
        if (!text.isValidUtf8())
            return refuse(QStringLiteral("给字段“%1”的值不是有效的UTF-8文字。").arg(field.name));
        // A character never takes more bytes stored than in UTF-8: only a longer text needs measuring.
        StoredValue stored;
        if (text.size() > field.maxLength && !toStored(numbers[i % width] - 1, QString::fromUtf8(text), stored))
            return false;
    }
    const auto sql = [&]() -> QByteArray {
        QByteArray text = "UPDATE records SET ";
        for (std::size_t i = 0; i < width; ++i) {
            const QByteArray name = column(numbers[i]);
            text += (i > 0 ? "," : "") + name + "=coalesce(rewritten_text(recno-?1," + QByteArray::number(i) + "),"
                + name + ')';
        }
        return text + " WHERE recno BETWEEN ?1 AND ?2 AND rewritten_row(recno-?1)";
    };
    sqlite3_stmt *s = prepared(textRewriteStatements[columns], sql, true);
    if (!s)
        return false;
    pendingTexts = {texts, width};
    sqlite3_bind_int64(s, 1, first);
    sqlite3_bind_int64(s, 2, first + rows - 1);
    const bool done = step(s);
    pendingTexts = {};
    // The cached rows reload with the new texts.
    if (!block.isEmpty() && block.first <= first + rows - 1 && block.last >= first)
        block.clear();
    return done;
}

bool RecordTable::Impl::write(int number, const QVariant &value)
{
    if (!writable())
        return false;
    if (!checkField(number))
        return refuse(lastError);
    if (!onRecord())
        return refuse(noCurrentRecord());
    const int index = number - 1;
    StoredValue &stored = scratch[std::size_t(index)];
    if (!toStored(index, value, stored))
        return false;
    sqlite3_stmt *s = prepared(
        writeStatements[std::size_t(index)],
        [&]() -> QByteArray { return "UPDATE records SET " + column(number) + "=?1 WHERE recno=?2"; }, true);
    if (!s)
        return false;
    bindValue(s, 1, stored);
    sqlite3_bind_int64(s, 2, current);
    if (!step(s))
        return false;
    updateCache(index, stored);
    return true;
}

bool RecordTable::Impl::rename(int number, const QString &name)
{
    if (!writable())
        return false;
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
    fields[number - 1].name = name;
    indexNames();
    return true;
}

bool RecordTable::Impl::copyTo(const QString &path, const Condition &condition)
{
    if (!isOpen())
        return fail(closedTable());
    const QString target = QFileInfo(withSuffix(path)).absoluteFilePath();
    if (QFileInfo::exists(target))
        return fail(QStringLiteral("文件“%1”已经存在，不能覆盖。").arg(shown(target)));
    std::vector<qint64> chosen;
    const qint64 saved = current;
    for (qint64 record = 1; record <= count; ++record) {
        current = record;
        if (!condition || condition())
            chosen.push_back(record);
    }
    current = saved;

    int rc = SQLITE_OK;
    const int n = int(fields.size());
    const SqliteStatement source = db.prepare("SELECT " + columnList(n) + " FROM records WHERE recno=?1", &rc);
    if (!source)
        return fail(readError(file, rc));
    const auto fill = [&](const SqliteDatabase &out, QString *error) {
        const SqliteStatement insert = out.prepare(
            "INSERT INTO records(recno," + columnList(n) + ") VALUES(" + parameterList(1, n + 1) + ')', &rc);
        if (!insert) {
            *error = writeError(target, rc);
            return false;
        }
        qint64 number = 0;
        for (const qint64 record : chosen) {
            const StatementReset resetSource(source.get());
            const StatementReset resetInsert(insert.get());
            sqlite3_bind_int64(source.get(), 1, record);
            if ((rc = sqlite3_step(source.get())) != SQLITE_ROW) {
                *error = rc == SQLITE_DONE ? damaged(file) : readError(file, rc);
                return false;
            }
            sqlite3_bind_int64(insert.get(), 1, ++number);
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(insert.get(), i + 2, sqlite3_column_value(source.get(), i));
            if ((rc = sqlite3_step(insert.get())) != SQLITE_DONE) {
                *error = writeError(target, rc);
                return false;
            }
        }
        return true;
    };
    QString error;
    if (!writeNewTable(target, fields, fill, &error))
        return fail(error);
    return true;
}

bool RecordTable::Impl::scanTexts(
    qint64 first, qint64 last, std::span<const int> numbers, const RecordTable::TextRowVisitor &visit)
{
    if (!isOpen())
        return fail(closedTable());
    QByteArray columns;
    for (const int number : numbers) {
        if (!checkField(number))
            return false;
        if (types[std::size_t(number - 1)] != FieldType::Text)
            return fail(QStringLiteral("第%1个字段不是文本字段。").arg(number));
        columns += ',' + column(number);
    }
    sqlite3_stmt *s = prepared(
        scanStatements[columns],
        [&]() -> QByteArray { return "SELECT recno" + columns + " FROM records WHERE recno BETWEEN ?1 AND ?2"; },
        false);
    if (!s)
        return false;
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, first);
    sqlite3_bind_int64(s, 2, last);
    const auto width = int(numbers.size());
    scannedTexts.resize(numbers.size());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int i = 0; i < width; ++i) {
            // The connection serves one thread (no mutex), so the column's value may be read in place; that
            // halves the cost of the column calls, which a walk makes for every field of every record.
            sqlite3_value *value = sqlite3_column_value(s, i + 1);
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            scannedTexts[std::size_t(i)] = QByteArrayView(text, text ? sqlite3_value_bytes(value) : 0);
        }
        visit(sqlite3_column_int64(s, 0), std::span<const QByteArrayView>(scannedTexts));
    }
    if (rc != SQLITE_DONE)
        return fail(readError(file, rc));
    return true;
}

bool RecordTable::Impl::beginTransaction()
{
    if (!isOpen())
        return fail(closedTable());
    if (transactionDepth++ > 0)
        return true; // joins the enclosing transaction
    transactionBegun = false;
    transactionFailed = false;
    if (readOnly) {
        transactionFailed = true;
        lastError = QStringLiteral("数据文件“%1”是只读的，不能修改。").arg(shown(file));
        return true;
    }
    if (!checkedBeforeWriting()) {
        transactionFailed = true;
        return true;
    }
    const int rc = db.exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        // Counted all the same: the writes of the group must not run one by one.
        transactionFailed = true;
        lastError = writeError(file, rc);
        return true;
    }
    transactionBegun = true;
    return true;
}

bool RecordTable::Impl::endTransaction(bool commit)
{
    if (transactionDepth == 0)
        return false; // the table was closed meanwhile, which rolled the transaction back
    if (!commit)
        transactionFailed = true;
    if (--transactionDepth > 0)
        return !transactionFailed;
    if (!transactionBegun)
        return false;
    transactionBegun = false;
    if (!transactionFailed) {
        const int rc = db.exec("COMMIT");
        if (rc == SQLITE_OK)
            return true;
        lastError = writeError(file, rc);
    }
    if (!sqlite3_get_autocommit(db.handle()))
        db.exec("ROLLBACK");
    reloadAfterRollback();
    return false;
}

RecordTable::RecordTable() : d(std::make_unique<Impl>()) { }

RecordTable::~RecordTable() = default;

bool RecordTable::createTable(const QString &pathWithoutExtension, const QList<FieldSpec> &fields, QString *error)
{
    QString message;
    const QString file = QFileInfo(pathWithoutExtension + QLatin1String(".edb")).absoluteFilePath();
    const bool created = validFieldList(fields, &message) && writeNewTable(file, fields, {}, &message);
    if (!created && error)
        *error = message;
    return created;
}

bool RecordTable::openTable(const QString &path)
{
    auto opened = std::make_unique<Impl>();
    if (opened->open(path)) {
        d = std::move(opened);
        return true;
    }
    // A failed open leaves no table open, so later calls cannot reach the previous file by mistake.
    d = std::make_unique<Impl>();
    d->lastError = opened->lastError;
    return false;
}

void RecordTable::checkAheadOfWrites()
{
    d->checkAhead();
}

void RecordTable::closeTable()
{
    const QString error = d->lastError;
    d = std::make_unique<Impl>();
    d->lastError = error;
}

bool RecordTable::isOpen() const
{
    return d->isOpen();
}

QString RecordTable::tableName() const
{
    return d->givenPath;
}

QString RecordTable::filePath() const
{
    return d->file;
}

const QList<FieldSpec> &RecordTable::fields() const
{
    return d->fields;
}

int RecordTable::fieldCount() const
{
    return int(d->fields.size());
}

int RecordTable::fieldNumber(const QString &name) const
{
    return d->numberByName.find(name);
}

bool RecordTable::renameField(int number, const QString &newName)
{
    return d->rename(number, newName);
}

qint64 RecordTable::recordCount() const
{
    return d->count;
}

bool RecordTable::appendRecord(const QVariantList &values)
{
    return d->append(values);
}

bool RecordTable::rewriteRecord(const QVariantList &values)
{
    return d->rewrite(values);
}

bool RecordTable::rewriteTextFields(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts)
{
    return d->rewriteTexts(first, numbers, texts);
}

QVariant RecordTable::readField(int number) const
{
    return d->read(number);
}

std::optional<QByteArrayView> RecordTable::readTextBytes(int number) const
{
    return d->readTextBytes(number);
}

bool RecordTable::scanTextFields(
    qint64 first, qint64 last, std::span<const int> numbers, const TextRowVisitor &visit) const
{
    return d->scanTexts(first, last, numbers, visit);
}

QVariant RecordTable::readField(const QString &name) const
{
    const int number = fieldNumber(name);
    if (number == 0 && d->isOpen()) {
        d->fail(QStringLiteral("没有名为“%1”的字段。").arg(name));
        return {};
    }
    return d->read(number);
}

bool RecordTable::writeField(int number, const QVariant &value)
{
    return d->write(number, value);
}

bool RecordTable::writeField(const QString &name, const QVariant &value)
{
    const int number = fieldNumber(name);
    if (number == 0 && d->isOpen())
        return d->refuse(QStringLiteral("没有名为“%1”的字段。").arg(name));
    return d->write(number, value);
}

void RecordTable::gotoFirst()
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = 1;
}

void RecordTable::gotoLast()
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = d->count;
}

void RecordTable::skipRecords(qint64 n)
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = std::clamp<qint64>(d->current + n, 0, d->count + 1);
}

void RecordTable::gotoRecord(qint64 number)
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = number >= 1 && number <= d->count ? number : d->count + 1;
}

qint64 RecordTable::recordNumber() const
{
    return d->onRecord() ? d->current : 0;
}

bool RecordTable::isPastEnd() const
{
    return !d->isOpen() || d->count == 0 || d->current > d->count;
}

double RecordTable::sumOverRecords(const Expression &expression)
{
    if (!d->isOpen() || !expression)
        return 0;
    d->refreshIfChangedElsewhere();
    const qint64 saved = d->current;
    double sum = 0;
    for (qint64 record = 1; record <= d->count; ++record) {
        d->current = record;
        sum += expression();
    }
    d->current = saved;
    return sum;
}

bool RecordTable::copyRecordsTo(const QString &path, const Condition &condition)
{
    return d->copyTo(path, condition);
}

bool RecordTable::findRecord(const Condition &condition)
{
    if (!d->isOpen())
        return d->fail(closedTable());
    d->refreshIfChangedElsewhere();
    for (qint64 record = std::max<qint64>(d->current, 1); record <= d->count; ++record) {
        d->current = record;
        if (condition && condition())
            return true;
    }
    d->current = d->count + 1;
    return false;
}

QString RecordTable::lastError() const
{
    return d->lastError;
}

bool RecordTable::inTransaction() const
{
    return d->transactionDepth > 0;
}

RecordTable::Transaction::Transaction(RecordTable &table) : m_table(&table)
{
    m_active = table.d->beginTransaction();
}

RecordTable::Transaction::~Transaction()
{
    if (m_active)
        m_table->d->endTransaction(false);
}

bool RecordTable::Transaction::isActive() const
{
    return m_active && m_table->d->transactionBegun && !m_table->d->transactionFailed;
}

bool RecordTable::Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_table->d->endTransaction(true);
}

} // namespace tolvane

/*
 * Serves field reads from a window of consecutive records, filled by one SQLite query at a time.
 * load picks the range from where the read falls against the previous window, and loadBlock
 * fetches it with the fields read so far. value turns a loaded cell into a QVariant, while update
 * patches a cell in place so that the window need not be fetched again.
 */
#include "platform/RowCache.h"

#include "platform/FieldCodec.h"
#include "platform/RecordFileErrors.h"
#include "platform/RecordFileFormat.h"

#include <sqlite3.h>

#include <algorithm>

namespace tolvane::recordfile {

namespace {

// Reading in order from record 1 of a long table gives the windows 1..16, 17..48 and 49..112,
// until the size stays at 256.
constexpr qint64 firstBlockRows = 16;
constexpr qint64 maxBlockRows = 256;

} // namespace

void RowCache::reset(std::span<const FieldType> types)
{
    m_types.assign(types.begin(), types.end());
    m_wanted = QByteArray(qsizetype(types.size()), '\0');
    m_block = RowBlock {};
    m_block.slotOf.assign(types.size(), -1);
    m_readAhead = firstBlockRows;
    // The statements are keyed by the wanted flags alone, so those prepared for other fields must
    // go.
    m_statements.clear();
}

bool RowCache::load(
    const SqliteDatabase &db, const QString &file, qint64 record, qint64 count, int index, QString *error)
{
    m_wanted[index] = 1;
    bool backward = false;
    // A cleared window has first 1 and last 0: without the isEmpty test, record 1 would pass for a
    // read in order.
    if (!m_block.isEmpty() && record == m_block.last + 1) {
        m_readAhead = std::min(m_readAhead * 2, maxBlockRows);
    } else if (!m_block.isEmpty() && record == m_block.first - 1) {
        m_readAhead = std::min(m_readAhead * 2, maxBlockRows);
        backward = true;
    } else if (m_block.covers(record)) {
        backward = m_block.backward; // a field read for the first time: reload the window with it
    } else {
        m_readAhead = firstBlockRows;
    }
    // Going backward the record is the window's last: record 100 with 32 rows gives 69..100,
    // forward 100..131. A reload for a new field also starts at the record, not at the old
    // window's edge.
    const qint64 from = backward ? record - m_readAhead + 1 : record;
    const qint64 to = backward ? record : record + m_readAhead - 1;
    return loadBlock(db, file, std::max<qint64>(from, 1), std::min(to, count), backward, error);
}

bool RowCache::loadBlock(
    const SqliteDatabase &db, const QString &file, qint64 from, qint64 to, bool backward, QString *error)
{
    RowBlock &block = m_block;
    // The bounds are set again only after the last row, so a failed load leaves the window empty.
    block.clear();
    block.loadedFields.clear();
    block.loadedTypes.clear();
    std::fill(block.slotOf.begin(), block.slotOf.end(), -1);
    for (int i = 0; i < int(m_types.size()); ++i) {
        if (m_wanted[i]) {
            // With fields 2 and 5 wanted, they get slots 0 and 1, read from result columns 1 and 2
            // after recno.
            block.slotOf[std::size_t(i)] = int(block.loadedFields.size());
            block.loadedFields.push_back(i);
            block.loadedTypes.push_back(m_types[std::size_t(i)]);
        }
    }
    const auto sql = [&]() -> QByteArray {
        QByteArray text = "SELECT recno";
        for (const int i : block.loadedFields)
            text += ',' + column(i + 1);
        return text + " FROM " + m_schema + ".records WHERE recno BETWEEN ?1 AND ?2 ORDER BY recno";
    };
    int rc = SQLITE_OK;
    sqlite3_stmt *s = db.prepareOnce(m_statements[m_wanted], sql, &rc);
    if (!s) {
        *error = readError(file, rc);
        return false;
    }
    if (to < from)
        return false;
    const StatementReset reset(s);
    sqlite3_bind_int64(s, 1, from);
    sqlite3_bind_int64(s, 2, to);
    const std::size_t width = block.loadedFields.size();
    const auto rows = std::size_t(to - from + 1);
    block.cells.resize(rows * width);
    // resize keeps old cell values, so only these flags tell which rows were read; a gap in recno
    // stays 0.
    block.present.assign(rows, 0);
    block.text.clear();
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
            case FieldType::Decimal:
                cells[slot].real = sqlite3_column_double(s, col);
                break;
            default: {
                // The text is asked for before its size, so that the size counts UTF-8 bytes. NULL
                // gives a null pointer and size 0.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, col));
                const auto size = std::size_t(sqlite3_column_bytes(s, col));
                // An offset stays good when the growing buffer moves; a pointer would not.
                cells[slot].offset = block.text.size();
                cells[slot].size = size;
                if (size)
                    block.text.append(text, size);
            }
            }
        }
    }
    if (rc != SQLITE_DONE) {
        *error = readError(file, rc);
        return false;
    }
    block.first = from;
    block.last = to;
    block.backward = backward;
    return true;
}

// A record without a row reads as 0, an empty string or a null QDateTime; a Bytes field gives an
// invalid QVariant.
QVariant RowCache::value(qint64 record, int index, FieldType type) const
{
    const Cell *cell = m_block.cell(record, index);
    switch (type) {
    case FieldType::Integer:
        return QVariant(qlonglong(cell ? cell->integer : 0));
    case FieldType::Single:
        return QVariant(float(cell ? cell->real : 0));
    case FieldType::Decimal:
        return QVariant(cell ? cell->real : 0.0);
    case FieldType::Text:
        if (!cell || cell->size == 0)
            return QVariant(QString());
        return QVariant(QString::fromUtf8(m_block.text.data() + cell->offset, qsizetype(cell->size)));
    case FieldType::DateTime:
        return QVariant(cell ? parseDateTime(m_block.text.data() + cell->offset, qsizetype(cell->size)) : QDateTime());
    case FieldType::Bytes:
        break;
    }
    return {};
}

void RowCache::update(qint64 record, int index, const StoredValue &value)
{
    if (!m_block.covers(record) || m_block.slotOf[std::size_t(index)] < 0)
        return;
    Cell *cell = m_block.cell(record, index);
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
        // New text goes to the buffer's end, and the old bytes stay there until the next load. The
        // append can move the buffer, so a view from text() must not be kept across it.
        cell->offset = m_block.text.size();
        cell->size = std::size_t(value.bytes.size());
        m_block.text.append(value.bytes.constData(), cell->size);
        break;
    case StoredValue::Kind::Keep:
    case StoredValue::Kind::Blob:
        break;
    }
}

} // namespace tolvane::recordfile

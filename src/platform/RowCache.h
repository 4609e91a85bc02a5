#pragma once

#include "platform/RecordTable.h"
#include "platform/SqliteDatabase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tolvane::recordfile {

struct StoredValue;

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

// Reading runs through a window of rows around the current record: small after a jump, growing while the
// reads go on in order. A window holds the fields read so far; a field read for the first time reloads it.
class RowCache
{
public:
    // For a table of fields of these types, with nothing cached.
    void reset(std::span<const FieldType> types);
    void clear() { m_block.clear(); }
    // The name of the table's file on the connection the rows are read from ("main", or the name it is
    // attached under); the statements of another connection go.
    void useSchema(const QByteArray &schema)
    {
        m_schema = schema;
        m_statements.clear();
        m_block.clear();
    }
    // Forgets the window when it holds any of the records first..last.
    void clearOverlapping(qint64 first, qint64 last)
    {
        if (!m_block.isEmpty() && m_block.first <= last && m_block.last >= first)
            m_block.clear();
    }

    // Makes sure that the window holds the field (0-based) of the record, one of 1..count; false, with the
    // reason in *error, when the rows could not be read.
    bool ensure(const SqliteDatabase &db, const QString &file, qint64 record, qint64 count, int index, QString *error)
    {
        if (m_block.covers(record) && m_block.slotOf[std::size_t(index)] >= 0)
            return true;
        return load(db, file, record, count, index, error);
    }
    // After ensure: the cell, null for a record that is not in the file.
    const Cell *cell(qint64 record, int index) const { return m_block.cell(record, index); }
    QByteArrayView text(const Cell &cell) const
    {
        return QByteArrayView(m_block.text.data() + cell.offset, qsizetype(cell.size));
    }
    // After ensure: the value of a field that is not a Bytes field.
    QVariant value(qint64 record, int index, FieldType type) const;

    // A value written to the field of the record, when the window holds it.
    void update(qint64 record, int index, const StoredValue &value);

private:
    bool load(const SqliteDatabase &db, const QString &file, qint64 record, qint64 count, int index, QString *error);
    bool loadBlock(
        const SqliteDatabase &db, const QString &file, qint64 from, qint64 to, bool backward, QString *error);

    std::vector<FieldType> m_types;
    QByteArray m_wanted; // per field: 1 once the field has been read, so the windows load it
    RowBlock m_block;
    qint64 m_readAhead = 0;
    std::map<QByteArray, SqliteStatement> m_statements; // by the fields loaded
    QByteArray m_schema = "main";
};

} // namespace tolvane::recordfile

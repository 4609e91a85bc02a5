#pragma once

#include "platform/RecordTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <optional>

struct sqlite3_stmt;

namespace tolvane::recordfile {

// A value in the form it is bound to a statement. Keep binds NULL, which a rewrite reads as "keep".
struct StoredValue
{
    enum class Kind { Keep, Integer, Real, Text, Blob };
    Kind kind = Kind::Keep;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

int bindValue(sqlite3_stmt *statement, int index, const StoredValue &value);

// A QVariant() or a null pointer; isNull() itself is costly for the common value types.
bool isNullVariant(const QVariant &value);

// The stored form of a date-time field; empty for a year outside 1..9999.
QByteArray formatDateTime(const QDateTime &value);
// An invalid QDateTime for an empty text.
QDateTime parseDateTime(const char *p, qsizetype size);
// Only the date of a stored date-time, without the time zone look-up that a QDateTime costs.
QDate parseStoredDate(const char *p, qsizetype size);

// Turns the values given for fields into their stored form, with the checks of each type.
class FieldCodec
{
public:
    // False, with the reason for the user in *error, when the value does not fit the field.
    bool toStored(const FieldSpec &field, const QVariant &value, StoredValue &stored, QString *error);
    // The length of the text in GBK bytes, by which text fields are measured.
    qsizetype gbkLength(const QString &text);

private:
    std::optional<QStringEncoder> m_gbk;
};

} // namespace tolvane::recordfile

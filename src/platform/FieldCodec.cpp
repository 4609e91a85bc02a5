/*
 * Converts between QVariant values and the forms kept in SQLite. toStored picks a storage kind by
 * the field's type, checks and normalises the value, and bindValue then hands the result to a
 * statement. A successful toStored does not yield Keep: an empty value becomes 0, an empty text or
 * an empty blob, so NULL stays free for its meaning of "keep". Dates are stored as local time in a
 * fixed 23-character text, which the parsers read by position before they fall back to Qt's ISO
 * parser.
 */
#include "platform/FieldCodec.h"

#include <sqlite3.h>

#include <cmath>

namespace tolvane::recordfile {

namespace {

// Fills from the right with leading zeros: 7 with a count of 2 gives "07". Digits beyond the count
// are dropped, so the caller must keep the value within range.
void putDigits(char *at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
}

} // namespace

// Local wall time with milliseconds, "2021-03-01T00:00:00.000": a fixed form, written and parsed by hand
// because the general formatter and parser dominated the cost of a date field.
QByteArray formatDateTime(const QDateTime &value)
{
    // The text carries no zone, so a value in UTC or another zone is first turned into local time.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    // Four digits hold no more than 9999. An invalid date has year 0 in Qt and leaves here too, so
    // an empty result also stands for an invalid value.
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
    // A null QString of these types counts as not null here; toStored deals with empty text on its
    // own. A QVariant() has none of the listed types and reaches the default.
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

namespace {

// Gives -1 at the first character that is no digit. As a month, day or time part this makes the
// QDate or QTime invalid, and the caller falls back to the slower parser.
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

} // namespace

QDateTime parseDateTime(const char *p, qsizetype size)
{
    if (size == 0)
        return {};
    // The size is tested first, so the fixed positions can be read without running past the end.
    if (size == 23 && p[4] == '-' && p[7] == '-' && p[10] == 'T' && p[13] == ':' && p[16] == ':' && p[19] == '.') {
        const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        const QTime time(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), digits(p + 20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    // Takes the other ISO forms, such as a text without milliseconds.
    return QDateTime::fromString(QString::fromUtf8(p, size), Qt::ISODateWithMs);
}

QDate parseStoredDate(const char *p, qsizetype size)
{
    // The time part is not looked at beyond the 'T', so the date is found even where the time
    // would not parse.
    if (size == 23 && p[4] == '-' && p[7] == '-' && p[10] == 'T') {
        const QDate date(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        if (date.isValid())
            return date;
    }
    return parseDateTime(p, size).date();
}

// Text and blobs are bound with SQLITE_STATIC: SQLite keeps the pointer and makes no copy, so the
// value must stay alive and unchanged until the statement has run and is reset or bound anew.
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
        // SQLite binds a null pointer as NULL, which would mean "keep"; the literal makes sure
        // that an empty text is stored as one.
        return sqlite3_bind_text64(statement, index, value.bytes.isEmpty() ? "" : value.bytes.constData(),
            sqlite3_uint64(value.bytes.size()), SQLITE_STATIC, SQLITE_UTF8);
    case StoredValue::Kind::Blob:
        // A blob of length zero, again so that empty does not turn into NULL.
        if (value.bytes.isEmpty())
            return sqlite3_bind_zeroblob(statement, index, 0);
        return sqlite3_bind_blob64(
            statement, index, value.bytes.constData(), sqlite3_uint64(value.bytes.size()), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

qsizetype FieldCodec::gbkLength(const QString &text)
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
            // One character outside these ranges discards the count so far, and the whole text
            // goes to the encoder.
            simple = false;
            break;
        }
    }
    if (simple)
        return length;
    // Made at the first text that needs it and then kept, so even measuring a length can change
    // the codec's state.
    if (!m_gbk)
        m_gbk.emplace("GBK");
    // Without a GBK converter, each UTF-16 unit beyond ASCII counts as two bytes; a character made
    // of a surrogate pair then counts as four.
    if (!m_gbk->isValid()) {
        length = 0;
        for (const QChar c : text)
            length += c.unicode() < 0x80 ? 1 : 2;
        return length;
    }
    const QByteArray encoded = m_gbk->encode(text);
    // Drops what the encoder may have kept, such as half a surrogate pair, so that it does not run
    // into the next text.
    m_gbk->resetState();
    return encoded.size();
}

// error is written without a check when a value is refused, so it must point to a string. stored
// may be reused from field to field: each type sets the kind and the one member that bindValue
// reads for it.
bool FieldCodec::toStored(const FieldSpec &field, const QVariant &value, StoredValue &stored, QString *error)
{
    const auto refuse = [&](const QString &message) {
        *error = message;
        return false;
    };
    // Its result is false in every case, so "ok || wrongValue(...)" gives true on success and
    // otherwise sets the message and gives false.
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
            // Text that is a plain integer has been read exactly by now; 9007199254740993 would
            // lose its last digit in a double. Other text, such as "-3.7", takes this way and
            // gives -3.
            if (!ok) {
                const double number = value.toDouble(&ok);
                // The bound lies just under 2^63, about 9.22e18, so the cast to qint64 cannot
                // overflow.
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
        // SQLite turns a NaN into NULL, which would read as "keep".
        if (!ok || std::isnan(number))
            return wrongValue("数值");
        stored.real = double(number);
        return true;
    }
    case FieldType::Decimal: {
        stored.kind = StoredValue::Kind::Real;
        stored.real = 0;
        if (empty || (isText && value.toString().trimmed().isEmpty()))
            return true;
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Whole cents: the double nearest to them reads back as the same cents.
        if (!ok || !std::isfinite(number) || std::abs(number) >= 9e13)
            return wrongValue("金额");
        // 12.346 becomes 1234.6, rounds to 1235 and is stored as 12.35; halves round away from
        // zero. The limit of 9e13 keeps the cents within 9e15, below 2^53, where a double still
        // holds every whole number exactly.
        stored.real = double(std::llround(number * 100.0)) / 100.0;
        return true;
    }
    case FieldType::DateTime: {
        stored.kind = StoredValue::Kind::Text;
        stored.bytes.clear();
        if (empty)
            return true;
        QDateTime dateTime;
        if (typeId == QMetaType::QDate) {
            // The first moment of that day, which is not midnight where a clock change skips it.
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
        // A text that did not parse is still invalid here, formats to nothing and is refused.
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
        // The limit is counted in GBK, but the file holds UTF-8: "中文" counts as 4 bytes and takes
        // 6.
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

} // namespace tolvane::recordfile

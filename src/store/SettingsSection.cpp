/*
 * Reads and writes typed values in one section of an ini file. Each reader fetches the text from
 * IniFile anew and converts it, giving nothing when there is no text or, for amounts, numbers,
 * dates and ranges, when it does not convert. Setters turn the value into text and pass it to
 * setText, except setLists, which writes two keys in one call. They return false on failure.
 */
#include "store/SettingsSection.h"

#include "platform/IniFile.h"
#include "store/ValueForms.h"

#include <utility>

namespace tolvane {

namespace {

// Returns false so that a setter can report and leave in one statement; error may be null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool holdsLineBreak(const QString &value)
{
    for (const QChar c : value) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace

SettingsSection::SettingsSection(QString path, QString section) : m_path(std::move(path)), m_section(std::move(section))
{
}

QString SettingsSection::readProblem() const
{
    return IniFile::readProblem(m_path);
}

std::optional<QString> SettingsSection::text(const QString &key) const
{
    return IniFile::value(m_path, m_section, key);
}

bool SettingsSection::setText(const QString &key, const QString &value, QString *error) const
{
    // An ini value ends with its line, so whatever follows a break would be read as a line of its
    // own.
    if (holdsLineBreak(value))
        return fail(error, QStringLiteral("设置“%1”的值不能含有换行。").arg(key));
    return IniFile::writeValue(m_path, m_section, key, value, error);
}

std::optional<Money> SettingsSection::money(const QString &key) const
{
    const std::optional<QString> value = text(key);
    // A text such as "12abc" gives nothing and not 12 or 0, so a caller can tell it from a stored
    // "0.00".
    return value ? Money::tryParse(*value) : std::nullopt;
}

bool SettingsSection::setMoney(const QString &key, Money value, QString *error) const
{
    return setText(key, value.toAmountText(), error);
}

std::optional<int> SettingsSection::integer(const QString &key) const
{
    const std::optional<QString> value = text(key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    // The whole text must be a number within the range of int: " 12 " gives 12, "12x" gives
    // nothing.
    const int number = value->trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool SettingsSection::setInteger(const QString &key, int value, QString *error) const
{
    return setText(key, QString::number(value), error);
}

std::optional<QDate> SettingsSection::date(const QString &key) const
{
    const std::optional<QString> value = text(key);
    return value ? parseDateText(*value) : std::nullopt;
}

bool SettingsSection::setDate(const QString &key, const QDate &value, QString *error) const
{
    const QString dateText = toDateText(value);
    // An empty text is taken as an invalid date; stopping here keeps the key's earlier value from
    // being overwritten with "".
    if (dateText.isEmpty())
        return fail(error, QStringLiteral("设置“%1”的日期无效。").arg(key));
    return setText(key, dateText, error);
}

std::optional<DateRange> SettingsSection::range(const QString &key) const
{
    const std::optional<QString> value = text(key);
    return value ? parseClosedPeriodName(*value) : std::nullopt;
}

bool SettingsSection::setRange(const QString &key, const DateRange &value, QString *error) const
{
    // The range is stored as a closed period's name, the form that range() parses.
    const QString name = closedPeriodName(value.first, value.second);
    if (name.isEmpty())
        return fail(error, QStringLiteral("设置“%1”的日期无效。").arg(key));
    return setText(key, name, error);
}

std::optional<QStringList> SettingsSection::list(const QString &key) const
{
    const std::optional<QString> value = text(key);
    return value ? std::optional<QStringList>(splitCommaList(*value)) : std::nullopt;
}

namespace {

std::optional<QString> listItemProblem(const QStringList &items)
{
    for (const QString &item : items) {
        // A comma within an item would split it on reading: "a,b" would come back as "a" and "b".
        if (!isValidListItem(item))
            return QStringLiteral("“%1”不能含有“,”或换行。").arg(item);
    }
    return std::nullopt;
}

} // namespace

bool SettingsSection::setList(const QString &key, const QStringList &items, QString *error) const
{
    if (const std::optional<QString> problem = listItemProblem(items))
        return fail(error, *problem);
    return setText(key, joinCommaList(items), error);
}

bool SettingsSection::setLists(const QString &keyA, const QStringList &itemsA, const QString &keyB,
    const QStringList &itemsB, QString *error) const
{
    // Both lists are checked before anything is written, so a bad item in itemsB leaves the value
    // of keyA as it was too.
    if (const std::optional<QString> problem = listItemProblem(itemsA + itemsB))
        return fail(error, *problem);
    return IniFile::writeValues(
        m_path, m_section, {{keyA, joinCommaList(itemsA)}, {keyB, joinCommaList(itemsB)}}, error);
}

} // namespace tolvane

/*
 * Keeps settings as sections of key=value lines in one encrypted text file, with no state held
 * between calls. The public procedures clear the caller's error, read the whole file into a list
 * of lines and look up a section by its header, then its keys between that header and the next
 * one. A change is made in the list and the entire list is written back. Reading and listing need
 * the file to exist, while updates start from an empty list when it does not.
 */
#include "store/UserStore.h"

#include "platform/EncryptedTextFile.h"

#include <QFileInfo>

namespace tolvane {

namespace {

const QString lineEnd = QStringLiteral("\r\n");

void report(StoreError *error, StoreError value)
{
    if (error)
        *error = value;
}

// Statuses without a case of their own count as Unreadable, so a caller sees one error for every
// way a present file fails to open.
StoreError storeErrorOf(EncryptedTextFile::Status status)
{
    switch (status) {
    case EncryptedTextFile::Status::Ok:
        return StoreError::None;
    case EncryptedTextFile::Status::Missing:
        return StoreError::Missing;
    case EncryptedTextFile::Status::WriteFailed:
        return StoreError::WriteFailed;
    default:
        return StoreError::Unreadable;
    }
}

QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // A closing line end leaves an empty last piece, "a\r\nb\r\n" giving "a", "b" and "", which is
    // dropped so that joinLines does not add a blank line at each rewrite.
    QStringList lines = text.split(lineEnd);
    if (text.endsWith(lineEnd))
        lines.removeLast();
    return lines;
}

QString joinLines(const QStringList &lines)
{
    return lines.isEmpty() ? QString() : lines.join(lineEnd) + lineEnd;
}

// Reads the store's lines; a missing store gives no lines when `missingIsEmpty` (an update open creates it).
bool readLines(const QString &path, const QString &password, bool missingIsEmpty, QStringList &lines, StoreError *error)
{
    const EncryptedTextFile::ReadResult read = EncryptedTextFile::read(path, password);
    if (read.status == EncryptedTextFile::Status::Missing && missingIsEmpty) {
        lines.clear();
        return true;
    }
    if (read.status != EncryptedTextFile::Status::Ok) {
        report(error, storeErrorOf(read.status));
        return false;
    }
    lines = splitLines(read.text);
    return true;
}

bool writeLines(const QString &path, const QString &password, const QStringList &lines, StoreError *error)
{
    const EncryptedTextFile::Status status = EncryptedTextFile::write(path, password, joinLines(lines));
    report(error, storeErrorOf(status));
    return status == EncryptedTextFile::Status::Ok;
}

// Blanks around the brackets are allowed, so an indented header still ends the section before it.
bool isHeader(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// The first line that is exactly the section's header, letters compared without regard to case; -1 if none.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(header, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The line after the section's last line: the next header or the end of the file.
qsizetype sectionEnd(const QStringList &lines, qsizetype headerLine)
{
    qsizetype i = headerLine + 1;
    while (i < lines.size() && !isHeader(lines[i]))
        ++i;
    return i;
}

qsizetype findKey(const QStringList &lines, qsizetype headerLine, qsizetype end, const QString &key)
{
    for (qsizetype i = headerLine + 1; i < end; ++i) {
        // The first "=" parts key from value, so a value may hold "=" itself. Blanks around the
        // stored key are ignored, but its letters must match in case, unlike those of a section
        // name.
        const qsizetype equals = lines[i].indexOf(QLatin1Char('='));
        if (equals >= 0 && lines[i].left(equals).trimmed() == key)
            return i;
    }
    return -1;
}

} // namespace

QString readStoreValue(const QString &path, const QString &password, const QString &section, const QString &key,
    const QString &defaultValue, StoreError *error)
{
    // Cleared first, so a missing section or key gives the default with None; the error tells only
    // of the file.
    report(error, StoreError::None);
    QStringList lines;
    if (!readLines(path, password, false, lines, error))
        return defaultValue;
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return defaultValue;
    const qsizetype line = findKey(lines, header, sectionEnd(lines, header), key);
    if (line < 0)
        return defaultValue;
    const QString value = lines[line].mid(lines[line].indexOf(QLatin1Char('=')) + 1);
    // Blanks are trimmed for the test alone; a value with other text comes back with its blanks.
    return value.trimmed().isEmpty() ? defaultValue : value;
}

bool writeStoreValue(const QString &path, const QString &password, const QString &section, const QString &key,
    const QString &value, StoreError *error)
{
    report(error, StoreError::None);
    if (path.trimmed().isEmpty() || section.trimmed().isEmpty() || key.trimmed().isEmpty()
        || value.trimmed().isEmpty()) {
        report(error, StoreError::Refused);
        return false;
    }
    QStringList lines;
    // An unreadable store ends the call here, before anything is written over it.
    if (!readLines(path, password, true, lines, error))
        return false;

    const QString keyLine = key + QLatin1Char('=') + value;
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << keyLine;
    } else {
        // The end serves as the limit of the search and as the place for a new key: with "[a]",
        // "x=1", "[b]" it is 2, so the key goes in just before "[b]".
        const qsizetype end = sectionEnd(lines, header);
        const qsizetype line = findKey(lines, header, end, key);
        if (line >= 0)
            lines[line] = lines[line].left(lines[line].indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        else
            lines.insert(end, keyLine);
    }
    return writeLines(path, password, lines, error);
}

bool deleteStoreSection(const QString &path, const QString &password, const QString &section, StoreError *error)
{
    report(error, StoreError::None);
    if (path.trimmed().isEmpty()) {
        report(error, StoreError::Refused);
        return false;
    }
    QStringList lines;
    // Taken here because readLines gives the same empty list for a missing store and an empty one.
    const bool existed = QFileInfo::exists(path);
    if (!readLines(path, password, true, lines, error))
        return false;
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        // Opening for update creates a missing store.
        if (!existed)
            writeLines(path, password, lines, nullptr);
        report(error, StoreError::SectionNotFound);
        return false;
    }
    lines.remove(header, sectionEnd(lines, header) - header);
    return writeLines(path, password, lines, error);
}

bool listStoreSections(const QString &path, const QString &password, QStringList &sections, StoreError *error)
{
    report(error, StoreError::None);
    sections.clear();
    QStringList lines;
    if (!readLines(path, password, false, lines, error))
        return false;
    for (const QString &line : std::as_const(lines)) {
        if (isHeader(line))
            sections << QString(line).remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
    }
    return true;
}

} // namespace tolvane

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace tolvane::fuzz {

// What every target needs once per process: the platform context and a core application.
void startProcess();

// A folder of the process's own in the temporary folder, removed at its end: every file a target writes
// goes there.
QTemporaryDir &workFolder();

// Writes bytes to name in the work folder and gives its path.
QString writeInput(const QString &name, const QByteArray &bytes);

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The two parts of an input that holds two files: a 4-byte little-endian length, the first, the second.
struct TwoParts
{
    QByteArray first;
    QByteArray second;
};
TwoParts splitTwo(const QByteArray &input);
QByteArray joinTwo(const QByteArray &first, const QByteArray &second);

// Reads the bytes as the import reads a workbook file of that name and traps on a result that breaks the
// reader's promise: a refusal holds no rows, a sheet read has rows of one width.
void readWorkbook(const QString &name, const uint8_t *data, size_t size);

} // namespace tolvane::fuzz

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

typedef struct zip zip_t;

namespace tolvane {

// Ordinary ZIP archives: every name is stored as UTF-8 with the language flag, so that any unzip shows it.

struct ZipSource
{
    QString name; // the name in the archive
    QString file; // the file whose bytes it holds
};

// Creates the archive at path (which must not exist yet) holding the files given, deflated. On failure
// nothing is left at path and error names the cause.
bool writeZipArchive(const QString &path, const QList<ZipSource> &sources, QString *error = nullptr);

// One entry as the archive's directory describes it. Sizes are the directory's claims: extract() holds an
// entry to them.
struct ZipEntry
{
    QString name;
    qint64 size = 0;
    qint64 compressedSize = 0;
    bool plainFile = false; // neither a folder, a link, a device nor an encrypted entry
};

// An archive opened for reading.
class ZipReader
{
public:
    explicit ZipReader(const QString &path);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    QString error() const { return m_error; }
    const QList<ZipEntry> &entries() const { return m_entries; }
    const ZipEntry *find(const QString &name) const;

    // Writes entry index to a new file at target (synced), at most its declared size; false with error()
    // when the bytes are damaged, longer than declared, or cannot be written (target is then removed).
    bool extract(int index, const QString &target);
    // The bytes of the entry, refused when it declares more than limit bytes.
    std::optional<QByteArray> read(const QString &name, qint64 limit);

private:
    zip_t *m_zip = nullptr;
    QString m_path;
    QString m_error;
    QList<ZipEntry> m_entries;
};

} // namespace tolvane

/*
 * Packs files into a new ZIP archive and reads archives back, both through libzip.
 * writeZipArchive() only queues its sources, lets zip_close() do the packing and then syncs the
 * result. ZipReader copies the archive's directory into m_entries on construction; extract() and
 * read() later open an entry by its position in that list, so the list has to keep libzip's order.
 * Failures become a text of file or entry name, colon and cause, except in read(), which just
 * returns nothing.
 */
#include "platform/ZipArchive.h"

#include "platform/DurableFiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace tolvane {

namespace {

// In the cashier's words where libzip's own text would be English: the file system's cause of a failed
// read or write, and the common ways an archive is damaged.
QString zipCause(zip_error_t *error)
{
    // A system error carries an errno, which says more than libzip's own code. With errno 0 there
    // is no such cause, and the libzip code is used instead.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return fileErrorCause(zip_error_code_system(error));
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("不是ZIP压缩文件");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("压缩文件已损坏");
    case ZIP_ER_EOF:
        return QStringLiteral("压缩文件不完整");
    case ZIP_ER_MEMORY:
        return QStringLiteral("内存不足");
    default:
        return QString::fromLocal8Bit(zip_error_strerror(error));
    }
}

QString archiveCause(zip_t *zip)
{
    // The error belongs to the archive handle, so callers take this text before zip_discard()
    // frees it.
    return zipCause(zip_get_error(zip));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool writeZipArchive(const QString &path, const QList<ZipSource> &sources, QString *error)
{
    int code = 0;
    // ZIP_EXCL makes an existing file fail here, ahead of the branches below that remove path.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip) {
        zip_error_t e;
        // For system errors this picks up the current errno, so no call that may change errno
        // belongs between zip_open() and here.
        zip_error_init_with_code(&e, code);
        setError(error, path + QStringLiteral("：") + zipCause(&e));
        zip_error_fini(&e);
        return false;
    }
    for (const ZipSource &source : sources) {
        // Start 0 and length -1 take the whole file.
        zip_source_t *bytes = zip_source_file(zip, QFile::encodeName(source.file).constData(), 0, -1);
        const QByteArray name = source.name.toUtf8();
        // Without an overwrite flag, a name that is already in the archive makes the add fail, so
        // duplicate names among the sources end in the error branch.
        const zip_int64_t index = bytes ? zip_file_add(zip, name.constData(), bytes, ZIP_FL_ENC_UTF_8) : -1;
        // The fast level: a table of many similar records packs nearly as small, in a fraction of the time.
        if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0) {
            setError(error, source.file + QStringLiteral("：") + archiveCause(zip));
            // A successful zip_file_add() hands the source over to the archive. It is freed here
            // only when the add failed; if just the compression call failed, zip_discard() frees
            // it, and a second free would be an error.
            if (bytes && index < 0)
                zip_source_free(bytes);
            zip_discard(zip);
            return false;
        }
    }
    // The files are read here: an archive that cannot be finished leaves nothing at path.
    if (zip_close(zip) != 0) {
        setError(error, path + QStringLiteral("：") + archiveCause(zip));
        // A failed zip_close() leaves the handle open, so it still has to be discarded, after its
        // error has been read.
        zip_discard(zip);
        QFile::remove(path);
        return false;
    }
    if (!syncFile(path, error)) {
        QFile::remove(path);
        return false;
    }
    return true;
}

ZipReader::ZipReader(const QString &path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        m_error = path + QStringLiteral("：") + zipCause(&e);
        zip_error_fini(&e);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // One unreadable directory record closes the whole archive: entries are dropped and
        // isOpen() turns false, so callers never see a partial list.
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0) {
            m_error = m_path + QStringLiteral("：") + archiveCause(m_zip);
            zip_discard(m_zip);
            m_zip = nullptr;
            m_entries.clear();
            return;
        }
        ZipEntry entry;
        entry.name = QString::fromUtf8(st.name);
        // -1 marks a size that is not recorded or does not fit qint64; such an entry is not a
        // plainFile, and read() refuses it.
        entry.size = (st.valid & ZIP_STAT_SIZE) && st.size <= zip_uint64_t(INT64_MAX) ? qint64(st.size) : -1;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : -1;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &system, &attributes);
        // Unix archivers keep the file mode in the upper 16 bits. Attributes 0x81A40000 give
        // 0x81A4, octal 100644, a regular file; a symbolic link has 0xA000 in the kind bits and
        // fails S_ISREG.
        const mode_t mode = mode_t(attributes >> 16);
        // Only Unix archivers record the kind of file; a name ending in "/" is a folder anywhere.
        const bool plainKind = system != ZIP_OPSYS_UNIX || (mode & S_IFMT) == 0 || S_ISREG(mode);
        entry.plainFile = plainKind && !entry.name.endsWith(QLatin1Char('/'))
            && (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE) && entry.size >= 0
            && entry.compressedSize >= 0;
        m_entries.append(entry);
    }
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

const ZipEntry *ZipReader::find(const QString &name) const
{
    // Names may repeat in an archive; the first match wins. The pointer leads into m_entries,
    // which is filled only by the constructor, and read() turns it back into an index.
    for (const ZipEntry &entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool ZipReader::extract(int index, const QString &target)
{
    if (!m_zip || index < 0 || index >= m_entries.size())
        return false;
    const ZipEntry &entry = m_entries.at(index);
    zip_file_t *in = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!in) {
        m_error = entry.name + QStringLiteral("：") + archiveCause(m_zip);
        return false;
    }
    // Written through a descriptor of its own, so that a failure keeps its cause (a full disk, a read-only
    // folder) for the message.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    const auto failedWrite = [&](int code) {
        m_error = target + QStringLiteral("：") + fileErrorCause(code);
        ok = false;
    };
    if (!ok)
        failedWrite(errno);
    qint64 written = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    // Runs until libzip reports the end rather than until the declared size, because the checksum
    // is compared when the end is reached.
    while (ok) {
        const zip_int64_t n = zip_fread(in, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            m_error = entry.name + QStringLiteral("：") + zipCause(zip_file_get_error(in));
            ok = false;
        } else if (n == 0) {
            // Adding before writing means that the chunk which would pass the declared size is
            // never written.
            break;
        } else if ((written += n) > entry.size) {
            m_error = entry.name + QStringLiteral("：实际内容长于所记录的长度");
            ok = false;
        } else {
            // write() may take only part of the chunk, so the rest is offered again from done. An
            // interrupted call is repeated; a write of 0 bytes counts as a full disk, as it sets
            // no errno.
            for (zip_int64_t done = 0; ok && done < n;) {
                const ssize_t put = ::write(out, buffer.constData() + done, size_t(n - done));
                if (put > 0)
                    done += put;
                else if (put == 0 || errno != EINTR)
                    failedWrite(put == 0 ? ENOSPC : errno);
            }
        }
    }
    zip_fclose(in);
    if (ok && written != entry.size) {
        m_error = entry.name + QStringLiteral("：内容不完整");
        ok = false;
    }
    // Some file systems report a failed write only on close. An earlier cause is kept in
    // preference to this one.
    if (out >= 0 && ::close(out) != 0 && ok)
        failedWrite(errno);
    if (ok)
        ok = syncFile(target, &m_error);
    // With out below 0 nothing was created here, and O_EXCL may have met somebody else's file,
    // which must stay.
    if (!ok && out >= 0)
        QFile::remove(target);
    return ok;
}

std::optional<QByteArray> ZipReader::read(const QString &name, qint64 limit)
{
    const ZipEntry *entry = find(name);
    if (!m_zip || !entry || !entry->plainFile || entry->size > limit)
        return std::nullopt;
    const auto index = zip_uint64_t(entry - m_entries.constData());
    zip_file_t *in = zip_fopen_index(m_zip, index, 0);
    if (!in)
        return std::nullopt;
    // The spare byte lets the loop ask beyond the declared size. For a size of 10 the buffer has
    // 11: a correct entry then returns 0 at its end, with its checksum compared, while a longer
    // one brings total to 11 and is refused below.
    QByteArray bytes(qsizetype(entry->size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    zip_int64_t n = 0;
    while (total <= entry->size && (n = zip_fread(in, bytes.data() + total, zip_uint64_t(bytes.size() - total))) > 0)
        total += n;
    zip_fclose(in);
    if (n < 0 || total != entry->size)
        return std::nullopt;
    bytes.truncate(qsizetype(total));
    return bytes;
}

} // namespace tolvane

#include "platform/WholeFile.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane {

namespace {

// The step at which tests make writes fail: 0 for none, else 1 + WholeFileFault::Step.
std::atomic<int> injectedFault {0};

bool faultAt(WholeFileFault::Step step)
{
    return injectedFault.load() == 1 + int(step);
}

// The new file beside the target: closed, and removed unless it was renamed into place.
struct TemporaryFile
{
    QByteArray name;
    int fd = -1;
    bool renamed = false;

    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!renamed && !name.isEmpty())
            ::unlink(name.constData());
    }

    // Creates "<target>.<random>" exclusively; false with errno set.
    bool create(const QByteArray &target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate
                = target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36).right(8);
            fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                name = candidate;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool writeAll(QByteArrayView bytes) const
    {
        if (faultAt(WholeFileFault::Step::Write)) {
            if (writeSome(bytes.data(), bytes.size() / 2))
                errno = ENOSPC;
            return false;
        }
        return writeSome(bytes.data(), bytes.size());
    }

    bool writeSome(const char *at, qsizetype left) const
    {
        while (left > 0) {
            const ssize_t written = ::write(fd, at, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            at += written;
            left -= written;
        }
        return true;
    }

    bool syncAndClose()
    {
        if (faultAt(WholeFileFault::Step::Sync)) {
            errno = EIO;
            return false;
        }
        if (::fsync(fd) != 0)
            return false;
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }
};

// Makes a rename in the folder durable. Some file systems cannot sync a folder; the file is in place then
// all the same, so this is done as well as it can be.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The file a path names at the end of its chain of links (as far as the links go, for one that points to
// nothing yet); the links themselves stay links.
QString finalTarget(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

} // namespace

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    const auto failed = [&](int code) {
        if (error)
            *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), fileErrorCause(code));
        return false;
    };
    const QFileInfo target(finalTarget(path));
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());

    struct stat existing
    {
    };
    const bool exists = ::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return failed(errno);

    TemporaryFile temporary;
    if (!temporary.create(targetName))
        return failed(errno);
    if (exists && ::fchmod(temporary.fd, existing.st_mode & 07777) != 0)
        return failed(errno);
    if (!temporary.writeAll(bytes) || !temporary.syncAndClose())
        return failed(errno);
    if (::rename(temporary.name.constData(), targetName.constData()) != 0)
        return failed(errno);
    temporary.renamed = true;
    syncFolder(QFile::encodeName(target.absolutePath()));
    return true;
}

WholeFileFault::WholeFileFault(Step step)
{
    injectedFault = 1 + int(step);
}

WholeFileFault::~WholeFileFault()
{
    injectedFault = 0;
}

} // namespace tolvane

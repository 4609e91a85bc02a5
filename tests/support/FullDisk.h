#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvane::test {

// A small tmpfs mounted on a folder (hiding what the folder held), which fill() makes as full as a full
// disk: every write of a new file's bytes then fails with "No space left on device". Mounting needs the
// superuser; isMounted() is false otherwise and why() says what failed.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        if (geteuid() != 0) {
            m_why = QStringLiteral("mounting a tmpfs needs the superuser");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=2m") != 0)
            m_why = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }

    // Writes a filler file until the file system refuses; true when it is full then.
    bool fill() const
    {
        const int fd
            = ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        int error = 0;
        for (;;) {
            if (::write(fd, block.constData(), size_t(block.size())) < 0) {
                error = errno;
                if (error != EINTR)
                    break;
            }
        }
        ::close(fd);
        return error == ENOSPC;
    }
    // Frees the space again.
    void makeRoom() const { QFile::remove(fillerPath()); }
    // The filler's name, to leave it out when comparing the folder's files.
    static QString fillerName() { return QStringLiteral(".filler"); }

private:
    QString fillerPath() const { return QDir(m_folder).filePath(fillerName()); }

    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};

} // namespace tolvane::test

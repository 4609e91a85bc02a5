#pragma once

#include <QFile>
#include <QMap>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvane::test {

// Makes an empty folder read-only for as long as the object lives, holding the given files (name and bytes).
// The superuser may write into any folder whatever its permissions, so for it the folder becomes a read-only
// mount (a tmpfs); everyone else gets a folder without write permission (its files stay writable).
// isReadOnly() is false when neither worked, and why() says what failed.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder, const QMap<QString, QByteArray> &files = {}) : m_folder(folder)
    {
        if (geteuid() != 0) {
            putFiles(files);
            m_readOnly = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            if (!m_readOnly)
                m_why = QStringLiteral("the folder's permissions could not be changed");
            return;
        }
        const QByteArray path = QFile::encodeName(folder);
        if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
            m_why = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
        putFiles(files);
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            m_why = QStringLiteral("remounting read-only failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_readOnly = true;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        else if (m_readOnly)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReadOnly() const { return m_readOnly; }
    QString why() const { return m_why; }

private:
    void putFiles(const QMap<QString, QByteArray> &files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile file(m_folder + QLatin1Char('/') + it.key());
            if (file.open(QIODevice::WriteOnly))
                file.write(it.value());
        }
    }

    QString m_folder;
    QString m_why;
    bool m_mounted = false;
    bool m_readOnly = false;
};

} // namespace tolvane::test

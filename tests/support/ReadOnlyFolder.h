#pragma once

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvane::test {

// Makes an empty folder read-only for as long as the object lives, holding the given files (name and bytes).
// The superuser may write into any folder whatever its permissions, so for it the folder becomes a read-only
// mount (a tmpfs); everyone else gets a folder without write permission (its files stay writable).
// isReadOnly() is false when neither worked, and why() says what failed.
//
// With KeepFiles the folder keeps what it holds and becomes read-only in place with every folder below it,
// as a share or a device that turns read-only under a running program: for the superuser a read-only bind
// mount of the folder on itself, for everyone else folders without write permission. Files opened before
// stay open; makeWritable() lifts it again.
class ReadOnlyFolder
{
public:
    struct KeepFiles
    {
    };

    ReadOnlyFolder(const QString &folder, KeepFiles) : m_folder(folder)
    {
        if (geteuid() != 0) {
            m_lockedFolders << folder;
            QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                m_lockedFolders << it.next();
            m_readOnly = true;
            for (const QString &each : std::as_const(m_lockedFolders))
                m_readOnly = QFile::setPermissions(each, QFile::ReadOwner | QFile::ExeOwner) && m_readOnly;
            if (!m_readOnly)
                m_why = QStringLiteral("the folders' permissions could not be changed");
            return;
        }
        const QByteArray path = QFile::encodeName(folder);
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            m_why = QStringLiteral("binding the folder failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            m_why = QStringLiteral("remounting read-only failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_readOnly = true;
    }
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
    ~ReadOnlyFolder() { makeWritable(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isReadOnly() const { return m_readOnly; }
    QString why() const { return m_why; }

    // The folder writable again, as before.
    void makeWritable()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        else if (m_readOnly && m_lockedFolders.isEmpty())
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &each : std::as_const(m_lockedFolders))
            QFile::setPermissions(each, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_mounted = false;
        m_readOnly = false;
        m_lockedFolders.clear();
    }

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
    QStringList m_lockedFolders; // KeepFiles without the superuser
    bool m_mounted = false;
    bool m_readOnly = false;
};

} // namespace tolvane::test

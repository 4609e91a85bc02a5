/*
 * Each rename or removal makes its change first and then syncs the folder whose entries changed,
 * because a name is kept in the folder and not in the file. Folder syncs are best effort and do
 * not alter the result. A rename does not sync the file's contents, so a caller that needs those
 * durable as well calls syncFile before it. Failures pass through one helper that fills the
 * optional error text.
 */
#include "platform/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tolvane {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Returns false in every case, so that a caller can report and leave in one statement.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

QString fileErrorCause(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case EROFS:
        return QStringLiteral("文件是只读的");
    case EIO:
        return QStringLiteral("读写磁盘出错");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

bool syncFile(const QString &path, QString *error)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, QStringLiteral("无法打开文件“%1”：%2").arg(shown(path), fileErrorCause(errno)));
    const bool synced = ::fsync(fd) == 0;
    // Taken before close(), which may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (!synced)
        return fail(error, QStringLiteral("文件“%1”无法写入磁盘：%2").arg(shown(path), fileErrorCause(code)));
    return true;
}

void syncFolder(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool renameDurably(const QString &from, const QString &to, QString *error)
{
    const auto failed = [&](int code) {
        return fail(
            error, QStringLiteral("无法将“%1”改名为“%2”：%3").arg(shown(from), shown(to), fileErrorCause(code)));
    };
    // RENAME_NOREPLACE: a rename over an empty folder or a file would silently replace it.
    if (::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), RENAME_NOREPLACE) != 0)
        return failed(errno);
    syncFolder(parentOf(to));
    // A move between folders changes the entries of both; within one folder the first sync covers
    // it.
    if (parentOf(from) != parentOf(to))
        syncFolder(parentOf(from));
    return true;
}

bool replaceDurably(const QString &from, const QString &to, QString *error)
{
    // POSIX rename swaps the entry atomically: the new name leads to the old file or to the new
    // one, with no moment in between without a file.
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return fail(
            error, QStringLiteral("无法将“%1”改名为“%2”：%3").arg(shown(from), shown(to), fileErrorCause(errno)));
    syncFolder(parentOf(to));
    if (parentOf(from) != parentOf(to))
        syncFolder(parentOf(from));
    return true;
}

bool removeFileDurably(const QString &path, QString *error)
{
    if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT)
        return fail(error, QStringLiteral("无法删除文件“%1”：%2").arg(shown(path), fileErrorCause(errno)));
    // Reached for a missing file too, so a removal that was not yet synced becomes durable now.
    syncFolder(parentOf(path));
    return true;
}

bool removeFolderDurably(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence the second question; such a
    // link is then refused below instead of counting as removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link is refused because a recursive removal through it would empty the folder it points
    // to.
    if (!info.isDir() || info.isSymLink() || !QDir(path).removeRecursively())
        return fail(error, QStringLiteral("无法删除文件夹“%1”。").arg(shown(path)));
    syncFolder(parentOf(path));
    return true;
}

} // namespace tolvane

/*
 * Builds the messages the user sees when a record table fails. Result codes pass through cause(),
 * which turns them into a short clause; writeError() and readError() set that clause in a sentence
 * with the file's path in native form. Nothing is stored between calls, but writeError() also
 * looks at the file's folder.
 */
#include "platform/RecordFileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace tolvane::recordfile {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString notOurs(const QString &file)
{
    return QStringLiteral("“%1”不是有效的账务数据文件。").arg(shown(file));
}

QString damaged(const QString &file)
{
    return QStringLiteral("数据文件“%1”已损坏，无法使用。").arg(shown(file));
}

QString closedTable()
{
    return QStringLiteral("数据表没有打开。");
}

QString noCurrentRecord()
{
    return QStringLiteral("没有当前记录。");
}

QString cause(int rc)
{
    // The low byte holds the primary code, so extended codes land in the same cases:
    // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其他程序使用");
    case SQLITE_READONLY:
        return QStringLiteral("文件是只读的");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("文件已损坏");
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开文件");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有访问权限");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    default:
        return QString::fromUtf8(sqlite3_errstr(rc));
    }
}

QString writeError(const QString &file, int rc)
{
    QString why = cause(rc);
    // A write that cannot open a file has met a folder that takes no new file: the rollback journal is
    // made beside the table.
    if ((rc & 0xff) == SQLITE_CANTOPEN
        && ::access(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), W_OK) != 0)
        why = errno == EROFS ? QStringLiteral("所在的文件夹是只读的") : QStringLiteral("所在的文件夹没有写入权限");
    // The two-argument arg() fills both places in one pass, so a "%2" inside the file name stays
    // as it is.
    return QStringLiteral("写入数据文件“%1”失败：%2。").arg(shown(file), why);
}

QString readError(const QString &file, int rc)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return damaged(file);
    return QStringLiteral("读取数据文件“%1”失败：%2。").arg(shown(file), cause(rc));
}

} // namespace tolvane::recordfile

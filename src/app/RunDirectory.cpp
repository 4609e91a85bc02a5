/*
 * Decides which folder the program works in and prepares the per-user one when the program's own
 * folder has no data/. Laying out can be repeated at each start, because existing folders and
 * templates are left alone.
 */
#include "app/RunDirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tolvane {

namespace {
const char *const templateNames[] = {"cnbgd.grd", "cnbgd1.grd"};
}

bool layOutRunDirectory(const QString &folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("data")) || !dir.mkpath(QStringLiteral("期末备份")))
        return false;
    for (const char *name : templateNames) {
        const QString target = dir.filePath(QLatin1String(name));
        const QString source = QStringLiteral(":/templates/") + QLatin1String(name);
        // A template missing from the resources is skipped without failing the layout; a failed
        // copy ends it.
        if (!QFile::exists(target) && QFile::exists(source)) {
            if (!QFile::copy(source, target))
                return false;
            // A file copied out of Qt resources is read-only, so the owner needs write permission
            // added.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    return true;
}

QString resolveRunDirectory(const QString &programFolder)
{
    if (QDir(programFolder).exists(QStringLiteral("data")))
        return QDir(programFolder).absolutePath();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (perUser.isEmpty() || !layOutRunDirectory(perUser))
        return QString();
    return perUser;
}

} // namespace tolvane

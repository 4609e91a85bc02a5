/*
 * Reads two settings from the ini file in the run directory, one key at a time, and writes the
 * default for a key that is absent. A failed write does not stop loading, since the default is
 * returned either way.
 */
#include "app/ProgramSettings.h"

#include "platform/IniFile.h"

#include <QDir>

namespace tolvane {

namespace {

const QString section = QStringLiteral("settings");

QString readOrCreate(const QString &path, const QString &key, const QString &defaultValue, QString *error)
{
    const std::optional<QString> value = IniFile::value(path, section, key);
    if (!value) {
        QString writeError;
        // Only the first failure is kept: once error holds text, a failure on the second key does
        // not replace it.
        if (!IniFile::writeValue(path, section, key, defaultValue, &writeError) && error && error->isEmpty())
            *error = writeError;
        return defaultValue;
    }
    // A blank value stays blank in the file; a value with text is returned untrimmed.
    return value->trimmed().isEmpty() ? defaultValue : *value;
}

} // namespace

QString ProgramSettings::filePath(const QString &runDirectory)
{
    return QDir(runDirectory).filePath(QStringLiteral("tolvane.ini"));
}

ProgramSettings ProgramSettings::load(const QString &runDirectory, QString *error)
{
    const QString path = filePath(runDirectory);
    // The member initialisers of this fresh object supply the defaults passed below.
    ProgramSettings settings;
    settings.storePassword = readOrCreate(path, QStringLiteral("storePassword"), settings.storePassword, error);
    settings.initialAdminPassword
        = readOrCreate(path, QStringLiteral("initialAdminPassword"), settings.initialAdminPassword, error);
    return settings;
}

} // namespace tolvane

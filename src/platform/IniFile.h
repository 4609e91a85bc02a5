#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

#include <optional>

namespace tolvane {

// Plain INI files, read and written key by key: every call reads the file afresh, and every write replaces
// the whole file through a temporary file and a rename, so a failed write leaves the old file as it was.
// Sections and keys are found without regard to case; texts are UTF-8.
class IniFile
{
public:
    // The key's value, or nothing when the file, the section or the key is missing.
    static std::optional<QString> value(const QString &path, const QString &section, const QString &key);
    static QString readValue(
        const QString &path, const QString &section, const QString &key, const QString &defaultValue = QString());
    // Creates the file (not its folder) when missing.
    static bool writeValue(const QString &path, const QString &section, const QString &key, const QString &value,
        QString *error = nullptr);
    // Several keys of one section in one write: either all of them land or none.
    static bool writeValues(const QString &path, const QString &section,
        const QList<std::pair<QString, QString>> &values, QString *error = nullptr);
    // Replaces the whole file (or creates it) with one section holding these keys in this order: nothing of
    // what the file held before stays.
    static bool writeNewFile(const QString &path, const QString &section,
        const QList<std::pair<QString, QString>> &values, QString *error = nullptr);
    static QStringList keys(const QString &path, const QString &section);
    // Why the file cannot be read (it cannot be opened, or it is not UTF-8 text), or "" when it can or is
    // missing. Such a file gives no values, and writes to it are refused.
    static QString readProblem(const QString &path);
};

} // namespace tolvane

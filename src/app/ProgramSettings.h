#pragma once

#include <QString>

namespace tolvane {

// The program's own settings in <run>/tolvane.ini, section "settings".
struct ProgramSettings
{
    QString storePassword = QStringLiteral("wapriz");
    QString initialAdminPassword = QStringLiteral("6173");

    // Reads the settings; a missing key is written with its default, a blank one reads as the default.
    // error names a file that could not be written (the defaults are used then).
    static ProgramSettings load(const QString &runDirectory, QString *error = nullptr);
    static QString filePath(const QString &runDirectory);
};

} // namespace tolvane

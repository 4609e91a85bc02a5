/*
 * Makes the two folders first, then an AppState on the temporary path with fixed passwords.
 */
#include "TempRunDirectory.h"

#include "app/RunDirectory.h"

#include <QDir>

namespace tolvane::test {

TempRunDirectory::TempRunDirectory()
{
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QDir(dir.path()).mkpath(QStringLiteral("期末备份"));
    // The state is declared last, so it is destroyed before the prompter, chooser and clock.
    state = std::make_unique<AppState>(dir.path(), prompter, fileChooser, clock);
    state->storePassword = QStringLiteral("wapriz");
    state->initialAdminPassword = QStringLiteral("6173");
}

bool TempRunDirectory::addReportTemplates() const
{
    return layOutRunDirectory(dir.path());
}

} // namespace tolvane::test

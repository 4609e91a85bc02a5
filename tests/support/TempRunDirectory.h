#pragma once

#include "FixedClock.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "app/AppState.h"

#include <QTemporaryDir>

#include <memory>

namespace tolvane::test {

// A fresh run directory laid out like an installation (data/, 期末备份/), with scripted seams and an
// AppState on it.
class TempRunDirectory
{
public:
    TempRunDirectory();
    QString path() const { return dir.path(); }
    // A path below the run directory.
    QString file(const QString &relative) const { return dir.filePath(relative); }
    // Lays out the report templates (cnbgd.grd, cnbgd1.grd) as the first start of an installation does.
    bool addReportTemplates() const;

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ScriptedFileChooser fileChooser;
    FixedClock clock;
    std::unique_ptr<AppState> state;
};

} // namespace tolvane::test

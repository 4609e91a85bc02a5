#pragma once

#include <QString>

namespace tolvane {

// The program's own folder when it holds data/ (a portable installation); otherwise the per-user data
// folder, laid out like an installation at the first start (data/, 期末备份/, the report templates).
// Empty when that folder cannot be made.
QString resolveRunDirectory(const QString &programFolder);

// Lays out data/, 期末备份/ and the report templates in the folder, keeping whatever is there.
bool layOutRunDirectory(const QString &folder);

} // namespace tolvane

#pragma once

#include <QString>

namespace tolvane {

class Prompter;

// Creates <run>/data/<name>.edb with the 43 journal fields; name is "<book>/<PeriodName>". On failure shows
// "<name>账务期间创建失败" and returns false; nothing is removed. The table is not opened.
bool createPeriodDatabase(const QString &runDirectory, const QString &name, Prompter &prompter);

// Creates <run>/data/<name>.edb with the 51 claims fields; name is "<book>/<book>/<book>nidode".
bool createClaimsDatabase(const QString &runDirectory, const QString &name, Prompter &prompter);

} // namespace tolvane

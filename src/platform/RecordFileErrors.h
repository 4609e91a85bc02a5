#pragma once

#include <QString>

// The texts in which the record-table engine tells the user what failed, each naming the file it concerns.
namespace tolvane::recordfile {

QString shown(const QString &path);
QString notOurs(const QString &file);
QString damaged(const QString &file);
QString closedTable();
QString noCurrentRecord();
// The cause of an SQLite result code in words.
QString cause(int rc);
QString writeError(const QString &file, int rc);
// Damage reads as damage; anything else names its cause.
QString readError(const QString &file, int rc);

} // namespace tolvane::recordfile

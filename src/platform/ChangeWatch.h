#pragma once

#include "platform/SqliteDatabase.h"

#include <QString>

#include <optional>

struct sqlite3_file;

namespace tolvane::recordfile {

// Tells a connection to a table's file when another connection to it (another table object, another
// program) has committed a change since it last asked. Asked at every move to a record, so the cheap
// check comes first: the file's change counter, which every commit of any connection changes, read
// straight from SQLite's own handle of the file; SQLite's data_version, which takes the file's lock, only
// when the counter moved (commits of this connection move it too).
class ChangeWatch
{
public:
    // At opening, before the catalogue and the count are read, so that a change made meanwhile is seen later.
    void start(const SqliteDatabase &db);
    // False, with *error set, when data_version could not be asked for.
    bool changedElsewhere(const SqliteDatabase &db, const QString &file, QString *error);

private:
    std::optional<quint32> readChangeCounter() const;

    qint64 m_dataVersion = 0;
    // The file's change counter when dataVersion was last asked for (nothing when it could not be read),
    // and SQLite's handle of the file that it is read through.
    std::optional<quint32> m_changeCounter;
    sqlite3_file *m_fileHandle = nullptr;
    SqliteStatement m_dataVersionStatement;
};

} // namespace tolvane::recordfile

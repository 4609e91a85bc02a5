#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace tolvane {
class SqliteDatabase;
}

namespace tolvane::recordfile {

// The check of every page that a table's file passes once before its first write, so that a damaged file
// is never written. Only damage fails it for good; a file busy elsewhere, or a failed read, leaves it
// pending (with the cause) for the next write. It can run ahead on a thread and a read-only connection of
// its own, so that the first write of a large table seldom waits for it; that run stops (through SQLite's
// progress handler) when the object goes.
class WholeFileCheck
{
public:
    WholeFileCheck() = default;
    WholeFileCheck(const WholeFileCheck &) = delete;
    WholeFileCheck &operator=(const WholeFileCheck &) = delete;
    ~WholeFileCheck();

    // Starts the run ahead, unless the check has been made or started already.
    void startAhead(const QString &file, int busyTimeoutMs);
    // Before a write: checks on the table's own connection unless the check has passed already (or its run
    // ahead passes). False, with the reason in *error, when the file is damaged or the check still pending.
    bool passed(const SqliteDatabase &db, const QString &file, QString *error);

private:
    enum class State { Pending, Passed, Failed };
    struct Outcome
    {
        State state = State::Pending;
        int rc = 0;
    };
    static Outcome check(const SqliteDatabase &db);
    Outcome run(const SqliteDatabase &db);

    State m_state = State::Pending;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    Outcome m_aheadOutcome; // read after the thread has ended
};

} // namespace tolvane::recordfile

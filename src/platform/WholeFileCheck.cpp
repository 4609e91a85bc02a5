#include "platform/WholeFileCheck.h"

#include "platform/RecordFileErrors.h"
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <system_error>

namespace tolvane::recordfile {

WholeFileCheck::~WholeFileCheck()
{
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
}

WholeFileCheck::Outcome WholeFileCheck::check(const SqliteDatabase &db)
{
    const auto notChecked = [](int rc) {
        const int primary = rc & 0xff;
        const bool damage = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        return Outcome {damage ? State::Failed : State::Pending, rc};
    };
    int rc = SQLITE_OK;
    const SqliteStatement check = db.prepare("PRAGMA quick_check(1)", &rc);
    if (!check)
        return notChecked(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW)
        return notChecked(rc);
    if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)), "ok") != 0)
        return {State::Failed, SQLITE_CORRUPT};
    return {State::Passed, SQLITE_OK};
}

void WholeFileCheck::startAhead(const QString &file, int busyTimeoutMs)
{
    if (m_state != State::Pending || m_thread.joinable())
        return;
    try {
        m_thread = std::thread([this, file, busyTimeoutMs] {
            SqliteDatabase db;
            const int rc = db.open(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
            if (rc != SQLITE_OK) {
                m_aheadOutcome.rc = rc;
                return;
            }
            sqlite3_busy_timeout(db.handle(), busyTimeoutMs);
            sqlite3_progress_handler(
                db.handle(), 1000, [](void *stop) { return static_cast<std::atomic<bool> *>(stop)->load() ? 1 : 0; },
                &m_stop);
            m_aheadOutcome = check(db);
        });
    } catch (const std::system_error &) {
        // no thread to be had: the first write checks
    }
}

WholeFileCheck::Outcome WholeFileCheck::run(const SqliteDatabase &db)
{
    // Reads every page once. Opening a period reads every record anyway, and reads meet damage as errors,
    // so the check waits for the first write (or runs ahead, when asked): a table that is only read is
    // spared its cost.
    Outcome outcome;
    if (m_thread.joinable()) {
        m_thread.join();
        outcome = m_aheadOutcome;
    }
    if (outcome.state == State::Pending) // not run ahead, or it could not finish: checked here
        outcome = check(db);
    return outcome;
}

bool WholeFileCheck::passed(const SqliteDatabase &db, const QString &file, QString *error)
{
    if (m_state == State::Pending) {
        const Outcome outcome = run(db);
        m_state = outcome.state;
        if (m_state == State::Pending)
            *error = readError(file, outcome.rc);
    }
    if (m_state == State::Failed)
        *error = damaged(file);
    return m_state == State::Passed; // still pending: the error names why, and the next write tries again
}

} // namespace tolvane::recordfile

#pragma once

#include "FileBytes.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "closing/PeriodClosing.h"
#include "store/DateText.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::test {

// The open period 2021年3月1日 of the book 测试账套 (JournalPeriod), closed over March by default.
class ClosingFixture
{
public:
    ClosingFixture() : period(run), paths(run.path())
    {
        QDir().mkpath(paths.archiveFolder(book()));
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
        period.settings().setText(PeriodSettings::periodNumber, QStringLiteral("3"));
    }

    static QString book() { return QStringLiteral("测试账套"); }
    static QString periodName() { return QStringLiteral("2021年3月1日"); }

    ClosingRequest request(QDate start = QDate(2021, 3, 1), QDate end = QDate(2021, 3, 31)) const
    {
        return {run.path(), book(), periodName(), start, end, QStringLiteral("180.00"), QStringLiteral("75.50"),
            run.state->multiBankAccounts};
    }
    ClosingOutcome close(const ClosingRequest &r, const ClosingObserver &observer = {})
    {
        return closePeriod(r, period.table(), run.prompter, observer);
    }
    ClosingOutcome close() { return close(request()); }

    // Every file with its bytes and every folder below the run directory.
    QMap<QString, QByteArray> snapshot() const { return disk(run.path()); }

    QString bookFile(const QString &relative) const { return QDir(paths.bookFolder(book())).filePath(relative); }
    QString setting(const QString &period, const QString &key) const
    {
        return PeriodSettings(paths.periodSettingsPath(book(), period)).text(key).value_or(QStringLiteral("(none)"));
    }

    TempRunDirectory run;
    JournalPeriod period;
    RunPaths paths;
};

// Two entries: a cash income of 100.00 (收房租), then a deleted bank expense of 20.25 that leaves the
// accounts with these balances.
inline void addEntries(ClosingFixture &f, const QStringList &accountBalances = {})
{
    TestEntry first;
    first.cashIn = QStringLiteral("100.00");
    first.reason = QStringLiteral("收房租");
    QVERIFY(f.period.append(first));
    TestEntry second;
    second.bankOut = QStringLiteral("20.25");
    second.status = QStringLiteral("删除");
    for (int k = 1; k <= accountBalances.size(); ++k)
        second.accountFields[3 * (k - 1) + 2] = accountBalances.at(k - 1);
    QVERIFY(f.period.append(second));
}

// Runs `work` in a child process, handing it an observer that kills the child (SIGKILL) when told `step`;
// true when the child died so. A database connection must not cross the fork: the child opens its own.
template<typename Step, typename Work> bool killedAt(Step step, Work work)
{
    const pid_t child = fork();
    if (child == 0) {
        work([step](Step at) {
            if (at == step)
                ::kill(::getpid(), SIGKILL);
        });
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A snapshot without what a test put in a step's way.
inline QMap<QString, QByteArray> without(QMap<QString, QByteArray> items, const QString &obstacle)
{
    for (auto it = items.begin(); it != items.end();)
        it = it.key().startsWith(obstacle) ? items.erase(it) : std::next(it);
    return items;
}

} // namespace tolvane::test

#include "books/PeriodOpening.h"

#include "app/AppState.h"
#include "platform/Prompter.h"
#include "platform/StaleJournals.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QFileInfo>

namespace tolvane {

namespace {

const QString noticeCaption = QStringLiteral("提示");

bool refuse(Prompter &prompter, const QString &text)
{
    prompter.message(text, MessageFlag::IconInformation, noticeCaption);
    return false;
}

bool fail(AppState &state, Prompter &prompter, const QString &what, const QString &error)
{
    state.claimsTable.closeTable();
    state.periodTable.closeTable();
    prompter.message(what + QStringLiteral("无法打开：") + error, MessageFlag::IconInformation, QStringLiteral("错误"));
    return false;
}

} // namespace

bool openPeriod(AppState &state, Prompter &prompter, const QString &book, const QString &period)
{
    if (book.isEmpty())
        return refuse(prompter, QStringLiteral("没有可以打开的账套，请先新建账套。"));
    if (period.isEmpty())
        return refuse(prompter, QStringLiteral("该账套下没有账务期间，请先新建期间。"));

    const RunPaths paths(state.runDirectory());
    // A closing that the start could not finish still owns the period: entries typed into it now could be
    // removed with its live table when the closing is finished.
    if (QFileInfo::exists(paths.closingJournalFile(book))) {
        state.claimsTable.closeTable();
        state.periodTable.closeTable();
        return refuse(
            prompter, book + QStringLiteral("账套的期末结账尚未完成，请重新启动Tolvane系统，完成结账后再打开期间。"));
    }
    // The same for a reverse closing: undone, it removes the restored period's table with what was typed in.
    if (QFileInfo::exists(paths.reverseClosingJournalFile(book))) {
        state.claimsTable.closeTable();
        state.periodTable.closeTable();
        return refuse(
            prompter, book + QStringLiteral("账套的反结账尚未完成，请重新启动Tolvane系统，完成反结账后再打开期间。"));
    }
    // And for a restore: its table and settings may still stand apart.
    if (QFileInfo::exists(paths.restoreJournalFile(book))) {
        state.claimsTable.closeTable();
        state.periodTable.closeTable();
        return refuse(
            prompter, book + QStringLiteral("账套的数据恢复尚未完成，请重新启动Tolvane系统，完成恢复后再打开期间。"));
    }
    state.currentBookName = book;
    state.currentPeriodName = period;
    state.currentPeriodPath = paths.periodDatabasePath(book, period);
    state.claimsDatabasePath = paths.claimsDatabasePath(book);

    if (!state.claimsTable.openTable(state.claimsDatabasePath))
        return fail(state, prompter, book + QStringLiteral("账套的往来账数据库"), state.claimsTable.lastError());
    if (!state.periodTable.openTable(state.currentPeriodPath))
        return fail(state, prompter, book + period + QStringLiteral("期间"), state.periodTable.lastError());
    // A table that is not a journal would open and show, and only its first save would fail.
    if (const QString problem = journalLayoutProblem(state.periodTable.fields()); !problem.isEmpty())
        return fail(state, prompter, book + period + QStringLiteral("期间"), problem);
    // Both tables have rolled back what a crash cut off: a super-journal of such a write is stale now.
    removeStaleSuperJournals(paths.bookFolder(book));
    return true;
}

} // namespace tolvane

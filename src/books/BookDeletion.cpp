#include "books/BookDeletion.h"

#include "app/AppState.h"
#include "platform/Prompter.h"
#include "store/DateText.h"
#include "store/NameCheck.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvane {

namespace {

const QString errorCaption = QStringLiteral("错误");

DeletionResult failed(Prompter &prompter, const QString &text)
{
    prompter.message(text, MessageFlag::IconInformation, errorCaption);
    return DeletionResult::Failed;
}

bool isSameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

bool liesIn(const QString &file, const QString &folder)
{
    if (file.isEmpty())
        return false;
    const QString prefix = QFileInfo(folder).absoluteFilePath() + QLatin1Char('/');
    return QFileInfo(file).absoluteFilePath().startsWith(prefix);
}

// Removes root/name with everything in it. Only a direct child of root is ever removed, and a symbolic
// link is removed as a link, so that nothing outside the child goes. A file in the folder's place goes too:
// it would stand in the way of a new book of that name.
bool removeChildFolder(const QString &root, const QString &name)
{
    const QFileInfo rootInfo(root);
    const QFileInfo child(QDir(root).filePath(name));
    if (name.isEmpty() || child.fileName() != name || child.absolutePath() != rootInfo.absoluteFilePath())
        return false;
    if (child.isSymLink() || child.isFile())
        return QFile::remove(child.filePath());
    if (!child.exists())
        return true;
    return QDir(child.filePath()).removeRecursively();
}

} // namespace

DeletionResult deletePeriod(AppState &state, Prompter &prompter, const QString &book, const QString &period)
{
    if (bookNameProblem(book) || !isPeriodName(period))
        return failed(prompter, QStringLiteral("没有选择可以删除的账务期间。"));

    const QString name = book + period;
    if (prompter.message(QStringLiteral("确定要删除") + name + QStringLiteral("期间吗？"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("删除期间"))
        != MessageAnswer::Ok)
        return DeletionResult::Cancelled;

    const QString file = RunPaths(state.runDirectory()).periodDatabaseFile(book, period);
    // A table left open on the file (a period just created) must not outlive it.
    if (isSameFile(state.periodTable.filePath(), file))
        state.periodTable.closeTable();

    QFile table(file);
    if (!table.remove())
        return failed(prompter, name + QStringLiteral("期间删除失败：") + table.errorString());
    // What SQLite left beside the table (after a crash) goes with it: a journal left behind would be taken
    // for that of a later file of the same name (a period put back) and played into it. Only after the
    // table: as long as the table is there, its journal may be needed to put it right.
    QStringList left;
    for (const char *side : {"-journal", "-wal", "-shm"}) {
        const QString sideFile = file + QLatin1String(side);
        if (QFileInfo::exists(sideFile) && !QFile::remove(sideFile))
            left << QDir::toNativeSeparators(sideFile);
    }
    if (!left.isEmpty())
        return failed(
            prompter, name + QStringLiteral("期间没有完全删除，以下文件无法删除：\n") + left.join(QLatin1Char('\n')));
    prompter.message(name + QStringLiteral("期间删除成功。"), MessageFlag::IconInformation, QStringLiteral("删除期间"));
    return DeletionResult::Deleted;
}

DeletionResult deleteBook(AppState &state, Prompter &prompter, const QString &book)
{
    if (book.isEmpty()) {
        prompter.message(QStringLiteral("没有可以删除的账套。"), MessageFlag::IconInformation, QStringLiteral("提示"));
        return DeletionResult::Cancelled;
    }
    if (const std::optional<QString> problem = bookNameProblem(book))
        return failed(prompter, *problem);

    if (prompter.message(QStringLiteral("删除账套包含该账套下所有期间数据库，删除后不能恢复，确定要删除") + book
                + QStringLiteral("的账套吗？"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion)
        != MessageAnswer::Ok)
        return DeletionResult::Cancelled;

    const RunPaths paths(state.runDirectory());
    const QString bookFolder = paths.bookFolder(book);
    for (RecordTable *table : {&state.periodTable, &state.claimsTable}) {
        if (liesIn(table->filePath(), bookFolder))
            table->closeTable();
    }

    QStringList left;
    if (!removeChildFolder(paths.dataFolder(), book))
        left << QDir::toNativeSeparators(bookFolder);
    if (!removeChildFolder(paths.archiveRoot(), book))
        left << QDir::toNativeSeparators(paths.archiveFolder(book));
    if (!left.isEmpty())
        return failed(
            prompter, book + QStringLiteral("账套没有完全删除，以下文件夹无法删除：\n") + left.join(QLatin1Char('\n')));
    return DeletionResult::Deleted;
}

} // namespace tolvane

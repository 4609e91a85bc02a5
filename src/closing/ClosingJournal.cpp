/*
 * Keeps a small INI record of a period-end closing under way and uses it to bring a cut-off
 * closing to one of two ends. At program start finishInterruptedClosings reads the record in each
 * book folder and looks for the archive under its final name: if it is there, finishClosing does
 * the remaining steps, otherwise undoClosing takes the changes back. Both gather failures instead
 * of stopping at the first, and both remove the record last and only when nothing failed, so the
 * same work can be tried again.
 */
#include "closing/ClosingJournal.h"

#include "platform/DurableFiles.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"
#include "store/ValueForms.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane {

namespace {

const QString section = QStringLiteral("closing");
const QString bookKey = QStringLiteral("book");
const QString periodKey = QStringLiteral("period");
const QString rangeKey = QStringLiteral("range");
const QString nextKey = QStringLiteral("next");
const QString nextFolderKey = QStringLiteral("nextFolderExisted");

void notify(const ClosingObserver &observer, ClosingStep step)
{
    // An empty std::function throws when called, and a closing finished at program start passes no
    // observer.
    if (observer)
        observer(step);
}

// A table and the side file SQLite leaves beside it when a write is cut off. Only files are the closing's:
// anything else of that name is left.
bool removeTableFile(const QString &file, QStringList &failed)
{
    // A folder of this name counts as nothing to remove, so it neither fails the step nor holds
    // the journal back.
    if (QFileInfo(file).isDir())
        return true;
    QString error;
    // The side file goes first. If the table went first and the process stopped there, SQLite
    // could later take the leftover rollback journal for that of a new table with the same name.
    bool removed = removeFileDurably(file + QStringLiteral("-journal"), &error);
    // The short circuit leaves the table in place when its side file could not be removed.
    removed = removed && removeFileDurably(file, &error);
    if (!removed)
        failed << error;
    return removed;
}

} // namespace

QString ClosingJournal::pathOf(const RunPaths &paths, const QString &book)
{
    return QDir(paths.bookFolder(book)).filePath(QStringLiteral(".closing-journal"));
}

QString ClosingJournal::stagingPathOf(const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    return QDir(paths.archiveFolder(book)).filePath(u'.' + closedPeriodName + QStringLiteral(".staging.edb"));
}

bool ClosingJournal::write(const RunPaths &paths, QString *error) const
{
    return IniFile::writeNewFile(pathOf(paths, book), section,
        {{bookKey, book}, {periodKey, period}, {rangeKey, closedPeriodName}, {nextKey, nextPeriod},
            {nextFolderKey, toBoolText(nextFolderExisted)}},
        error);
}

// A missing file leaves *error untouched and an unreadable one sets it, so the caller has to pass
// in an empty string to tell the two apart.
std::optional<ClosingJournal> ClosingJournal::read(const RunPaths &paths, const QString &book, QString *error)
{
    const QString path = pathOf(paths, book);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto value = [&](const QString &key) { return IniFile::value(path, section, key); };
    const std::optional<QString> period = value(periodKey);
    const std::optional<QString> range = value(rangeKey);
    // These names become paths that are later renamed and deleted, so text that is not a period
    // name is refused. The stored book must also match the folder the journal was found in.
    if (!period || !range || value(bookKey) != book || !isPeriodName(*period) || !isPeriodName(*range)) {
        *error = QStringLiteral("期末结账记录“%1”无法读取。").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    ClosingJournal journal {book, *period, *range, value(nextKey).value_or(QString()),
        fromBoolText(value(nextFolderKey).value_or(QString()))};
    if (!journal.nextPeriod.isEmpty() && !isPeriodName(journal.nextPeriod)) {
        *error = QStringLiteral("期末结账记录“%1”无法读取。").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return journal;
}

QStringList finishClosing(
    const RunPaths &paths, const ClosingJournal &journal, RecordTable *live, const ClosingObserver &observer)
{
    QStringList failed;
    QString error;
    const QString &closed = journal.closedPeriodName;
    const QString ownFolder = paths.periodFolder(journal.book, journal.period);
    const QString closedFolder = paths.periodFolder(journal.book, closed);
    // The folder took its new name before the archive did; this is only for a journal of another making.
    if (QFileInfo(ownFolder).isDir() && !QFileInfo::exists(closedFolder)
        && !renameDurably(ownFolder, closedFolder, &error))
        failed << error;

    notify(observer, ClosingStep::WriteClosedRange);
    // The path is built from the closed name, so the folder has to be renamed before this.
    const PeriodSettings settings(paths.periodSettingsPath(journal.book, closed));
    // Written only when the value differs, so a repeated run leaves the settings alone.
    if (settings.text(PeriodSettings::closedRange) != closed
        && !settings.setText(PeriodSettings::closedRange, closed, &error))
        failed << error;

    notify(observer, ClosingStep::RemoveLiveTable);
    // The table has to let go of its file before the file is removed.
    if (live)
        live->closeTable();
    removeTableFile(paths.periodDatabaseFile(journal.book, journal.period), failed);
    removeTableFile(ClosingJournal::stagingPathOf(paths, journal.book, closed), failed);

    if (!failed.isEmpty())
        return failed;
    notify(observer, ClosingStep::RemoveJournal);
    if (!removeFileDurably(ClosingJournal::pathOf(paths, journal.book), &error))
        failed << error;
    return failed;
}

QStringList undoClosing(const RunPaths &paths, const ClosingJournal &journal)
{
    QStringList failed;
    QString error;
    removeTableFile(ClosingJournal::stagingPathOf(paths, journal.book, journal.closedPeriodName), failed);
    if (!journal.nextPeriod.isEmpty()) {
        // The next period is made only when none of its name was listed: a table of that name is this
        // closing's.
        removeTableFile(paths.periodDatabaseFile(journal.book, journal.nextPeriod), failed);
        // A folder that stood there before the closing stays; only one made by the closing goes.
        if (!journal.nextFolderExisted
            && !removeFolderDurably(paths.periodFolder(journal.book, journal.nextPeriod), &error))
            failed << error;
    }
    const QString ownFolder = paths.periodFolder(journal.book, journal.period);
    const QString closedFolder = paths.periodFolder(journal.book, journal.closedPeriodName);
    // Skipped when both names are equal, when the old name is taken, or when there is no renamed
    // folder. An undo that is run again after the rename therefore passes through here without a
    // failure.
    if (ownFolder != closedFolder && !QFileInfo::exists(ownFolder) && QFileInfo(closedFolder).isDir()
        && !renameDurably(closedFolder, ownFolder, &error))
        failed << error;
    if (failed.isEmpty() && !removeFileDurably(ClosingJournal::pathOf(paths, journal.book), &error))
        failed << error;
    return failed;
}

void finishInterruptedClosings(const QString &runDirectory, Prompter &prompter)
{
    const RunPaths paths(runDirectory);
    const QStringList books = QDir(paths.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &book : books) {
        // Declared inside the loop so that it starts empty for each book; text left from an
        // earlier book would make a book without a journal look unreadable.
        QString error;
        const std::optional<ClosingJournal> journal = ClosingJournal::read(paths, book, &error);
        if (!journal) {
            if (!error.isEmpty())
                prompter.message(error, MessageFlag::IconStop, QStringLiteral("错误"));
            continue;
        }
        const QString what = book + QStringLiteral("账套") + journal->period + QStringLiteral("期间");
        // The archive's final name alone decides the direction, whatever other steps were reached.
        const bool closed = QFileInfo::exists(paths.archiveFile(book, journal->closedPeriodName));
        const QStringList failed = closed ? finishClosing(paths, *journal, nullptr) : undoClosing(paths, *journal);
        QString text = what + QStringLiteral("的期末结账上次未能进行到底，")
            + (closed ? QStringLiteral("现已完成结账。") : QStringLiteral("现已恢复为结账前的状态。"));
        if (!failed.isEmpty())
            text = what + QStringLiteral("的期末结账上次未能进行到底，以下步骤仍未完成，下次启动时将再次进行：\n")
                + failed.join(u'\n');
        prompter.message(text, failed.isEmpty() ? MessageFlag::IconInformation : MessageFlag::IconStop,
            failed.isEmpty() ? QStringLiteral("提示") : QStringLiteral("错误"));
    }
}

} // namespace tolvane

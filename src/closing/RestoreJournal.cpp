#include "closing/RestoreJournal.h"

#include "platform/DurableFiles.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "store/DateText.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane {

namespace {

const QString section = QStringLiteral("restore");
const QString periodKey = QStringLiteral("period");
const QString stagingKey = QStringLiteral("staging");
const QString stagingPrefix = QStringLiteral(".restore-");
const QString tableSuffix = QStringLiteral(".edb");

void notify(const RestoreObserver &observer, RestoreStep step)
{
    if (observer)
        observer(step);
}

// Where each of the four pieces stands: live, kept (.before-restore) and staged.
struct Places
{
    Places(const RunPaths &paths, const RestoreSwap &swap)
        : liveTable(paths.periodDatabaseFile(swap.book, swap.period)),
          liveFolder(paths.periodFolder(swap.book, swap.period)), kept(paths.beforeRestoreFolder(swap.book)),
          keptTable(QDir(kept).filePath(swap.period + tableSuffix)), keptFolder(QDir(kept).filePath(swap.period)),
          staging(QDir(paths.bookFolder(swap.book)).filePath(swap.staging)),
          stagedTable(QDir(staging).filePath(swap.period + tableSuffix)),
          stagedFolder(QDir(staging).filePath(swap.period))
    {
    }
    QString liveTable, liveFolder, kept, keptTable, keptFolder, staging, stagedTable, stagedFolder;
};

bool renameIfThere(const QString &from, const QString &to, QStringList &failed)
{
    QString error;
    if (!QFileInfo::exists(from) || QFileInfo::exists(to) || renameDurably(from, to, &error))
        return true;
    failed << error;
    return false;
}

// Before the restored table has the live table's name: the live pieces come back from .before-restore.
QStringList undoSwap(const Places &places)
{
    QStringList failed;
    renameIfThere(places.keptFolder, places.liveFolder, failed);
    renameIfThere(places.keptTable, places.liveTable, failed);
    return failed;
}

// The restored table is in place: the restored settings folder follows it.
QStringList finishSwap(const Places &places)
{
    QStringList failed;
    renameIfThere(places.stagedFolder, places.liveFolder, failed);
    return failed;
}

bool isCommitted(const Places &places)
{
    return !QFileInfo::exists(places.stagedTable) && QFileInfo(places.liveTable).isFile();
}

// The staging folder and then the journal go once nothing is left to do.
QStringList removeLeftovers(const RunPaths &paths, const RestoreSwap &swap, const Places &places)
{
    QStringList failed;
    QString error;
    if (!removeFolderDurably(places.staging, &error))
        failed << error;
    if (failed.isEmpty() && !removeFileDurably(paths.restoreJournalFile(swap.book), &error))
        failed << error;
    return failed;
}

} // namespace

bool RestoreSwap::isStagingName(const QString &name)
{
    return name.startsWith(stagingPrefix) && name.size() > stagingPrefix.size() && !name.contains(u'/')
        && !name.contains(u'\\');
}

bool swapInRestored(const RunPaths &paths, const RestoreSwap &swap, QString *error, const RestoreObserver &observer)
{
    const Places places(paths, swap);
    if (!removeFolderDurably(places.kept, error))
        return false;
    if (!QDir().mkdir(places.kept)) {
        *error = QStringLiteral("无法建立“") + QDir::toNativeSeparators(places.kept) + QStringLiteral("”");
        return false;
    }
    // What was unpacked is on the disk, under its names, before anything of the live data moves.
    syncFolder(places.stagedFolder);
    syncFolder(places.staging);
    syncFolder(paths.bookFolder(swap.book));

    notify(observer, RestoreStep::WriteJournal);
    if (!IniFile::writeNewFile(paths.restoreJournalFile(swap.book), section,
            {{periodKey, swap.period}, {stagingKey, swap.staging}}, error))
        return false;

    const struct
    {
        RestoreStep step;
        const QString &from;
        const QString &to;
    } moves[] {{RestoreStep::KeepLiveTable, places.liveTable, places.keptTable},
        {RestoreStep::KeepLiveFolder, places.liveFolder, places.keptFolder},
        {RestoreStep::PlaceTable, places.stagedTable, places.liveTable},
        {RestoreStep::PlaceFolder, places.stagedFolder, places.liveFolder}};
    for (const auto &move : moves) {
        notify(observer, move.step);
        // A period without a settings folder has none to keep.
        if (move.step == RestoreStep::KeepLiveFolder && !QFileInfo::exists(move.from))
            continue;
        if (renameDurably(move.from, move.to, error))
            continue;
        // The restore failed, so it is undone whole: a restored table already in place goes back first.
        QStringList left;
        if (isCommitted(places) && QFileInfo::exists(places.keptTable))
            renameIfThere(places.liveTable, places.stagedTable, left);
        if (left.isEmpty())
            left = undoSwap(places);
        if (left.isEmpty())
            removeFileDurably(paths.restoreJournalFile(swap.book));
        return false;
    }
    notify(observer, RestoreStep::RemoveJournal);
    // The restore is done either way: a journal left behind is removed by the next start.
    removeFileDurably(paths.restoreJournalFile(swap.book));
    return true;
}

void finishInterruptedRestores(const QString &runDirectory, Prompter &prompter)
{
    const RunPaths paths(runDirectory);
    const QStringList books = QDir(paths.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &book : books) {
        const QString journal = paths.restoreJournalFile(book);
        QString named; // the staging folder the journal names, which is left to it
        if (QFileInfo::exists(journal)) {
            const RestoreSwap swap {book, IniFile::value(journal, section, periodKey).value_or(QString()),
                IniFile::value(journal, section, stagingKey).value_or(QString())};
            if (!isPeriodName(swap.period) || !RestoreSwap::isStagingName(swap.staging)) {
                prompter.message(QStringLiteral("数据恢复记录“%1”无法读取。").arg(QDir::toNativeSeparators(journal)),
                    MessageFlag::IconStop, QStringLiteral("错误"));
                continue;
            }
            named = swap.staging;
            const Places places(paths, swap);
            const bool committed = isCommitted(places);
            QStringList left = committed ? finishSwap(places) : undoSwap(places);
            if (left.isEmpty())
                left = removeLeftovers(paths, swap, places);
            const QString what
                = book + QStringLiteral("账套") + swap.period + QStringLiteral("期间的数据恢复上次未能进行到底，");
            QString text
                = what + (committed ? QStringLiteral("现已完成恢复。") : QStringLiteral("现已恢复为恢复前的状态。"));
            if (!left.isEmpty())
                text = what + QStringLiteral("以下步骤仍未完成，下次启动时将再次进行：\n") + left.join(u'\n');
            prompter.message(text, left.isEmpty() ? MessageFlag::IconInformation : MessageFlag::IconStop,
                left.isEmpty() ? QStringLiteral("提示") : QStringLiteral("错误"));
        }
        // A restore cut off before its journal changed nothing but its own staging folder.
        const QStringList stagings
            = QDir(paths.bookFolder(book)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &staging : stagings)
            if (staging != named && RestoreSwap::isStagingName(staging))
                removeFolderDurably(QDir(paths.bookFolder(book)).filePath(staging));
    }
}

} // namespace tolvane

#include "closing/ReverseClosing.h"

#include "closing/TableSums.h"
#include "platform/DurableFiles.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/RunPaths.h"
#include "store/ValueForms.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane {

namespace {

const QString tableSuffix = QStringLiteral(".edb");
const QString section = QStringLiteral("reverse");
const QString periodKey = QStringLiteral("period");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// There while a reverse closing of the book is not finished; hidden, so neither a book nor a period.
QString journalPathOf(const RunPaths &paths, const QString &book)
{
    return paths.reverseClosingJournalFile(book);
}

// The copy is made under this name in the book folder before it takes the period's.
QString stagingPathOf(const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    return QDir(paths.bookFolder(book)).filePath(u'.' + closedPeriodName + QStringLiteral(".reverse.edb"));
}

void notify(const ReverseObserver &observer, ReverseStep step)
{
    if (observer)
        observer(step);
}

// A table and the side file SQLite leaves beside it when a write is cut off. Only files are the reverse
// closing's: anything else of that name is left.
void removeTableFile(const QString &file, QStringList &failed)
{
    if (QFileInfo(file).isDir())
        return;
    QString error;
    if (!removeFileDurably(file + QStringLiteral("-journal"), &error) || !removeFileDurably(file, &error))
        failed << error;
}

// While the archive is there the period is closed: the copy (staged or under the period's name, which was
// free when the reverse closing began) is removed, then the journal.
QStringList undoReverse(const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    QStringList failed;
    removeTableFile(stagingPathOf(paths, book, closedPeriodName), failed);
    if (QFileInfo::exists(paths.archiveFile(book, closedPeriodName)))
        removeTableFile(paths.periodDatabaseFile(book, closedPeriodName), failed);
    QString error;
    if (failed.isEmpty() && !removeFileDurably(journalPathOf(paths, book), &error))
        failed << error;
    return failed;
}

// The archive is gone: the period is open again and only the leftovers go.
QStringList finishReverse(const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    QStringList failed;
    removeTableFile(stagingPathOf(paths, book, closedPeriodName), failed);
    QString error;
    if (failed.isEmpty() && !removeFileDurably(journalPathOf(paths, book), &error))
        failed << error;
    return failed;
}

// The archive's records copied to the staging file with their status cleared, checked and synced. The
// archive is only read.
bool stageCopy(const QString &archiveFile, const QString &staging, QString *error)
{
    RecordTable archive;
    if (!archive.openTable(archiveFile)) {
        *error = archive.lastError();
        return false;
    }
    return copyWithStatus(
        archive, staging, QString(), QStringLiteral("恢复的期间数据“%1”与结账备份不一致。").arg(shown(staging)), error);
}

QString failed(
    const RunPaths &paths, const QString &book, const QString &closedPeriodName, const QString &reason, bool undo)
{
    QString text = QStringLiteral("反结账未能完成：") + reason;
    const QStringList left = undo ? undoReverse(paths, book, closedPeriodName) : QStringList();
    if (left.isEmpty())
        return text + QStringLiteral("\n结账备份和当前期间都保持原样。");
    return text + QStringLiteral("\n以下步骤未能撤销，下次启动时将再次撤销：\n") + left.join(u'\n');
}

} // namespace

QStringList closedPeriodArchives(const RunPaths &paths, const QString &book)
{
    const QStringList files
        = QDir(paths.archiveFolder(book))
              .entryList({QStringLiteral("*") + tableSuffix}, QDir::Files | QDir::CaseSensitive, QDir::Unsorted);
    QStringList archives;
    for (const QString &file : files)
        if (!file.startsWith(u'.'))
            archives << file;
    return archives;
}

QString latestClosedArchive(const QStringList &archives)
{
    const auto startOf = [](const QString &name) {
        return parseDateText(QStringView(name).left(name.indexOf(u'-'))).value_or(QDate());
    };
    QString latest;
    for (const QString &name : archives)
        if (latest.isEmpty() || startOf(name) > startOf(latest))
            latest = name;
    return latest;
}

QString successorOf(const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    const std::optional<DateRange> range = parseClosedPeriodName(closedPeriodName);
    if (!range)
        return QString();
    const QString next = toDateText(range->second.addDays(1));
    return QFileInfo(paths.periodDatabaseFile(book, next)).isFile() ? next : QString();
}

std::optional<QString> reverseClosingRefusal(
    const RunPaths &paths, const QString &book, const QString &closedPeriodName)
{
    if (QFileInfo::exists(paths.closingJournalFile(book)) || QFileInfo::exists(journalPathOf(paths, book)))
        return QStringLiteral("本账套上次的期末结账或反结账尚未完成，请重新启动程序。");
    if (!isPeriodName(closedPeriodName) || !QFileInfo(paths.archiveFile(book, closedPeriodName)).isFile())
        return QStringLiteral("找不到已结账期间“%1”的备份。").arg(closedPeriodName);
    // The copy must not take the place of a table that is there.
    const QString table = paths.periodDatabaseFile(book, closedPeriodName);
    if (QFileInfo::exists(table))
        return QStringLiteral("账套中已经有期间“%1”的数据库“%2”。").arg(closedPeriodName, shown(table));
    const QString folder = paths.periodFolder(book, closedPeriodName);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("找不到期间的设置文件夹“%1”。").arg(shown(folder));
    return std::nullopt;
}

QString reverseClosing(
    const RunPaths &paths, const QString &book, const QString &closedPeriodName, const ReverseObserver &observer)
{
    if (const std::optional<QString> refusal = reverseClosingRefusal(paths, book, closedPeriodName))
        return failed(paths, book, closedPeriodName, *refusal, false);
    QString error;
    notify(observer, ReverseStep::WriteJournal);
    if (!IniFile::writeNewFile(journalPathOf(paths, book), section, {{periodKey, closedPeriodName}}, &error))
        return failed(paths, book, closedPeriodName, error, false);
    notify(observer, ReverseStep::StageCopy);
    const QString archive = paths.archiveFile(book, closedPeriodName);
    const QString staging = stagingPathOf(paths, book, closedPeriodName);
    if (!stageCopy(archive, staging, &error))
        return failed(paths, book, closedPeriodName, error, true);
    notify(observer, ReverseStep::CommitCopy);
    if (!renameDurably(staging, paths.periodDatabaseFile(book, closedPeriodName), &error))
        return failed(paths, book, closedPeriodName, error, true);
    notify(observer, ReverseStep::RemoveArchive);
    QStringList left;
    removeTableFile(archive, left);
    if (!left.isEmpty())
        return failed(paths, book, closedPeriodName, left.join(u'\n'), true);
    notify(observer, ReverseStep::RemoveJournal);
    // The period is open again either way: a journal left behind is removed by the next start.
    removeFileDurably(journalPathOf(paths, book), &error);
    return QString();
}

void finishInterruptedReverseClosings(const QString &runDirectory, Prompter &prompter)
{
    const RunPaths paths(runDirectory);
    const QStringList books = QDir(paths.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &book : books) {
        const QString journal = journalPathOf(paths, book);
        if (!QFileInfo::exists(journal))
            continue;
        const QString period = IniFile::value(journal, section, periodKey).value_or(QString());
        if (!isPeriodName(period)) {
            prompter.message(QStringLiteral("反结账记录“%1”无法读取。").arg(shown(journal)), MessageFlag::IconStop,
                QStringLiteral("错误"));
            continue;
        }
        const QString what = book + QStringLiteral("账套") + period + QStringLiteral("期间");
        const bool reopened = !QFileInfo::exists(paths.archiveFile(book, period));
        const QStringList left = reopened ? finishReverse(paths, book, period) : undoReverse(paths, book, period);
        QString text = what + QStringLiteral("的反结账上次未能进行到底，")
            + (reopened ? QStringLiteral("现已完成反结账。") : QStringLiteral("现已恢复为已结账的状态。"));
        if (!left.isEmpty())
            text = what + QStringLiteral("的反结账上次未能进行到底，以下步骤仍未完成，下次启动时将再次进行：\n")
                + left.join(u'\n');
        prompter.message(text, left.isEmpty() ? MessageFlag::IconInformation : MessageFlag::IconStop,
            left.isEmpty() ? QStringLiteral("提示") : QStringLiteral("错误"));
    }
}

} // namespace tolvane

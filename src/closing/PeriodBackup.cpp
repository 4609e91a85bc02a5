#include "closing/PeriodBackup.h"

#include "app/AppState.h"
#include "closing/RestoreJournal.h"
#include "platform/Clock.h"
#include "platform/DurableFiles.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "platform/ZipArchive.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace tolvane {

namespace {

const QString filter = QStringLiteral("数据备份文件(*.qjb)|*.qjb");
const QString extension = QStringLiteral("qjb");
const QString settingsFile = QStringLiteral("peizhi.ini");
const QString errorCaption = QStringLiteral("错误");

// What a restore unpacks at most: a table of a cashier's period is far smaller, and an entry that claims more,
// or far more than its compressed bytes would ever give, is a trap for the disk.
constexpr qint64 largestEntry = qint64(2) << 30;
constexpr qint64 largestRatio = 100;
constexpr qint64 ratioAllowance = qint64(1) << 20; // small files may compress oddly

// The period's table is closed while its files are copied, and open again afterwards unless the program is
// ending.
class PeriodTableClosed
{
public:
    PeriodTableClosed(AppState &state, Prompter &prompter) : m_state(state), m_prompter(prompter)
    {
        m_state.periodTable.closeTable();
    }
    ~PeriodTableClosed()
    {
        if (m_state.isEnding() || m_state.periodTable.openTable(m_state.currentPeriodPath))
            return;
        m_prompter.message(QStringLiteral("本期账务数据库无法打开：") + m_state.periodTable.lastError(),
            MessageFlag::IconInformation, errorCaption);
    }
    PeriodTableClosed(const PeriodTableClosed &) = delete;
    PeriodTableClosed &operator=(const PeriodTableClosed &) = delete;

private:
    AppState &m_state;
    Prompter &m_prompter;
};

QString tableEntryName(const AppState &state)
{
    return state.currentPeriodName + QStringLiteral(".edb");
}

QString uniqueBeside(const QString &path)
{
    return path + QStringLiteral(".") + QString::number(QRandomGenerator::global()->generate(), 36)
        + QStringLiteral(".part");
}

// The files of the settings folder, as they go into F + "1": plain files only, under their names.
QList<ZipSource> settingsSources(const QString &folder)
{
    QList<ZipSource> sources;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files)
        sources.append({file.fileName(), file.filePath()});
    return sources;
}

bool writePair(const AppState &state, const QString &target, QString *error)
{
    const QString companion = target + QStringLiteral("1");
    const QString tableTemporary = uniqueBeside(target);
    const QString settingsTemporary = uniqueBeside(companion);
    bool written = writeZipArchive(tableTemporary,
                       {{tableEntryName(state), RunPaths::periodDatabaseFileOf(state.currentPeriodPath)}}, error)
        && writeZipArchive(settingsTemporary, settingsSources(state.currentPeriodPath), error);
    // The cashier chose the file: a failure names it, not the part written beside it.
    if (!written && error) {
        error->replace(tableTemporary, target);
        error->replace(settingsTemporary, companion);
    }
    written = written && replaceDurably(settingsTemporary, companion, error)
        && replaceDurably(tableTemporary, target, error);
    QFile::remove(tableTemporary);
    QFile::remove(settingsTemporary);
    return written;
}

// The name of the chosen file names the book and the period as the default name does: "<book> <period>",
// then the end of the name or "-" (the date of the backup) or ".". A mere substring would take the backup of
// book "乙甲" for one of book "甲".
bool namesOpenPeriod(const AppState &state, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QString prefix = state.currentBookName + QLatin1Char(' ') + state.currentPeriodName;
    if (!name.startsWith(prefix))
        return false;
    const QString rest = name.mid(prefix.size());
    return rest.isEmpty() || rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('.'));
}

// A name that unpacks as a file of the folder itself: no path, nothing hidden, nothing a file name cannot
// hold.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool isTooLarge(const ZipEntry &entry)
{
    return entry.size > largestEntry || entry.size > largestRatio * entry.compressedSize + ratioAllowance;
}

bool isSafeEntry(const ZipEntry &entry)
{
    return entry.plainFile && isPlainFileName(entry.name) && !isTooLarge(entry);
}

QString notOurs(const QString &path)
{
    return QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”不是本期账务的备份文件");
}

// Why the archive at path is refused.
QString refusal(const ZipReader &archive, const QString &path)
{
    for (const ZipEntry &entry : archive.entries())
        if (isTooLarge(entry))
            return QStringLiteral("“") + QDir::toNativeSeparators(path) + QStringLiteral("”中的“") + entry.name
                + QStringLiteral("”解压后过大");
    return notOurs(path);
}

// The .qjb holds the period's table and nothing else.
bool checkTableArchive(const AppState &state, const ZipReader &archive, const QString &path, QString *error)
{
    const QList<ZipEntry> &entries = archive.entries();
    if (entries.size() == 1 && isSafeEntry(entries.first()) && entries.first().name == tableEntryName(state))
        return true;
    *error = refusal(archive, path);
    return false;
}

// The companion holds plain files of the settings folder, its settings among them.
bool checkSettingsArchive(const ZipReader &archive, const QString &path, QString *error)
{
    QSet<QString> names;
    qint64 total = 0;
    for (const ZipEntry &entry : archive.entries()) {
        if (!isSafeEntry(entry) || names.contains(entry.name) || (total += entry.size) > largestEntry)
            break;
        names.insert(entry.name);
    }
    if (names.size() == archive.entries().size() && names.contains(settingsFile))
        return true;
    *error = refusal(archive, path);
    return false;
}

bool extractAll(ZipReader &archive, const QString &folder, QString *error)
{
    for (int i = 0; i < archive.entries().size(); ++i) {
        if (!archive.extract(i, QDir(folder).filePath(archive.entries().at(i).name))) {
            *error = archive.error();
            return false;
        }
    }
    return true;
}

bool stagedTableIsJournal(const QString &file, const QString &path, QString *error)
{
    RecordTable staged;
    if (!staged.openTable(file) || !journalLayoutProblem(staged.fields()).isEmpty()) {
        *error = notOurs(path);
        return false;
    }
    return true;
}

// Unpacks the pair beside the live data, checks it, then swaps it in; the live table and settings are kept in
// <book>/.before-restore until the next restore.
bool restorePair(const AppState &state, const QString &source, QString *error, const RestoreObserver &observer)
{
    const QString companion = source + QStringLiteral("1");
    if (!QFileInfo(companion).isFile()) {
        *error
            = QStringLiteral("找不到配套的设置备份文件“") + QDir::toNativeSeparators(companion) + QStringLiteral("”");
        return false;
    }
    ZipReader table(source);
    ZipReader settings(companion);
    if (!table.isOpen() || !settings.isOpen()) {
        *error = table.isOpen() ? settings.error() : table.error();
        return false;
    }
    if (!checkTableArchive(state, table, source, error) || !checkSettingsArchive(settings, companion, error))
        return false;

    const RunPaths paths(state.runDirectory());
    const QString bookFolder = paths.bookFolder(state.currentBookName);
    QTemporaryDir staging(bookFolder + QStringLiteral("/.restore-XXXXXX"));
    const int stagingCause = errno;
    const QString stagedTable = staging.filePath(tableEntryName(state));
    const QString stagedFolder = staging.filePath(state.currentPeriodName);
    if (!staging.isValid() || ::mkdir(QFile::encodeName(stagedFolder).constData(), 0755) != 0) {
        const int cause = staging.isValid() ? errno : stagingCause;
        *error = QStringLiteral("无法在“") + QDir::toNativeSeparators(bookFolder)
            + QStringLiteral("”中建立临时文件夹：") + fileErrorCause(cause);
        return false;
    }
    if (!table.extract(0, stagedTable)) {
        *error = table.error();
        return false;
    }
    if (!extractAll(settings, stagedFolder, error) || !stagedTableIsJournal(stagedTable, source, error))
        return false;

    const RestoreSwap swap {state.currentBookName, state.currentPeriodName, QFileInfo(staging.path()).fileName()};
    return swapInRestored(paths, swap, error, observer);
}

} // namespace

QString defaultBackupName(const AppState &state)
{
    return state.currentBookName + QLatin1Char(' ') + state.currentPeriodName + QLatin1Char('-')
        + toDateText(state.clock().today());
}

bool backupPeriod(AppState &state, Prompter &prompter, FileChooser &files)
{
    const PeriodTableClosed closed(state, prompter);
    const std::optional<QString> target
        = files.chooseSaveFile(QStringLiteral("请选择您要备份到的目录"), filter, extension, defaultBackupName(state));
    if (!target)
        return false;
    QString error;
    if (!writePair(state, *target, &error)) {
        prompter.message(
            QStringLiteral("备份失败，没有写成备份文件：") + error, MessageFlag::IconInformation, errorCaption);
        return false;
    }
    prompter.message(
        state.currentBookName + QLatin1Char(' ') + state.currentPeriodName + QStringLiteral("期间，备份成功。"),
        MessageFlag::IconInformation, QStringLiteral("备份"));
    return true;
}

bool restorePeriod(AppState &state, Prompter &prompter, FileChooser &files, const RestoreObserver &observer)
{
    const PeriodTableClosed closed(state, prompter);
    const std::optional<QString> source
        = files.chooseOpenFile(QStringLiteral("请选择您要恢复的数据库"), filter, extension);
    if (!source)
        return false;
    if (!namesOpenPeriod(state, *source)) {
        prompter.message(QStringLiteral("选择文件不是本期账务，恢复失败。"), MessageFlag::Ok, QStringLiteral("提示"));
        return false;
    }
    if (prompter.message(QStringLiteral("这将会覆盖当前数据！您确定要要导入数据吗？"), MessageFlag::OkCancel)
        != MessageAnswer::Ok)
        return false;
    QString error;
    if (!restorePair(state, *source, &error, observer)) {
        prompter.message(
            QStringLiteral("恢复失败，当前数据未作改动：") + error, MessageFlag::IconInformation, errorCaption);
        return false;
    }
    prompter.message(state.currentBookName + QLatin1Char('-') + state.currentPeriodName + QStringLiteral("恢复成功。"),
        MessageFlag::IconInformation, QStringLiteral("恢复"));
    prompter.message(QStringLiteral("数据恢复成功，需要重新启动程序。"), MessageFlag::Ok, QStringLiteral("提示"));
    state.endProgram();
    return true;
}

} // namespace tolvane

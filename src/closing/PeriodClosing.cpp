/*
 * Closes a period as a journaled sequence of disk steps. closePeriod builds a Closing for one
 * call; its run first makes the checks that need no undo (closingRefusal, an open table,
 * planNextPeriod), then writes the journal, stages the archive, makes the next period if one is
 * planned, renames the settings folder and gives the staged archive its final name. A failure
 * after the journal is written is rolled back from that journal; once the archive has its name,
 * finishClosing takes over and its leftovers are reported, not undone. m_journal and
 * m_nextSettings carry the plan from planNextPeriod to the later steps.
 */
#include "closing/PeriodClosing.h"

#include "books/BookCatalog.h"
#include "closing/TableSums.h"
#include "platform/DurableFiles.h"
#include "platform/IniFile.h"
#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/Money.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"
#include "store/TableCreation.h"
#include "store/ValueForms.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace tolvane {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A text read as a whole number: leading blanks skipped, the digits up to the first other character, 0 for
// none.
int leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    const bool negative = trimmed.startsWith(u'-');
    // Nine digits at most, so that the number fits an int: "12期" gives 12, "-3" gives -3, and
    // "1234567890" loses its last digit.
    for (qsizetype i = negative ? 1 : 0; i < trimmed.size() && trimmed.at(i).isDigit() && digits < 9; ++i)
        ++digits;
    const int number = trimmed.mid(negative ? 1 : 0, digits).toInt();
    return negative ? -number : number;
}

// One closing, good for a single run. The request, the table, the prompter and the observer are
// held by reference, so the object must not outlive the closePeriod call that builds it.
class Closing
{
public:
    Closing(const ClosingRequest &request, RecordTable &live, Prompter &prompter, const ClosingObserver &observer)
        : m_request(request), m_paths(request.runDirectory), m_live(live), m_prompter(prompter), m_observer(observer)
    {
        // Filled in here because staging and failed read closedPeriodName from the journal, failed
        // even when the request is refused at once.
        m_journal.book = request.book;
        m_journal.period = request.period;
        m_journal.closedPeriodName = closedPeriodName(request.start, request.end);
    }

    ClosingOutcome run();

private:
    // Called just before the step it names, so an observer meets the state that the earlier steps
    // left.
    void notify(ClosingStep step) const
    {
        if (m_observer)
            m_observer(step);
    }
    QString archiveFolder() const { return m_paths.archiveFolder(m_request.book); }
    QString staging() const
    {
        return ClosingJournal::stagingPathOf(m_paths, m_request.book, m_journal.closedPeriodName);
    }
    // Reads the folder under the period's present name, so it must be called before run renames
    // that folder.
    PeriodSettings ownSettings() const
    {
        return PeriodSettings(m_paths.periodSettingsPath(m_request.book, m_request.period));
    }
    bool planNextPeriod(QString *error);
    bool stageArchive(QString *error);
    bool createNextPeriod(QString *error);
    ClosingOutcome failed(const QString &reason, bool undo);

    const ClosingRequest &m_request;
    const RunPaths m_paths;
    RecordTable &m_live;
    Prompter &m_prompter;
    const ClosingObserver &m_observer;
    ClosingJournal m_journal;
    QList<std::pair<QString, QString>> m_nextSettings;
};

bool Closing::planNextPeriod(QString *error)
{
    // The next period is named by the day after the end: closing up to 31 January gives the
    // DateText of 1 February.
    const QString next = toDateText(m_request.end.addDays(1));
    // With another period in the list, or the next start's name, this returns true and leaves
    // nextPeriod empty; run reads that as nothing to create and goes on closing.
    const QStringList periods = listPeriods(m_request.runDirectory, m_request.book);
    // Only the period being closed is open, and no period is named by the next start.
    if (periods.size() >= 2 || periods.contains(next))
        return true;
    const PeriodSettings own = ownSettings();
    // An unreadable last record stops the closing here, before the journal exists, so there is
    // nothing to undo.
    const std::optional<QString> balances = closingBankBalancesOf(m_live, own, m_request.multiBankAccounts);
    if (!balances) {
        *error = QStringLiteral("银行账户的期末余额无法读取：") + m_live.lastError();
        return false;
    }
    // These texts become the next period's opening amounts, so one that does not parse is turned
    // down before it can be stored.
    if (!Money::tryParse(m_request.closingCash) || !Money::tryParse(m_request.closingBank)) {
        *error = QStringLiteral("本期结余不是金额。");
        return false;
    }
    m_journal.nextPeriod = next;
    // Noted before createNextPeriod may make the folder; afterwards an older folder could not be
    // told from a new one.
    m_journal.nextFolderExisted = QFileInfo::exists(m_paths.periodFolder(m_request.book, next));
    // Built in memory while the settings are still under the period's own name, and written by
    // createNextPeriod. The period number goes up by one from its leading digits: "5" gives "6",
    // and a missing number counts as 0 and gives "1".
    m_nextSettings = {
        {PeriodSettings::openingCash, m_request.closingCash},
        {PeriodSettings::openingBank, m_request.closingBank},
        {PeriodSettings::unitName, own.text(PeriodSettings::unitName).value_or(QString())},
        {PeriodSettings::startDate, next},
        {PeriodSettings::periodNumber,
            QString::number(leadingNumber(own.text(PeriodSettings::periodNumber).value_or(QString())) + 1)},
        {PeriodSettings::accountOpenings, *balances},
        {PeriodSettings::accountNames, own.text(PeriodSettings::accountNames).value_or(QString())},
    };
    return true;
}

// A copy of the live table with every record closed, checked against it and synced, under a name of its own
// beside the archive's place. The live table is only read.
bool Closing::stageArchive(QString *error)
{
    // A staged copy left by an earlier attempt is this closing's to replace; the copy refuses anything else.
    const QString file = staging();
    // The "-journal" file goes first: if its removal fails, the staged copy is still there and the
    // next attempt enters this branch again. In the other order a leftover "-journal" would no
    // longer be noticed.
    if (QFileInfo(file).isFile()
        && (!removeFileDurably(file + QStringLiteral("-journal"), error) || !removeFileDurably(file, error)))
        return false;
    return copyWithStatus(
        m_live, file, QStringLiteral("结账"), QStringLiteral("结账备份“%1”与本期数据不一致。").arg(shown(file)), error);
}

// Makes the table, then the folder, then the settings inside it. A failure at any point returns
// the reason in *error, and run undoes the closing through the journal.
bool Closing::createNextPeriod(QString *error)
{
    const QString &next = m_journal.nextPeriod;
    if (!createPeriodDatabase(m_request.runDirectory, m_request.book + u'/' + next, m_prompter)) {
        *error = m_request.book + QStringLiteral("的") + next + QStringLiteral("新期间未能创建。");
        return false;
    }
    // The new table has to be on disk before run reaches the archive's final rename, after which
    // nothing is rolled back.
    if (!syncFile(m_paths.periodDatabaseFile(m_request.book, next), error))
        return false;
    const QString folder = m_paths.periodFolder(m_request.book, next);
    // A folder already there is used as it is. mkdir makes one level only, so the book's folder
    // must exist.
    if (!QFileInfo(folder).isDir() && !QDir(m_paths.bookFolder(m_request.book)).mkdir(next)) {
        *error = QStringLiteral("无法建立文件夹“%1”。").arg(shown(folder));
        return false;
    }
    // The new folder's entry is kept in the book's folder, so that is the one to sync.
    syncFolder(m_paths.bookFolder(m_request.book));
    // Fresh settings: a folder left by a deleted period of that date holds settings that are not the new one's.
    return IniFile::writeNewFile(
        m_paths.periodSettingsPath(m_request.book, next), QStringLiteral("csz"), m_nextSettings, error);
}

// `undo` is false up to and including the writing of the journal and true for the steps after it.
// Without it the list of leftovers is empty and the text says that the period is unchanged; with
// it, steps that undoClosing could not take back are named in the message.
ClosingOutcome Closing::failed(const QString &reason, bool undo)
{
    ClosingOutcome outcome;
    outcome.closedPeriodName = m_journal.closedPeriodName;
    outcome.failure = QStringLiteral("期末结账未能完成：") + reason;
    const QStringList left = undo ? undoClosing(m_paths, m_journal) : QStringList();
    if (left.isEmpty())
        outcome.failure += QStringLiteral("\n本期间的数据、设置和文件都保持结账前的状态。");
    else
        outcome.failure += QStringLiteral("\n以下步骤未能撤销，下次启动时将再次撤销：\n") + left.join(u'\n');
    return outcome;
}

ClosingOutcome Closing::run()
{
    // Tested again although the window has asked already, since the files may have changed while
    // the cashier was answering.
    if (const std::optional<QString> refusal = closingRefusal(m_request))
        return failed(*refusal, false);
    if (!m_live.isOpen())
        return failed(QStringLiteral("本期间的数据库没有打开。"), false);
    QString error;
    if (!planNextPeriod(&error))
        return failed(error, false);
    const QString archiveRoot = m_paths.archiveRoot();
    if (!QFileInfo(archiveFolder()).isDir() && !QDir(archiveRoot).mkdir(m_request.book))
        return failed(QStringLiteral("无法建立文件夹“%1”。").arg(shown(archiveFolder())), false);

    notify(ClosingStep::WriteJournal);
    // Must precede the first step it describes, or a crash during staging would leave no record of
    // the closing.
    if (!m_journal.write(m_paths, &error))
        return failed(error, false);
    notify(ClosingStep::StageArchive);
    if (!stageArchive(&error))
        return failed(error, true);
    if (!m_journal.nextPeriod.isEmpty()) {
        notify(ClosingStep::CreateNextPeriod);
        if (!createNextPeriod(&error))
            return failed(error, true);
    }
    const QString ownFolder = m_paths.periodFolder(m_request.book, m_request.period);
    const QString closedFolder = m_paths.periodFolder(m_request.book, m_journal.closedPeriodName);
    // The closed range may give the name the folder already has; there is then nothing to rename,
    // and closingRefusal lets the same case through.
    if (ownFolder != closedFolder) {
        notify(ClosingStep::RenameSettingsFolder);
        if (!renameDurably(ownFolder, closedFolder, &error))
            return failed(error, true);
    }
    notify(ClosingStep::CommitArchive);
    // The point of no return. A step that may still need undoing has to stay above this rename.
    if (!renameDurably(staging(), m_paths.archiveFile(m_request.book, m_journal.closedPeriodName), &error))
        return failed(error, true);

    ClosingOutcome outcome;
    outcome.closed = true;
    outcome.closedPeriodName = m_journal.closedPeriodName;
    outcome.nextPeriod = m_journal.nextPeriod;
    // Failures in here come back as a list and leave `closed` true.
    outcome.unfinished = finishClosing(m_paths, m_journal, &m_live, m_observer);
    return outcome;
}

} // namespace

std::optional<QString> closingBankBalancesOf(
    const RecordTable &live, const PeriodSettings &settings, bool multiBankAccounts)
{
    // An empty text is a valid answer here; callers know a failure by the missing value.
    if (!multiBankAccounts)
        return QString();
    const QStringList openings = settings.list(PeriodSettings::accountOpenings).value_or(QStringList());
    // The openings decide how many accounts there are, up to maxBankAccounts: three openings give
    // the balance fields of accounts 1, 2 and 3.
    const qsizetype count = std::min<qsizetype>(openings.size(), maxBankAccounts);
    const qint64 last = live.recordCount();
    if (last == 0)
        return joinCommaList(openings.mid(0, count));
    std::vector<int> fields;
    for (int k = 1; k <= count; ++k)
        fields.push_back(JournalField::accountBalance(k));
    QStringList balances;
    // First and last record are the same, so one record is read. Its views are copied into
    // QStrings in the order of the fields, which keeps the balance of account k at place k of the
    // list.
    const bool read
        = live.scanTextFields(last, last, fields, [&balances](qint64, std::span<const QByteArrayView> texts) {
              for (const QByteArrayView text : texts)
                  balances << QString::fromUtf8(text);
          });
    if (!read)
        return std::nullopt;
    return joinCommaList(balances);
}

std::optional<QString> closingRefusal(const ClosingRequest &request)
{
    // Equal dates pass, so a single day can be closed.
    if (!request.start.isValid() || !request.end.isValid() || request.start > request.end)
        return QStringLiteral("结账截止日期选择有误");
    const RunPaths paths(request.runDirectory);
    const QString closed = closedPeriodName(request.start, request.end);
    // The journal's path depends on the book alone, so an unfinished closing of another range
    // blocks this one too.
    if (QFileInfo::exists(ClosingJournal::pathOf(paths, request.book)))
        return QStringLiteral("本账套上次的期末结账尚未完成，请重新启动程序。");
    if (QFileInfo::exists(paths.reverseClosingJournalFile(request.book)))
        return QStringLiteral("本账套上次的反结账尚未完成，请重新启动程序。");
    // The old archive would be lost under the new one.
    if (QFileInfo::exists(paths.archiveFile(request.book, closed)))
        return QStringLiteral("已结账期间“%1”的备份已经存在，不能再次结账。").arg(closed);
    const QString ownFolder = paths.periodFolder(request.book, request.period);
    if (!QFileInfo(ownFolder).isDir())
        return QStringLiteral("找不到本期间的设置文件夹“%1”。").arg(shown(ownFolder));
    const QString closedFolder = paths.periodFolder(request.book, closed);
    // Tests for existence, not for a folder, because a plain file of that name would also be in
    // the way.
    if (closedFolder != ownFolder && QFileInfo::exists(closedFolder))
        return QStringLiteral("文件夹“%1”已经存在，本期间的设置文件夹不能改用这个名称。").arg(shown(closedFolder));
    return std::nullopt;
}

ClosingOutcome closePeriod(
    const ClosingRequest &request, RecordTable &live, Prompter &prompter, const ClosingObserver &observer)
{
    return Closing(request, live, prompter, observer).run();
}

} // namespace tolvane

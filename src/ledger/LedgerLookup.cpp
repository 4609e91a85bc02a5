/*
 * Searches the open period's table or a run of closed period archives, puts the matches into the
 * shared result list and tells the user the outcome. A query first has its bounds readied in
 * place, then the entries are found, and the list appends or merges them. A filter works on the
 * listed rows alone and reads no table. Searches and filters that run to their end copy the list
 * to its mirror, which is what hidden rows are later restored from. The origin of the list is
 * remembered between calls, so that a plain search does not append to archive matches.
 */
#include "ledger/LedgerLookup.h"

#include "ledger/LedgerListModel.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace tolvane {

namespace {

const QString notice = QStringLiteral("提示");
const QString failure = QStringLiteral("错误");

} // namespace

LedgerLookup::LedgerLookup(LedgerListModel &list, Prompter &prompter, QString searchResultPath)
    : m_list(list), m_prompter(prompter), m_searchResultPath(std::move(searchResultPath))
{
}

// True means refused, the reverse of boundsReady, so callers return false at once and leave list
// and mirror untouched.
bool LedgerLookup::refuseWithoutField(const LedgerQuery &query)
{
    if (!query.field.isEmpty())
        return false;
    m_prompter.message(QStringLiteral("未选择查找条件。"), MessageFlag::Ok, notice);
    return true;
}

// A false return has already told the user, so callers add no message of their own.
bool LedgerLookup::boundsReady(LedgerQuery &query, BoundsUse use)
{
    if (prepareLedgerQuery(query, use))
        return true;
    m_prompter.message(incompleteRangeMessage(query.field), MessageFlag::IconInformation, QStringLiteral("提示窗口"));
    return false;
}

// An empty period stands for the open period, and the error message then names the table instead.
// An empty vector means that the walk ran and matched nothing; nullopt means incomplete bounds or
// an unreadable table, and the list is then unchanged.
std::optional<std::vector<qint64>> LedgerLookup::runLedgerSearch(
    RecordTable &table, LedgerQuery &query, const QString &period, bool writeNow)
{
    if (!boundsReady(query, BoundsUse::Search)) {
        return std::nullopt;
    }
    QString error;
    std::optional<QList<LedgerEntry>> found = findLedgerEntries(table, query, period, &error);
    if (!found) {
        m_prompter.message(QStringLiteral("无法读取“%1”：%2").arg(period.isEmpty() ? table.tableName() : period, error),
            MessageFlag::IconStop, failure);
        return std::nullopt;
    }
    // The record numbers are copied out before the entries are moved into the list, as found must
    // not be read after that.
    std::vector<qint64> records;
    records.reserve(found->size());
    for (const LedgerEntry &entry : std::as_const(*found))
        records.push_back(entry.record);
    m_list.appendEntries(std::move(*found));
    if (writeNow)
        writeResult(table, records);
    const QString count = QString::number(records.size()) + QStringLiteral(" 个记录。");
    const QString said = period.isEmpty() ? QStringLiteral("一共找到 ") : period + QStringLiteral("期间找到 ");
    m_prompter.message(said + count);
    return records;
}

// The numbers in records point into this table, so it must be the one they were found in.
void LedgerLookup::writeResult(RecordTable &table, const std::vector<qint64> &records)
{
    // Nothing reads the table: a failure to write it spoils nothing of the search.
    if (QString error; !writeSearchResult(table, records, m_searchResultPath, &error))
        m_prompter.message(QStringLiteral("查找结果未能存入找到库：") + error, MessageFlag::IconExclamation, failure);
}

// True says only that a field was chosen: incomplete bounds or a failed read also give true, after
// their message.
bool LedgerLookup::search(RecordTable &period, LedgerQuery &query)
{
    if (refuseWithoutField(query))
        return false;
    // An archive list is dropped before the walk, so it is gone even if the walk fails. Matches
    // from earlier searches of the open period stay and are added to.
    if (m_listFromArchives) {
        m_list.clear();
        m_listFromArchives = false;
    }
    runLedgerSearch(period, query, QString(), true);
    m_list.keepMirror();
    return true;
}

// Unlike search, this neither writes the search result table nor reports a count. It leaves the
// archive flag alone, so matches merged into an archive list are cleared with it by the next
// search.
bool LedgerLookup::searchMerge(RecordTable &period, LedgerQuery &query)
{
    if (refuseWithoutField(query))
        return false;
    if (!boundsReady(query, BoundsUse::MergeOrFilter)) {
        return true;
    }
    QString error;
    std::optional<QList<LedgerEntry>> found = findLedgerEntries(period, query, QString(), &error);
    if (!found) {
        m_prompter.message(QStringLiteral("无法读取账簿：") + error, MessageFlag::IconStop, failure);
        return true;
    }
    m_list.mergeEntries(std::move(*found));
    m_list.keepMirror();
    return true;
}

bool LedgerLookup::filterInList(LedgerQuery &query)
{
    if (refuseWithoutField(query))
        return false;
    if (!boundsReady(query, BoundsUse::MergeOrFilter)) {
        return true;
    }
    // Returning before keepMirror leaves the mirror as it was, so hidden rows can still be shown
    // again.
    if (query.mode() == 4)
        return true;
    m_list.filterEntries(query);
    m_list.keepMirror();
    return true;
}

// The caller must make sure that a field is chosen, as nothing here refuses a query without one.
void LedgerLookup::searchArchives(const QString &archiveFolder, const QStringList &names, LedgerQuery &query)
{
    m_list.clear();
    m_listFromArchives = true;
    if (names.isEmpty()) {
        m_prompter.message(QStringLiteral("请选择要查找的期间。"), MessageFlag::Ok, notice);
        m_list.keepMirror();
        return;
    }
    // The search result table ends up with the matches of the last archive searched: only those are written.
    std::unique_ptr<RecordTable> lastSearched;
    std::vector<qint64> lastMatches;
    for (const QString &name : names) {
        auto archive = std::make_unique<RecordTable>();
        // Archives are only read: a lookup never writes a closed period.
        const QString path = QDir(archiveFolder).filePath(name + QStringLiteral(".edb"));
        // An archive goes on to the search while problem stays empty; otherwise it is named to the
        // user and the walk continues with the next.
        QString problem;
        if (!archive->openTableReadOnly(path))
            problem = archive->lastError();
        else
            problem = journalLayoutProblem(archive->fields());
        if (!problem.isEmpty()) {
            m_prompter.message(QStringLiteral("期间“%1”的备份无法打开，已跳过：%2").arg(name, problem),
                MessageFlag::IconExclamation, failure);
            continue;
        }
        std::optional<std::vector<qint64>> records = runLedgerSearch(*archive, query, name, false);
        // The archive is kept alive past its turn because writeResult needs it after the loop. One
        // searched without a match counts too: after 3 matches in the first and 0 in the second,
        // writeResult gets no records.
        if (records) {
            lastSearched = std::move(archive);
            lastMatches = std::move(*records);
        } else if (query.mode() == 2) {
            break; // the bounds are the same for every archive
        }
    }
    if (lastSearched)
        writeResult(*lastSearched, lastMatches);
    m_list.keepMirror();
    m_prompter.message(
        QStringLiteral("一共找到 ") + QString::number(m_list.entries().size()) + QStringLiteral(" 个记录。"));
}

QStringList LedgerLookup::archiveNames(const QString &archiveFolder)
{
    struct Archive
    {
        DateRange range;
        QString name;
    };
    std::vector<Archive> archives;
    const QStringList files = QDir(archiveFolder).entryList({QStringLiteral("*.edb")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Cuts the four characters of ".edb", which searchArchives appends again to build the
        // path.
        const QString name = file.chopped(4);
        if (const std::optional<DateRange> range = parseClosedPeriodName(name))
            archives.push_back({*range, name});
    }
    // Periods with the same start date keep the name order of entryList, hence the stable sort.
    std::stable_sort(archives.begin(), archives.end(),
        [](const Archive &a, const Archive &b) { return a.range.first < b.range.first; });
    QStringList names;
    for (const Archive &archive : archives)
        names << archive.name;
    return names;
}

} // namespace tolvane

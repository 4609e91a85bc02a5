#pragma once

#include "ledger/LedgerSearch.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tolvane {

class LedgerListModel;
class Prompter;
class RecordTable;

// The searches of the ledger lookup over its result list, with their messages: the open period's table,
// or the archives of closed periods. Each search walk replaces the search result table by its matches.
class LedgerLookup
{
public:
    LedgerLookup(LedgerListModel &list, Prompter &prompter, QString searchResultPath);

    // "查  找": the matches of the period's table are added to the list. False, after the message, when no
    // field is chosen (the list stays as it was). The query comes back as the window then shows it.
    bool search(RecordTable &period, LedgerQuery &query);
    // "查找合并": adds the matches that the list does not hold yet. False when no field is chosen.
    bool searchMerge(RecordTable &period, LedgerQuery &query);
    // "表中查找": keeps the listed rows that match. False when no field is chosen.
    bool filterInList(LedgerQuery &query);
    // The cross-year search: the list holds the matches of the named archives of the folder, in turn.
    void searchArchives(const QString &archiveFolder, const QStringList &names, LedgerQuery &query);

    // The closed periods whose archives the folder holds, in the order of their start dates; staging files
    // and files of other names are left out.
    static QStringList archiveNames(const QString &archiveFolder);

private:
    bool refuseWithoutField(const LedgerQuery &query);
    // Readies the query's bounds for their use; false, with the message shown, when a range is incomplete.
    bool boundsReady(LedgerQuery &query, BoundsUse use);
    // Finds and lists the matches of one table, writes them to the search result table when asked, and says
    // how many it found: their record numbers, nothing when the walk could not run.
    std::optional<std::vector<qint64>> runLedgerSearch(
        RecordTable &table, LedgerQuery &query, const QString &period, bool writeNow);
    void writeResult(RecordTable &table, const std::vector<qint64> &records);

    LedgerListModel &m_list;
    Prompter &m_prompter;
    QString m_searchResultPath;
    bool m_listFromArchives = false;
};

} // namespace tolvane

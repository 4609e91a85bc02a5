#pragma once

#include "ledger/ClaimsLedger.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tolvane {

class Prompter;

// What a journal save offers to the claims ledger: the entry as the journal form holds it.
struct ClaimsOffer
{
    QString reason;
    QString amountText; // as the amount box shows it
    Money amount;
    QString entryNumber;
    std::optional<EntryKind> kind;
    QByteArray picture1; // the first two pictures staged for the entry
    QByteArray picture2;
};

// A claims entry the save is to write: into the account whose head record the posting found, or (head 0)
// into the account of the kind and name that the claims entry window gave, opened with it when new.
struct PlannedClaimEntry
{
    qint64 head = 0;
    QString kind;
    QString name;
    ClaimDirection direction = ClaimDirection::Income;
    ClaimEntry entry;
    bool fromEntryWindow = false; // reported with "<name>账户保存成功" once written
};

// The claims step of a journal save. It asks first and writes later: ask() puts the questions (and opens
// the claims entry window for each keyword question answered Yes) and gives the entries to write; the save
// writes them with write() in the transaction that appends the journal record, so that both land together
// or neither does.
class ClaimsPosting
{
public:
    // The claims entry window opened from the save: the entry it was given, or nothing when it wrote none.
    using EntryWindow = std::function<std::optional<PlannedClaimEntry>(const ClaimsOffer &)>;

    // period: the open period's name, the 期数 of the entries.
    ClaimsPosting(RecordTable &claims, Prompter &prompter, QString period, EntryWindow entryWindow);

    ClaimsLedger &ledger() { return m_ledger; }

    // postClaimsEntry, and claimKeywordPrompts when no account took the entry.
    QList<PlannedClaimEntry> ask(const ClaimsOffer &offer);
    // Each account whose name occurs in the reason, in record order, until one is accepted.
    std::optional<PlannedClaimEntry> postClaimsEntry(const ClaimsOffer &offer);
    // The three keyword questions; each Yes opens the claims entry window.
    QList<PlannedClaimEntry> claimKeywordPrompts(const ClaimsOffer &offer);

    // Writes the entries in order, inside the caller's transaction; false, with lastError, on the first
    // failure.
    bool write(const QList<PlannedClaimEntry> &entries);
    // After the commit: the messages of the entries the claims entry window gave.
    void reportWritten(const QList<PlannedClaimEntry> &entries);
    QString lastError() const { return m_ledger.lastError(); }

    // The entry a save of this offer writes, with the remark given.
    ClaimEntry entryOf(const ClaimsOffer &offer, const QString &remark = QString()) const;

private:
    ClaimsLedger m_ledger;
    Prompter &m_prompter;
    QString m_period;
    EntryWindow m_entryWindow;
};

} // namespace tolvane

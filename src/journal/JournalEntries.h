#pragma once

#include "journal/BalanceChains.h"
#include "journal/EntryDraft.h"
#include "journal/JournalPage.h"
#include "platform/RecordTable.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tolvane {

class ClaimsPosting;
struct PlannedClaimEntry;
class JournalPaging;
class JournalSettings;

// What became of a save, a modify or a delete.
struct EntryOutcome
{
    // The form's check refused the entry: the message for the cashier (flags 0, no caption).
    QString refusal;
    // A write failed, or was refused (an archive, balances not known to be right): why, for a message with
    // the caption "错误". The records, the model and the form are as they were before.
    QString failure;
    // The record written, when the operation was done.
    qint64 record = 0;

    bool isDone() const { return record > 0; }
};

// The entry being typed (EntryDraft) and what stores it: a save appends one record and moves the report,
// the totals and the balances by that record alone; a modify or a delete rewrites the chosen record and
// then only those later records whose running balances change. Each is refused while the balances are not
// known to be right.
class JournalEntries
{
public:
    // The paging's number of records is the one the entry numbers follow; a save moves it on.
    JournalEntries(RecordTable &table, const JournalSettings &settings, BalanceChains &chains, JournalPaging &paging);

    EntryDraft &draft() { return m_draft; }
    const EntryDraft &draft() const { return m_draft; }
    qint64 nextEntryNumber() const;

    // The form after a reload: a new entry with the next entry number, no reason and no amount.
    void prepareAfterReload();
    // The entry number, reason, status, amount, routed amounts, account movements and pictures of a new
    // entry; the kind, the date and the bank account stay for the next one.
    void resetForNextEntry();
    // A new entry from scratch: as resetForNextEntry, and no kind and no bank account either.
    void startNewEntry();
    // A kind chosen (nothing: none): the amount is routed by it, and a cash kind has no bank account.
    void chooseKind(std::optional<EntryKind> kind);
    // Routes the amount as typed by the kind.
    void routeAmount();
    // The account chosen for a bank kind; nothing when the choice was cancelled.
    void setBankAccount(std::optional<int> k);
    // The balances the bank account choice shows, one amount text per account of journalBankCount():
    // after the predecessor of the chosen record while a row is chosen, else after the last record (the
    // opening amounts in an empty period).
    QStringList bankAccountChoiceBalances() const;
    // The form's per-account balances follow the chains' (after a rebuild).
    void syncDraftBalances() { syncDraftBalances(m_draft); }

    // Checks the entry, posts it to its bank account, offers it to the claims ledger (when given one) and
    // appends it as the next record, in one transaction with the claims entries the cashier accepted. The
    // form is then ready for the next entry.
    EntryOutcome saveEntry(ClaimsPosting *claims = nullptr);

    // The record of the row last chosen; 0 when the form holds a new entry.
    qint64 chosenRecord() const { return m_chosenRecord; }
    // The record a row choice read into the form (chooseJournalRecord); 0 for none.
    void setChosenRecord(qint64 record) { m_chosenRecord = record; }
    // Rewrites the chosen record from the form as an open entry and rebuilds the later balances, all in one
    // transaction.
    EntryOutcome modifyChosenEntry();
    // Turns the chosen record into a deleted entry (no reason, no amounts, no pictures, status "删除") and
    // rebuilds the later balances, all in one transaction.
    EntryOutcome deleteChosenEntry();

private:
    using RecordAmounts = BalanceChains::RecordAmounts;

    int accountCount() const;
    void syncDraftBalances(EntryDraft &draft) const;
    static void stageAmount(EntryDraft &staged);
    QVariantList newRecordValues(const EntryDraft &staged) const;
    static QVariantList rewrittenFields(const EntryDraft &staged, int kind);
    RecordAmounts readRecordAmounts() const;
    bool appendWithClaims(
        const EntryDraft &staged, ClaimsPosting &claims, const QList<PlannedClaimEntry> &planned, QString *error);
    static RecordAmounts amountsOf(const EntryDraft &staged);
    EntryOutcome rewriteChosenEntry(const QVariantList &fields, const EntryDraft &staged, const QString &failurePrefix);

    RecordTable &m_table;
    const JournalSettings &m_settings;
    BalanceChains &m_chains;
    JournalPaging &m_paging;

    EntryDraft m_draft;
    qint64 m_chosenRecord = 0;
};

} // namespace tolvane

#pragma once

#include "journal/BalanceChains.h"
#include "journal/EntryDraft.h"
#include "journal/InstantReport.h"
#include "journal/JournalEntries.h"
#include "journal/JournalPage.h"
#include "journal/JournalPaging.h"
#include "journal/JournalSettings.h"
#include "platform/RecordTable.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane {

// The open period's journal as the journal window shows it: the opening balances and bank accounts of its
// settings (JournalSettings), the instant report and the per-account balances and sums of the running
// balance chains (BalanceChains), the entry being typed and its save, modify and delete (JournalEntries),
// and the page of records shown.
//
// The period's records stay in the table; a page view reads only its own records, and the sums every page
// needs are kept by the chains. A model on an archive (ReadOnly) never writes.
class JournalModel
{
public:
    using Access = BalanceChains::Access;

    // periodPath names the period's settings folder (currentPeriodPath); the table is the period's, open.
    JournalModel(RecordTable &table, QString periodPath, Access access = Access::ReadWrite);
    // The parts refer to each other.
    JournalModel(const JournalModel &) = delete;
    JournalModel &operator=(const JournalModel &) = delete;

    // The model's part of the journal reload: reads the period's settings again, recomputes the instant
    // report when the records or the openings may have changed, and loads each account's balance. The form
    // gets the next entry number and loses its reason and amount. Returns a problem for the cashier
    // (caption "错误") the first time it is found, else "".
    QString reload();
    // See BalanceChains::recomputeInstantReport.
    QString recomputeInstantReport() { return m_chains.recomputeInstantReport(); }
    // For code that wrote the period's records past this model: the next reload walks them again.
    void invalidateTotals() { m_chains.invalidate(); }
    // See BalanceChains::setWalkPartRecords.
    void setWalkPartRecords(qint64 records) { m_chains.setWalkPartRecords(records); }

    RecordTable &table() const { return m_table; }
    const QString &periodPath() const { return m_settings.periodPath(); }
    bool isReadOnly() const { return m_chains.isReadOnly(); }
    // Why the period's running balances are not known to be right, or "" when they are (see
    // BalanceChains::balancesProblem). While they are not, a save, a modify or a delete is refused, as in an
    // archive: each would build on them. A reload that finds them right lifts the refusal.
    QString balancesProblem() const { return m_chains.balancesProblem(); }

    // The period's bank accounts and their opening amounts (see JournalSettings).
    bool multiBankAccounts() const { return m_settings.multiBankAccounts(); }
    int journalBankCount() const { return m_settings.journalBankCount(); }
    const QStringList &bankAccountNames() const { return m_settings.bankAccountNames(); }
    Money accountOpening(int k) const { return m_settings.accountOpening(k); }

    // The opening balances as the boxes under "上 期 结 余" show them, and their values.
    const QString &openingCashText() const { return m_settings.openingCashText(); }
    const QString &openingBankText() const { return m_settings.openingBankText(); }
    Money openingCash() const { return m_settings.openingCash(); }
    Money openingBank() const { return m_settings.openingBank(); }

    const InstantReport &instantReport() const { return m_chains.instantReport(); }
    // Account k (1..7): its balance after the last record, or its opening amount in an empty period.
    Money accountBalance(int k) const { return m_chains.accountBalance(k); }
    // Account k: its income and expense over every record of the period.
    Money accountIncomeTotal(int k) const { return m_chains.accountIncomeTotal(k); }
    Money accountExpenseTotal(int k) const { return m_chains.accountExpenseTotal(k); }

    // The number of records as the last reload found it, and the number of the next entry.
    qint64 recordCount() const { return m_paging.journalRecordCount(); }
    qint64 nextEntryNumber() const { return m_entries.nextEntryNumber(); }

    const JournalPaging &paging() const { return m_paging; }
    bool setPageSize(int size) { return m_paging.setPageSize(size); }

    // The page views; each reads the records of its page and keeps the page shown.
    const JournalPage &showLastPage();
    const JournalPage &showFirstPage();
    const JournalPage &showNextPage();
    const JournalPage &showPreviousPage();
    // The page whose number the cashier typed; "" when shown, else the refusal to show (flags 64).
    QString showPage(const QString &typed);
    const JournalPage &shownPage() const { return m_page; }
    // The page that holds the record.
    const JournalPage &showPageOf(qint64 record);
    // Page p (1..journalPageCount) as the page views show it, read without changing the page shown.
    // failure, when given, receives what could not be read (damage among the records): the page is then
    // not what the table holds.
    JournalPage readPage(qint64 page, QString *failure = nullptr);
    // Every record of the period as one page holding them all would show it, read without changing the
    // page shown: the row of a record (1..recordCount), and that page's subtotal row, whose cash and bank
    // cells sum the whole period. failure as for readPage.
    JournalRow rowOfRecord(qint64 record, QString *failure = nullptr);
    JournalRow wholePeriodSubtotal(QString *failure = nullptr);

    // The entry being typed and its save, modify and delete (see JournalEntries). The window writes what
    // the cashier types into the draft.
    EntryDraft &draft() { return m_entries.draft(); }
    const EntryDraft &draft() const { return m_entries.draft(); }
    void resetForNextEntry() { m_entries.resetForNextEntry(); }
    void startNewEntry() { m_entries.startNewEntry(); }
    void chooseKind(std::optional<EntryKind> kind) { m_entries.chooseKind(kind); }
    void routeAmount() { m_entries.routeAmount(); }
    void setBankAccount(std::optional<int> k) { m_entries.setBankAccount(k); }
    QStringList bankAccountChoiceBalances() const { return m_entries.bankAccountChoiceBalances(); }
    // ksrq of the period's settings, when it is a date.
    std::optional<QDate> periodStartDate() const { return m_settings.periodStartDate(); }

    // See JournalEntries::saveEntry.
    EntryOutcome saveEntry(ClaimsPosting *claims = nullptr) { return m_entries.saveEntry(claims); }
    // The record of the row last chosen; 0 when the form holds a new entry.
    qint64 chosenRecord() const { return m_entries.chosenRecord(); }
    // The record a row choice read into the form (chooseJournalRecord); 0 for none.
    void setChosenRecord(qint64 record) { m_entries.setChosenRecord(record); }
    EntryOutcome modifyChosenEntry() { return m_entries.modifyChosenEntry(); }
    EntryOutcome deleteChosenEntry() { return m_entries.deleteChosenEntry(); }

    // Recomputes the cash, bank and per-account running balances of the record (1..recordCount) and of every
    // later one, from the balances of its predecessor or, for record 1, from the openings. Rewrites only the
    // records whose stored balances change, in one transaction. Returns "" or what failed; a failure leaves
    // every record as it was.
    QString rebuildBalancesFrom(qint64 record);
    // After the openings or the bank accounts of the period changed: reads them again and rebuilds the cash,
    // bank and per-account running balances of every record from them, in one transaction. Returns a problem
    // for the cashier (caption "错误") or "".
    QString rebuildFromOpenings();

private:
    QStringList readPeriod();
    void fillJournalPage(const PageRange &range);
    JournalPage readRange(const PageRange &range, QString &failure);
    JournalRow readRow(QString &failure) const;
    JournalRow subtotalRow(const EntryAmounts &pageSums) const;
    QString reportOnce(const QStringList &problems);

    RecordTable &m_table;
    JournalSettings m_settings;
    BalanceChains m_chains;
    JournalPaging m_paging;
    JournalEntries m_entries;
    JournalPage m_page;
    QString m_reported;
};

} // namespace tolvane

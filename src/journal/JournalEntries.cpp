/*
 * Turns the form's draft into journal records: appends a new one, or rewrites or empties the
 * chosen one. Each operation prepares a staged copy of the draft and writes that; only after the
 * write succeeded do the balance chains move and the form reset, so a failed write leaves both
 * unchanged. The account balances are copied from the chains before posting, because posting adds
 * to them. Modify and delete act on m_chosenRecord, which a reset puts back to 0.
 */
#include "journal/JournalEntries.h"

#include "journal/JournalPaging.h"
#include "journal/JournalSettings.h"
#include "journal/RecordFields.h"
#include "ledger/ClaimsPosting.h"
#include "store/DateText.h"

#include <QDateTime>

#include <array>
#include <utility>

namespace tolvane {

namespace {

const QString zeroText = QStringLiteral("0");

} // namespace

JournalEntries::JournalEntries(
    RecordTable &table, const JournalSettings &settings, BalanceChains &chains, JournalPaging &paging)
    : m_table(table), m_settings(settings), m_chains(chains), m_paging(paging)
{
}

int JournalEntries::accountCount() const
{
    return m_settings.journalBankCount();
}

qint64 JournalEntries::nextEntryNumber() const
{
    // With 12 records the next number is 13. The count is the paging's, so it has to be moved on
    // before a new entry takes its number.
    return m_paging.journalRecordCount() + 1;
}

void JournalEntries::prepareAfterReload()
{
    if (m_chosenRecord != 0) {
        // What a chosen row put into the form (its status, amounts, account movements) must not reach the next
        // new entry: a reload leaves the form for a new entry.
        resetForNextEntry();
        return;
    }
    // With no row chosen, the cashier may be in the middle of an entry: the kind, date, bank
    // account and staged pictures stay. The routed amounts are not reset here either; saveEntry
    // routes them anew.
    m_draft.entryNumber = nextEntryNumber();
    m_draft.reason.clear();
    m_draft.amount = QStringLiteral("0");
    m_draft.status.clear();
    syncDraftBalances(m_draft);
}

// The balance of each account as the entry starts from: the account's balance after the last record, "0"
// for an account the period does not have.
void JournalEntries::syncDraftBalances(EntryDraft &draft) const
{
    for (int k = 1; k <= maxBankAccounts; ++k)
        draft.accountBalance(k) = k <= accountCount() ? m_chains.accountBalance(k).toAmountText() : zeroText;
}

void JournalEntries::resetForNextEntry()
{
    m_draft.amount = zeroText;
    m_draft.routed = RoutedAmounts();
    m_draft.clearAccountMovements();
    m_draft.clearPictures();
    m_draft.reason.clear();
    m_draft.status.clear();
    m_draft.entryNumber = nextEntryNumber();
    m_chosenRecord = 0;
    syncDraftBalances(m_draft);
}

void JournalEntries::startNewEntry()
{
    resetForNextEntry();
    m_draft.kind.reset();
    m_draft.bankAccount = zeroText;
}

void JournalEntries::chooseKind(std::optional<EntryKind> kind)
{
    m_draft.kind = kind;
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // takes no argument.
    tolvane::routeAmount(m_draft);
    if (kind == EntryKind::CashIn || kind == EntryKind::CashOut)
        m_draft.bankAccount = zeroText;
}

void JournalEntries::routeAmount()
{
    tolvane::routeAmount(m_draft);
}

void JournalEntries::setBankAccount(std::optional<int> k)
{
    // A cancelled choice leaves an empty text, which chosenBankAccount does not read as a number,
    // so nothing is posted to an account.
    m_draft.bankAccount = k ? QString::number(*k) : QString();
}

QStringList JournalEntries::bankAccountChoiceBalances() const
{
    const int accounts = accountCount();
    std::array<Money, maxBankAccounts> balances = m_chains.accountBalances();
    // The chosen record's own movement is left out, since a modify replaces it: for record 5 these
    // are the balances after record 4.
    if (m_chosenRecord > 0)
        balances = m_chains.balancesBefore(m_chosenRecord).accounts;
    QStringList texts;
    for (int k = 1; k <= accounts; ++k)
        texts << balances[k - 1].toAmountText();
    return texts;
}

// The amount as an amount text, routed by the kind: what is stored is always the amount that was checked,
// also when the form was not left after the amount was typed.
void JournalEntries::stageAmount(EntryDraft &staged)
{
    // This comes before the routing, which copies the text as it stands into the routed fields.
    staged.amount = Money::parse(staged.amount).toAmountText();
    tolvane::routeAmount(staged);
}

BalanceChains::RecordAmounts JournalEntries::amountsOf(const EntryDraft &staged)
{
    RecordAmounts amounts;
    amounts.entry = {Money::parse(staged.routed.cashIn), Money::parse(staged.routed.cashOut),
        Money::parse(staged.routed.bankIn), Money::parse(staged.routed.bankOut)};
    for (int k = 1; k <= maxBankAccounts; ++k) {
        amounts.accountIn[k - 1] = Money::parse(staged.accountIn(k));
        amounts.accountOut[k - 1] = Money::parse(staged.accountOut(k));
    }
    return amounts;
}

// Reads the table's current record, so the caller goes to the record first and calls this before
// rewriting it. Accounts beyond the period's count are not read.
BalanceChains::RecordAmounts JournalEntries::readRecordAmounts() const
{
    RecordAmounts amounts;
    amounts.entry = readEntryAmounts(m_table);
    for (int k = 1; k <= accountCount(); ++k) {
        amounts.accountIn[k - 1] = readAmountField(m_table, JournalField::accountIn(k));
        amounts.accountOut[k - 1] = readAmountField(m_table, JournalField::accountOut(k));
    }
    return amounts;
}

// The values stand in field order, since nothing here names the field each belongs to: a value
// added or moved shifts all that follow. The kind must be set, as it is dereferenced without a
// check.
QVariantList JournalEntries::newRecordValues(const EntryDraft &staged) const
{
    const EntryAmounts amounts = amountsOf(staged).entry;
    // The stored balances are those after this record. With 1000 in cash, a CashToBank entry of
    // 300 stores 700 as cash and a bank balance 300 higher. The chains must not have counted the
    // entry yet, or it would be added twice.
    const Money cash = m_chains.instantReport().runningCashBalance + amounts.cashIn - amounts.cashOut;
    const Money bank = m_chains.instantReport().runningBankBalance + amounts.bankIn - amounts.bankOut;
    QVariantList values;
    values.reserve(JournalField::Count);
    values << qlonglong(staged.entryNumber) << staged.reason << staged.routed.cashIn << staged.routed.cashOut
           << staged.routed.bankIn << staged.routed.bankOut << QDateTime(staged.date, QTime(0, 0)) << staged.status
           << qlonglong(int(*staged.kind)) << cash.toAmountText() << bank.toAmountText();
    for (const QString &field : staged.accountFields)
        values << field;
    for (const QByteArray &picture : staged.pictures)
        values << picture;
    values << staged.bankAccount;
    return values;
}

EntryOutcome JournalEntries::saveEntry(ClaimsPosting *claims)
{
    EntryOutcome outcome;
    const Money amount = Money::parse(m_draft.amount);
    // The first check that fails gives the only message. Nothing has been staged or written at
    // this point.
    if (!m_draft.kind)
        outcome.refusal = QStringLiteral("请选择登账科目");
    else if (amount.isZero())
        outcome.refusal = QStringLiteral("不要忘了填写金额");
    else if (amount < Money())
        outcome.refusal = QStringLiteral("金额确认是") + m_draft.amount + QStringLiteral("吗,不符合财务操作规范。");
    else
        outcome.refusal = readTypedAmount(m_draft.amount).refusal;
    if (!outcome.refusal.isEmpty())
        return outcome;

    EntryDraft staged = m_draft;
    stageAmount(staged);
    // Taken fresh from the chains, so that posting starts from the balance after the last record:
    // an account at 500 with an income of 80 is stored as 580.
    syncDraftBalances(staged);
    postToChosenAccount(staged, accountCount());

    // Read before the append, because countAppended is given the record count from both before and
    // after it.
    const qint64 before = m_table.recordCount();
    // Asked before the claims questions, so that the cashier is not questioned about an entry that
    // will be refused.
    if (const QString refusal = m_chains.writeRefusal(); !refusal.isEmpty()) {
        outcome.failure = QStringLiteral("保存失败：") + refusal;
        return outcome;
    }
    // The claims questions come first; what they accepted is written with the record.
    QList<PlannedClaimEntry> planned;
    if (claims) {
        const ClaimsOffer offer {staged.reason, m_draft.amount, Money::parse(staged.amount),
            QString::number(staged.entryNumber), staged.kind, staged.pictures[0], staged.pictures[1]};
        planned = claims->ask(offer);
    }
    QString error;
    // The list is also empty when no claims ledger was given, so claims is dereferenced only where
    // it is set. A record without claims entries is appended without an explicit transaction here.
    const bool saved = planned.isEmpty() ? m_table.appendRecord(newRecordValues(staged))
                                         : appendWithClaims(staged, *claims, planned, &error);
    if (!saved) {
        // appendWithClaims leaves error empty when the journal append or the commit fails; the
        // table's own message is used then.
        outcome.failure = QStringLiteral("保存失败：") + (error.isEmpty() ? m_table.lastError() : error);
        return outcome;
    }
    outcome.record = m_table.recordCount();
    if (claims)
        claims->reportWritten(planned);

    std::array<Money, maxBankAccounts> accountBalances {};
    for (int k = 1; k <= accountCount(); ++k)
        accountBalances[k - 1] = Money::parse(staged.accountBalance(k));
    // Only now do the chains take in the entry; newRecordValues needed them as they stood before
    // it.
    m_chains.countAppended(amountsOf(staged), accountBalances, before, outcome.record);
    // Must come before resetForNextEntry, which derives the new entry number from this count:
    // after record 13 is saved, the form shows 14.
    m_paging.setRecordCount(outcome.record);

    m_draft = staged;
    resetForNextEntry();
    return outcome;
}

// The claims entries and the journal record in one transaction over both files.
bool JournalEntries::appendWithClaims(
    const EntryDraft &staged, ClaimsPosting &claims, const QList<PlannedClaimEntry> &planned, QString *error)
{
    if (!claims.ledger().keepEveryCent()) {
        *error = claims.lastError();
        return false;
    }
    // A return without a commit ends the transaction by its destructor, which rolls it back, so
    // claims entries already written do not remain when the journal record fails.
    RecordTable::Transaction transaction(m_table, claims.ledger().table());
    if (!transaction.isActive()) {
        *error = m_table.lastError();
        return false;
    }
    if (!claims.write(planned)) {
        *error = claims.lastError();
        return false;
    }
    return m_table.appendRecord(newRecordValues(staged)) && transaction.commit();
}

// Every field the form gives; the running balances (set by the rebuild) and the pictures keep their
// stored values.
QVariantList JournalEntries::rewrittenFields(const EntryDraft &staged, int kind)
{
    // Starts with invalid values; those not set below stay invalid, which marks the fields that
    // keep what is stored. Field numbers start at 1, so field n is at index n - 1.
    QVariantList values(JournalField::Count);
    const auto set = [&values](int field, const QVariant &value) { values[field - 1] = value; };
    set(JournalField::EntryNumber, qlonglong(staged.entryNumber));
    set(JournalField::Reason, staged.reason);
    set(JournalField::CashIn, staged.routed.cashIn);
    set(JournalField::CashOut, staged.routed.cashOut);
    set(JournalField::BankIn, staged.routed.bankIn);
    set(JournalField::BankOut, staged.routed.bankOut);
    set(JournalField::Date, QDateTime(staged.date, QTime(0, 0)));
    set(JournalField::Status, staged.status);
    set(JournalField::Kind, qlonglong(kind));
    for (int k = 1; k <= maxBankAccounts; ++k) {
        set(JournalField::accountIn(k), staged.accountIn(k));
        set(JournalField::accountOut(k), staged.accountOut(k));
    }
    set(JournalField::BankAccountNumber, staged.bankAccount);
    return values;
}

EntryOutcome JournalEntries::modifyChosenEntry()
{
    EntryOutcome outcome;
    // The outcome then has no refusal, no failure and no record: nothing was done and there is no
    // message to show.
    if (m_chosenRecord == 0)
        return outcome;
    if (!m_draft.kind)
        outcome.refusal = QStringLiteral("请选择登账科目");
    else if (isZeroAmountText(m_draft.amount))
        outcome.refusal = QStringLiteral("不要忘了填写金额。");
    else if (Money::parse(m_draft.amount) < Money())
        outcome.refusal = QStringLiteral("金额确认是") + m_draft.amount + QStringLiteral("吗,不符合操作规范。");
    else
        outcome.refusal = readTypedAmount(m_draft.amount).refusal;
    if (!outcome.refusal.isEmpty())
        return outcome;

    EntryDraft staged = m_draft;
    staged.status.clear(); // a modified entry is open, also when it was deleted
    stageAmount(staged);
    // Posting needs these balances, but its resulting balance is not stored here: rewrittenFields
    // passes on only the movements, and the rebuild sets the balances.
    syncDraftBalances(staged);
    postToChosenAccount(staged, accountCount());
    return rewriteChosenEntry(rewrittenFields(staged, int(*staged.kind)), staged, QStringLiteral("修改失败："));
}

// The record is emptied, not removed: it keeps its place, entry number and date, so the record
// count and the later numbers do not move.
EntryOutcome JournalEntries::deleteChosenEntry()
{
    if (m_chosenRecord == 0)
        return EntryOutcome();
    EntryDraft staged = m_draft;
    staged.amount = zeroText;
    staged.routed = RoutedAmounts();
    staged.clearAccountMovements();
    staged.clearPictures();
    staged.reason.clear();
    staged.status = entryStatusText(EntryStatus::Deleted);
    staged.bankAccount = zeroText;
    // Without a chosen kind the record keeps its own: no record is stored without one.
    m_table.gotoRecord(m_chosenRecord);
    const int kind = staged.kind ? int(*staged.kind) : int(m_table.readField(JournalField::Kind).toLongLong());
    QVariantList fields = rewrittenFields(staged, kind);
    // An empty QByteArray is still a valid value and overwrites the stored picture, whereas the
    // invalid value from rewrittenFields would keep it.
    for (int n = 1; n <= maxVoucherPictures; ++n)
        fields[JournalField::voucher(n) - 1] = QByteArray();
    return rewriteChosenEntry(fields, staged, QStringLiteral("删除失败："));
}

// The chosen record rewritten and the later balances rebuilt in one transaction; the model and the form
// follow only when it was committed.
EntryOutcome JournalEntries::rewriteChosenEntry(
    const QVariantList &fields, const EntryDraft &staged, const QString &failurePrefix)
{
    EntryOutcome outcome;
    const qint64 chosen = m_chosenRecord;
    if (const QString refusal = m_chains.writeRefusal(); !refusal.isEmpty()) {
        outcome.failure = failurePrefix + refusal;
        return outcome;
    }
    // Held in an optional so that it can be ended before the outcome is settled, and not only when
    // the function returns.
    std::optional<RecordTable::Transaction> transaction(std::in_place, m_table);
    m_table.gotoRecord(chosen);
    // The old amounts must be read before the rewrite, which replaces them; the totals need them
    // afterwards.
    const RecordAmounts before = readRecordAmounts();
    QString error;
    // Stays empty, or is emptied again, when the rewrite, the rebuild or the commit fails, so the
    // single check after the rollback covers all three.
    std::optional<BalanceChains::Balances> end;
    if (m_table.rewriteRecord(fields))
        end = m_chains.rebuildChains(chosen, transaction, &error);
    else
        error = m_table.lastError();
    if (end && !transaction->commit()) {
        error = m_table.lastError();
        end.reset();
    }
    transaction.reset(); // rolls back unless committed
    if (!end) {
        outcome.failure = failurePrefix + error;
        return outcome;
    }

    // The old amounts are taken out and the new ones put in: an income changed from 100 to 150
    // moves its total by -100 + 150 = 50. A deleted entry puts back zero.
    m_chains.countRecord(before, -1);
    m_chains.countRecord(amountsOf(staged), +1);
    m_chains.applyBalances(*end);
    outcome.record = chosen;
    m_draft = staged;
    // Also drops the choice, so a second modify or delete does nothing until a row is chosen
    // again.
    resetForNextEntry();
    return outcome;
}

} // namespace tolvane

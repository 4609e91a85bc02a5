/*
 * Fills the entry form's draft from a chosen row of the journal list, either a stored record or
 * the subtotal of the page shown. Texts and date are copied directly, while the four amounts go
 * through one shared rule that derives the kind and the single amount of the form. At the end the
 * amount loses its thousands separators and is routed by the kind. The journal's table is moved
 * along the way and stays on the record read last.
 */
#include "journal/JournalRowChoice.h"

#include "journal/JournalModel.h"
#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"

namespace tolvane {

namespace {

QString textField(const RecordTable &table, int field)
{
    return table.readField(field).toString();
}

// An amount field as its list cell shows it: empty for no amount.
std::optional<Money> shownAmount(const RecordTable &table, int field)
{
    const QString stored = textField(table, field);
    // A stored zero has to become no amount: a present value, even of 0, would count as shown and
    // change the kind.
    if (isZeroAmountText(stored))
        return std::nullopt;
    return Money::parse(stored);
}

void takeStoredEntry(const RecordTable &table, EntryDraft &draft)
{
    draft.entryNumber = table.readField(JournalField::EntryNumber).toLongLong();
    draft.reason = textField(table, JournalField::Reason);
    // A date the form cannot show leaves the form's date as it was.
    const QDate date = table.readField(JournalField::Date).toDateTime().date();
    if (!toDateText(date).isEmpty())
        draft.date = date;
    draft.status = textField(table, JournalField::Status);
    draft.bankAccount = textField(table, JournalField::BankAccountNumber);
    takeShownKindAndAmount({shownAmount(table, JournalField::CashIn), shownAmount(table, JournalField::CashOut),
                               shownAmount(table, JournalField::BankIn), shownAmount(table, JournalField::BankOut)},
        draft);
}

// The subtotal row shows every sum of the page, zero sums too.
void takeSubtotal(RecordTable &table, const JournalPage &page, EntryDraft &draft)
{
    Money sums[4];
    const int fields[4] = {JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut};
    for (const JournalRow &row : page.rows) {
        // The sums are added up from the stored fields, so each row of the page moves the table to
        // its record.
        table.gotoRecord(row.recordNumber);
        for (int i = 0; i < 4; ++i)
            sums[i] += Money::parse(textField(table, fields[i]));
    }
    draft.entryNumber = 0;
    draft.reason = QStringLiteral("小  计");
    draft.status.clear();
    // All four sums are present here, so the cash-out test overrides the cash-in one and the last
    // two do not match: the draft gets CashToBank with the page's cash-out sum.
    takeShownKindAndAmount({sums[0], sums[1], sums[2], sums[3]}, draft);
}

} // namespace

void takeShownKindAndAmount(const ShownAmounts &shown, EntryDraft &draft)
{
    // With 500.00 in both cashIn and bankOut this gives BankToCash and 500.00; the last test is
    // then skipped because cashIn is set, otherwise it would turn the kind into TransferOut.
    if (shown.cashIn) {
        draft.kind = shown.bankOut ? EntryKind::BankToCash : EntryKind::CashIn;
        draft.amount = shown.cashIn->toAmountText();
    }
    if (shown.cashOut) {
        draft.kind = shown.bankIn ? EntryKind::CashToBank : EntryKind::CashOut;
        draft.amount = shown.cashOut->toAmountText();
    }
    if (shown.bankIn && !shown.cashOut) {
        draft.kind = EntryKind::TransferIn;
        draft.amount = shown.bankIn->toAmountText();
    }
    if (shown.bankOut && !shown.cashIn) {
        draft.kind = EntryKind::TransferOut;
        draft.amount = shown.bankOut->toAmountText();
    }
}

bool chooseJournalRecord(JournalModel &journal, qint64 record)
{
    RecordTable &table = journal.table();
    EntryDraft &draft = journal.draft();
    const bool isEntry = record >= 1 && record <= table.recordCount();
    // Setting 0 for the subtotal drops an earlier choice, so that modify and delete no longer have
    // a record to act on.
    journal.setChosenRecord(isEntry ? record : 0);
    if (isEntry) {
        table.gotoRecord(record);
        takeStoredEntry(table, draft);
    } else {
        takeSubtotal(table, journal.shownPage(), draft);
    }
    // An amount kept from before is the amount box's, as typed.
    draft.amount = stripThousandsSeparators(draft.amount);
    routeAmount(draft);
    return isEntry;
}

} // namespace tolvane

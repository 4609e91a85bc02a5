#pragma once

#include "journal/EntryDraft.h"
#include "store/Money.h"

#include <optional>

namespace tolvane {

class JournalModel;

// The amounts a row of the journal list shows in its four amount columns; nothing where a cell is empty.
struct ShownAmounts
{
    std::optional<Money> cashIn;
    std::optional<Money> cashOut;
    std::optional<Money> bankIn;
    std::optional<Money> bankOut;
};

// The form's kind and amount by the amounts of a chosen row, tested in this order, a later match overriding
// an earlier one: 现金收入 (银行取现金 with 银行支出, else 现金收入), 现金支出 (现金存银行 with 银行收入, else
// 现金支出), 银行收入 without 现金支出 (转帐收入), 银行支出 without 现金收入 (转帐支出). A row without amounts
// (a deleted entry) leaves both as they were.
void takeShownKindAndAmount(const ShownAmounts &shown, EntryDraft &draft);

// A row of the journal list chosen, named by the record it shows; 0 is the subtotal row of the page shown.
// The form takes the record's number, reason, date, status and bank account, and the kind and amount its
// stored amounts show, routed by the kind; the record becomes the one that modify and delete act on. The
// subtotal row fills the form the same way from what it shows: no number, the reason "小  计" and the page's
// sums. False for the subtotal row, which chooses no record.
bool chooseJournalRecord(JournalModel &journal, qint64 record);

} // namespace tolvane

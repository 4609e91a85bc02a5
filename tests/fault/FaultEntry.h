#pragma once

#include "FaultPlan.h"
#include "journal/JournalModel.h"

namespace tolvane::fault {

// The entry typed into the journal form as the cashier would: reason, date, amount, kind, bank account and
// picture.
inline void enterPlanned(JournalModel &model, const PlannedEntry &e)
{
    EntryDraft &draft = model.draft();
    draft.reason = e.reason;
    draft.date = QDate(2021, 3, 10);
    draft.amount = e.amount.toAmountText();
    model.chooseKind(e.kind);
    if (e.account)
        model.setBankAccount(e.account);
    model.draft().pictures[0] = e.picture;
    model.routeAmount();
}

} // namespace tolvane::fault

#pragma once

#include "journal/InstantReport.h"
#include "platform/RecordTable.h"
#include "store/Money.h"

#include <QString>

namespace tolvane {

// Fields of the table's current record as the journal reads them.

QString readTextField(const RecordTable &table, int number);
// An amount field: its stored text parsed, without a copy when the engine lends its bytes.
Money readAmountField(const RecordTable &table, int number);
// The four amounts: 现金收入, 现金支出, 银行收入, 银行支出.
EntryAmounts readEntryAmounts(const RecordTable &table);

} // namespace tolvane

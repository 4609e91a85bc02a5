/*
 * Reads text and amounts from the current record of a table, so the caller must place the cursor
 * first.
 */
#include "journal/RecordFields.h"

#include "store/JournalRecord.h"

namespace tolvane {

QString readTextField(const RecordTable &table, int number)
{
    return table.readField(number).toString();
}

Money readAmountField(const RecordTable &table, int number)
{
    if (const std::optional<QByteArrayView> bytes = table.readTextBytes(number))
        return Money::parse(*bytes);
    return Money::parse(readTextField(table, number));
}

EntryAmounts readEntryAmounts(const RecordTable &table)
{
    // The values are matched by position, so their order must stay that of the members of
    // EntryAmounts.
    return {readAmountField(table, JournalField::CashIn), readAmountField(table, JournalField::CashOut),
        readAmountField(table, JournalField::BankIn), readAmountField(table, JournalField::BankOut)};
}

} // namespace tolvane

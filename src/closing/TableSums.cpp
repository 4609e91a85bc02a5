#include "closing/TableSums.h"

#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

namespace tolvane {

std::optional<TableSums> sumsOf(const RecordTable &table)
{
    static const QByteArray closedStatus = QStringLiteral("结账").toUtf8();
    TableSums sums;
    sums.records = table.recordCount();
    const int fields[] {
        JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut, JournalField::Status};
    const bool read = table.scanTextFields(1, sums.records, fields, [&sums](qint64, std::span<const QByteArrayView> t) {
        sums.cashIn += Money::parse(t[0]);
        sums.cashOut += Money::parse(t[1]);
        sums.bankIn += Money::parse(t[2]);
        sums.bankOut += Money::parse(t[3]);
        if (t[4] == QByteArrayView(closedStatus))
            ++sums.closed;
    });
    return read ? std::optional<TableSums>(sums) : std::nullopt;
}

} // namespace tolvane

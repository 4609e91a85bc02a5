/*
 * Sums a period table and makes checked copies of it with one status on every record. The copy is
 * accepted only if its own sums, read back from the new file, equal those taken from the source
 * beforehand. The status is the one intended difference, so the expected closed count is adjusted
 * before comparing. A failure can leave the target file behind, and removing it is up to the
 * caller.
 */
#include "closing/TableSums.h"

#include "platform/DurableFiles.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <vector>

namespace tolvane {

namespace {

const QString closedStatus = QStringLiteral("结账");

} // namespace

std::optional<TableSums> sumsOf(const RecordTable &table)
{
    static const QByteArray closed = closedStatus.toUtf8();
    TableSums sums;
    sums.records = table.recordCount();
    const int fields[] {
        JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut, JournalField::Status};
    // The texts arrive in the order of the fields array, so the indexes below must change together
    // with it.
    const bool read = table.scanTextFields(1, sums.records, fields, [&sums](qint64, std::span<const QByteArrayView> t) {
        sums.cashIn += Money::parse(t[0]);
        sums.cashOut += Money::parse(t[1]);
        sums.bankIn += Money::parse(t[2]);
        sums.bankOut += Money::parse(t[3]);
        if (t[4] == QByteArrayView(closed))
            ++sums.closed;
    });
    // A scan that stops early has already added some records, so its partial sums are discarded.
    return read ? std::optional<TableSums>(sums) : std::nullopt;
}

bool copyWithStatus(
    RecordTable &source, const QString &target, const QString &status, const QString &mismatch, QString *error)
{
    std::optional<TableSums> expected = sumsOf(source);
    if (!expected || !source.copyRecordsTo(target)) {
        *error = source.lastError();
        return false;
    }
    RecordTable copy;
    if (!copy.openTable(target)) {
        *error = copy.lastError();
        return false;
    }
    const qint64 records = copy.recordCount();
    if (records > 0) {
        // One transaction covers all records, so the new statuses are committed together.
        RecordTable::Transaction transaction(copy);
        const int fields[] {JournalField::Status};
        QByteArray text = status.toUtf8();
        if (text.isNull())
            text = QByteArray(""); // empty, not null: a null text would keep the field
        const std::vector<QByteArray> texts(std::size_t(records), text);
        if (!copy.rewriteTextFields(1, fields, texts) || !transaction.commit()) {
            *error = copy.lastError();
            return false;
        }
    }
    // For 10 closed records copied with an empty status, the expected count goes from 10 to 0;
    // copied with the closed status, it is 10.
    expected->closed = status == closedStatus ? expected->records : 0;
    const std::optional<TableSums> copied = sumsOf(copy);
    copy.closeTable();
    if (copied != expected) {
        *error = mismatch;
        return false;
    }
    return syncFile(target, error);
}

} // namespace tolvane

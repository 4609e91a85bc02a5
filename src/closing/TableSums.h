#pragma once

#include "store/Money.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tolvane {

class RecordTable;

// The four amounts of a period table summed over its records, with the number of records and of those
// closed: what a copy of a table must show to stand in for it.
struct TableSums
{
    qint64 records = 0;
    qint64 closed = 0;
    Money cashIn;
    Money cashOut;
    Money bankIn;
    Money bankOut;

    friend bool operator==(const TableSums &, const TableSums &) = default;
};

// Nothing when the records cannot be read (the table's lastError says why).
std::optional<TableSums> sumsOf(const RecordTable &table);

// Copies the table's records to the new file `target` with every record's status (备注) set to `status`,
// checks the copy against the table (as many records, the same sums, every record of that status) and syncs
// it. The table is only read. False with the cause in *error; `mismatch` is the cause when the check fails.
bool copyWithStatus(
    RecordTable &source, const QString &target, const QString &status, const QString &mismatch, QString *error);

} // namespace tolvane

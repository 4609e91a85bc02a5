#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tolvane {

class RecordTable;

// How many records of a period are of each entry kind (0 to 5), judged by which of the four amounts they
// hold, and the kind of the last record counted.
struct KindCounts
{
    std::array<int, 6> counts {};
    std::optional<int> lastKind;
    // Why the records could not all be read, or "" when they were.
    QString problem;

    int total() const;
};

// Counts over every record of the table, whatever its status. An amount is "set" when its text is not
// exactly "0"; a record that sets none of the patterns (a deleted entry) counts in no kind. The table's
// cursor does not move.
KindCounts countRecordsByKind(const RecordTable &table);

} // namespace tolvane

/*
 * Sorts journal records into six kinds by which of their four amount texts differ from "0",
 * tallying them in a single scan of the table whose callback updates the result in place.
 */
#include "closing/KindCounts.h"

#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <numeric>

namespace tolvane {

namespace {

// The first pattern that fits gives the kind.
std::optional<int> kindOf(bool cashIn, bool cashOut, bool bankIn, bool bankOut)
{
    // Each of the first four tests excludes only the other half of a transfer: cash in together
    // with bank in is still kind 0, while cash in with bank out alone falls through to kind 4.
    if (cashIn && !bankOut)
        return 0;
    if (cashOut && !bankIn)
        return 1;
    if (bankIn && !cashOut)
        return 2;
    if (bankOut && !cashIn)
        return 3;
    if (cashIn && bankOut)
        return 4;
    if (cashOut && bankIn)
        return 5;
    return std::nullopt;
}

} // namespace

int KindCounts::total() const
{
    return std::accumulate(counts.begin(), counts.end(), 0);
}

KindCounts countRecordsByKind(const RecordTable &table)
{
    KindCounts result;
    // The order must match the parameters of kindOf, since the callback picks the texts by
    // position.
    const int fields[] {JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut};
    const bool read = table.scanTextFields(
        1, table.recordCount(), fields, [&result](qint64, std::span<const QByteArrayView> texts) {
            const auto set = [&texts](int i) { return texts[std::size_t(i)] != QByteArrayView("0"); };
            if (const std::optional<int> kind = kindOf(set(0), set(1), set(2), set(3))) {
                ++result.counts[std::size_t(*kind)];
                result.lastKind = kind;
            }
        });
    if (!read)
        result.problem = table.lastError();
    return result;
}

} // namespace tolvane

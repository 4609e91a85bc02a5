#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tolvane {

// The kind of a journal entry, stored as its number in the field 科目.
enum class EntryKind : int {
    CashIn = 0, // 现金收入
    CashOut = 1, // 现金支出
    TransferIn = 2, // 转帐收入
    TransferOut = 3, // 转帐支出
    BankToCash = 4, // 银行取现金
    CashToBank = 5, // 现金存银行
};
constexpr int entryKindCount = 6;

QString entryKindName(EntryKind kind);
// Nothing for a number outside 0..5.
std::optional<EntryKind> entryKindFromNumber(qint64 number);

// The state of a journal entry, stored as text in the field 备注.
enum class EntryStatus {
    Open, // ""
    Closed, // "结账"
    Deleted, // "删除"
};

QString entryStatusText(EntryStatus status);
// Nothing for a text that is none of the three.
std::optional<EntryStatus> entryStatusFromText(QStringView text);

} // namespace tolvane

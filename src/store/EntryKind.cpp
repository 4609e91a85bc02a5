/*
 * Maps the kinds and states of journal entries to their stored or displayed forms and back. The
 * reverse functions return nothing for unknown values, so the caller decides what to do with them.
 */
#include "store/EntryKind.h"

namespace tolvane {

QString entryKindName(EntryKind kind)
{
    switch (kind) {
    case EntryKind::CashIn:
        return QStringLiteral("现金收入");
    case EntryKind::CashOut:
        return QStringLiteral("现金支出");
    case EntryKind::TransferIn:
        return QStringLiteral("转帐收入");
    case EntryKind::TransferOut:
        return QStringLiteral("转帐支出");
    case EntryKind::BankToCash:
        return QStringLiteral("银行取现金");
    case EntryKind::CashToBank:
        return QStringLiteral("现金存银行");
    }
    // Reached only by a value cast from outside the enumeration.
    return QString();
}

std::optional<EntryKind> entryKindFromNumber(qint64 number)
{
    // Checked before narrowing to int, where 4294967296 would turn into 0 and pass for CashIn.
    if (number < 0 || number >= entryKindCount)
        return std::nullopt;
    return EntryKind(int(number));
}

QString entryStatusText(EntryStatus status)
{
    switch (status) {
    case EntryStatus::Open:
        return QString();
    case EntryStatus::Closed:
        return QStringLiteral("结账");
    case EntryStatus::Deleted:
        return QStringLiteral("删除");
    }
    return QString();
}

std::optional<EntryStatus> entryStatusFromText(QStringView text)
{
    // An open entry has no text, so an empty field is a valid state, not an unknown one.
    if (text.isEmpty())
        return EntryStatus::Open;
    if (text == u"结账")
        return EntryStatus::Closed;
    if (text == u"删除")
        return EntryStatus::Deleted;
    return std::nullopt;
}

} // namespace tolvane

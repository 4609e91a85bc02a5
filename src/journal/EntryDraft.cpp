/*
 * Routes a typed amount into the cash and bank fields of an entry and posts it to one bank
 * account, all on the draft in memory. Routing reads the kind and the amount; posting reads the
 * amount and the bank account text, not the routed fields, so neither depends on the other.
 * Posting adds to the balance the draft already holds: the caller sets the starting balances first
 * and posts once per entry.
 */
#include "journal/EntryDraft.h"

#include "store/Money.h"

namespace tolvane {

namespace {

enum class BankDirection { None, Income, Expense };

BankDirection bankDirection(EntryKind kind)
{
    switch (kind) {
    case EntryKind::TransferIn:
    case EntryKind::CashToBank:
        return BankDirection::Income;
    case EntryKind::TransferOut:
    case EntryKind::BankToCash:
        return BankDirection::Expense;
    case EntryKind::CashIn:
    case EntryKind::CashOut:
        break;
    }
    return BankDirection::None;
}

void post(EntryDraft &draft, int accountCount, BankDirection direction)
{
    const std::optional<int> chosen = chosenBankAccount(draft, accountCount);
    if (!chosen || direction == BankDirection::None)
        return;
    const int k = *chosen;
    draft.clearAccountMovements();
    (direction == BankDirection::Income ? draft.accountIn(k) : draft.accountOut(k)) = draft.amount;
    // With a balance of 100 and an expense of 30, this gives 100 + 0 - 30 = 70. Posting again
    // would give 40.
    const Money balance
        = Money::parse(draft.accountBalance(k)) + Money::parse(draft.accountIn(k)) - Money::parse(draft.accountOut(k));
    draft.accountBalance(k) = balance.toAmountText();
}

} // namespace

void EntryDraft::clearAccountMovements()
{
    for (int k = 1; k <= maxBankAccounts; ++k)
        accountIn(k) = accountOut(k) = QStringLiteral("0");
}

void routeAmount(EntryDraft &draft)
{
    if (!draft.kind)
        return;
    const EntryKind kind = *draft.kind;
    const QString zero = QStringLiteral("0");
    const auto pick = [&](bool named) { return named ? draft.amount : zero; };
    // A move between cash and bank fills two fields: CashToBank with 500 gives cashOut 500 and
    // bankIn 500.
    draft.routed.cashIn = pick(kind == EntryKind::CashIn || kind == EntryKind::BankToCash);
    draft.routed.cashOut = pick(kind == EntryKind::CashOut || kind == EntryKind::CashToBank);
    draft.routed.bankIn = pick(kind == EntryKind::TransferIn || kind == EntryKind::CashToBank);
    draft.routed.bankOut = pick(kind == EntryKind::TransferOut || kind == EntryKind::BankToCash);
}

std::optional<int> chosenBankAccount(const EntryDraft &draft, int accountCount)
{
    bool ok = false;
    const int k = draft.bankAccount.toInt(&ok);
    // The comparison with QString::number(k) refuses other spellings, such as "03" for 3. The
    // smaller of the two limits keeps k inside accountFields.
    if (!ok || k < 1 || k > std::min(accountCount, maxBankAccounts) || draft.bankAccount != QString::number(k))
        return std::nullopt;
    return k;
}

void postBankIncomeToChosenAccount(EntryDraft &draft, int accountCount)
{
    post(draft, accountCount, BankDirection::Income);
}

void postBankExpenseToChosenAccount(EntryDraft &draft, int accountCount)
{
    post(draft, accountCount, BankDirection::Expense);
}

void postToChosenAccount(EntryDraft &draft, int accountCount)
{
    if (draft.kind)
        post(draft, accountCount, bankDirection(*draft.kind));
}

QString stripThousandsSeparators(const QString &text)
{
    return QString(text).remove(u',');
}

} // namespace tolvane

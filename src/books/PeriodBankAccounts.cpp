/*
 * Loads and saves a period's bank accounts and carries out the adjust and delete actions on them.
 * The accounts are two parallel lists, names and opening amounts, matched by position, which is
 * why separators inside an amount and gaps in the openings matter here. Adjusting checks, asks,
 * saves and only then changes the caller's list, while deleting changes the list alone and leaves
 * the saving to the caller.
 */
#include "books/PeriodBankAccounts.h"

#include "platform/Prompter.h"
#include "store/PeriodSettings.h"
#include "store/ValueForms.h"

#include <utility>

namespace tolvane {

PeriodBankAccounts::PeriodBankAccounts(QString currentPeriodPath) : m_periodPath(std::move(currentPeriodPath)) { }

BankAccountList PeriodBankAccounts::load() const
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_periodPath);
    // A list absent from the settings is read as empty, so a period without accounts gives an
    // empty BankAccountList.
    return BankAccountList(settings.list(PeriodSettings::accountNames).value_or(QStringList()),
        settings.list(PeriodSettings::accountOpenings).value_or(QStringList()));
}

bool PeriodBankAccounts::save(const BankAccountList &accounts, QString *error) const
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_periodPath);
    // Names and openings go in one call because entry n of one list belongs to entry n of the
    // other.
    return settings.setLists(
        PeriodSettings::accountNames, accounts.names(), PeriodSettings::accountOpenings, accounts.openings(), error);
}

QString typedAccountAmount(const QString &typed)
{
    // Returned before any formatting, so adjustBankAccount still sees the "," or line break and
    // can refuse it.
    if (typed.isEmpty() || !isValidListItem(typed))
        return typed;
    return typedAmountText(typed);
}

AdjustAccountOutcome adjustBankAccount(BankAccountList &accounts, const BankAccountStore &store, Prompter &prompter,
    qsizetype index, const QString &name, const QString &amount)
{
    if (const QString refusal = readTypedAmount(amount, TextWithoutNumber::IsZero).refusal; !refusal.isEmpty()) {
        prompter.message(refusal, MessageFlag::Ok, QStringLiteral("提示"));
        return AdjustAccountOutcome::Refused;
    }
    // A "," would split the amount into two items of the stored list and shift every later account.
    if (!isValidListItem(amount)) {
        prompter.message(QStringLiteral("初始金额不能含有“,”或换行。"), MessageFlag::Ok, QStringLiteral("提示"));
        return AdjustAccountOutcome::Refused;
    }
    const QString question
        = QStringLiteral("确定要将‘") + name + QStringLiteral("’的余额，调整为") + amount + QStringLiteral("元吗？");
    if (prompter.message(question, MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("询问"))
        != MessageAnswer::Ok)
        return AdjustAccountOutcome::Cancelled;
    // Tested only after the question, so an index of -1 with a confirmed question ends here
    // without a further message.
    if (index < 0 || index >= accounts.count())
        return AdjustAccountOutcome::NoAccount;

    // The openings can be fewer than the names. With three accounts, one opening "5.00" and index
    // 2, the list is first filled to "5.00", "0.00", "0.00" and then its third entry is replaced;
    // without the filling the index would lie past the end.
    QStringList openings = accounts.openings();
    while (openings.size() < accounts.count())
        openings.append(QStringLiteral("0.00"));
    openings[index] = amount;
    // The change is made on a copy, and accounts takes it over only after the save has succeeded,
    // so a failed save leaves the caller's list as it was.
    const BankAccountList changed(accounts.names(), openings);
    QString error;
    if (!store.save(changed, &error)) {
        prompter.message(
            QStringLiteral("银行账户未能保存，调整失败。\n") + error, MessageFlag::IconStop, QStringLiteral("错误"));
        return AdjustAccountOutcome::NotSaved;
    }
    accounts = changed;
    prompter.message(name + QStringLiteral("调整成功。"), MessageFlag::Ok);
    return AdjustAccountOutcome::Adjusted;
}

DeleteAccountOutcome deleteBankAccount(
    BankAccountList &accounts, Prompter &prompter, qsizetype index, bool named, const PeriodBankTotals &totals)
{
    const auto refuse = [&prompter](const QString &text) {
        prompter.message(text, MessageFlag::Ok);
        return DeleteAccountOutcome::Refused;
    };
    // No chosen account has no amount, which is not zero either.
    const QString opening = index >= 0 ? accounts.openings().value(index) : QString();
    // A missing or unreadable opening gives no amount and is refused like a non-zero one; only a
    // parsed zero goes on.
    const std::optional<Money> amount = Money::tryParse(opening);
    if (!amount || !amount->isZero())
        return refuse(QStringLiteral("上期余额不为0，不允许删除账户。"));
    // The entries' per-account fields are kept by account number, which a deletion would shift.
    if (!totals.income.isZero() || !totals.expense.isZero())
        return refuse(QStringLiteral("本期间已有银行账户发生业务，不允许删除账户。"));
    // removeAt runs only when named is true, so without a name the list stays untouched.
    if (!named || !accounts.removeAt(index))
        return DeleteAccountOutcome::NotDeleted;
    return DeleteAccountOutcome::Deleted;
}

} // namespace tolvane

#pragma once

#include "books/BankAccountList.h"

namespace tolvane {

// The accounts of the open period, kept in its settings under sqyhjydzhmc and sqyhjydzhje.
class PeriodBankAccounts : public BankAccountStore
{
public:
    // currentPeriodPath names the period without ".edb".
    explicit PeriodBankAccounts(QString currentPeriodPath);

    BankAccountList load() const override;
    bool save(const BankAccountList &accounts, QString *error = nullptr) const override;

private:
    QString m_periodPath;
};

// Sums of 银行收入 and 银行支出 over every record of the period.
struct PeriodBankTotals
{
    Money income;
    Money expense;
};

// An amount as the accounts window stores it: an amount text. A text holding "," or a line break, or one that
// is not an amount, is kept as typed so that the add and adjust rules refuse it; an empty text stays empty.
QString typedAccountAmount(const QString &typed);

enum class AdjustAccountOutcome {
    Refused, // the amount was refused; its message was shown
    Cancelled,
    NoAccount, // no account was chosen; nothing is said
    NotSaved,
    Adjusted,
};

// Changes the opening amount of account index (from 0) as the adjust button does: the amount's checks, the
// question, the change, the save of the amounts and the message. name is the text of the names box.
AdjustAccountOutcome adjustBankAccount(BankAccountList &accounts, const BankAccountStore &store, Prompter &prompter,
    qsizetype index, const QString &name, const QString &amount);

enum class DeleteAccountOutcome {
    Refused, // its message was shown
    Deleted, // removed from the list only; the window saves it on close
    NotDeleted, // allowed, but no account was named
};

// Deletes account index (from 0) from the list unless its opening amount is not zero or the period has any
// bank income or expense. named tells whether the names box holds a text.
DeleteAccountOutcome deleteBankAccount(
    BankAccountList &accounts, Prompter &prompter, qsizetype index, bool named, const PeriodBankTotals &totals);

} // namespace tolvane

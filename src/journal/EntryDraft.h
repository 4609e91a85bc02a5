#pragma once

#include "store/EntryKind.h"
#include "store/JournalRecord.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace tolvane {

// The four amount fields of an entry as they will be stored: an amount text, or "0" where the kind puts
// nothing.
struct RoutedAmounts
{
    QString cashIn = QStringLiteral("0");
    QString cashOut = QStringLiteral("0");
    QString bankIn = QStringLiteral("0");
    QString bankOut = QStringLiteral("0");

    friend bool operator==(const RoutedAmounts &, const RoutedAmounts &) = default;
};

// The entry being typed into the journal form: everything a save or a modify stores, including what the
// form keeps out of sight (the routed amounts, the status, the bank account, the per-account values and
// the staged pictures). The journal model owns it; the window shows it and writes what the cashier types.
struct EntryDraft
{
    static constexpr int accountFieldCount = 3 * maxBankAccounts;

    std::optional<EntryKind> kind; // nothing: no kind chosen
    QString amount; // as typed
    QString reason;
    QDate date;
    QString status; // the EntryStatus text; "" for an open entry
    QString bankAccount = QStringLiteral("0"); // "1".."7"; "0" or "" for none
    qint64 entryNumber = 1;
    RoutedAmounts routed;
    // 银行1收, 银行1支, 银行1余 .. 银行7余: the accounts' income and expense in this entry and their balances
    // after it.
    std::array<QString, accountFieldCount> accountFields;
    std::array<QByteArray, maxVoucherPictures> pictures; // empty where none is staged

    EntryDraft() { accountFields.fill(QStringLiteral("0")); }

    QString &accountIn(int k) { return accountFields[std::size_t(3 * k - 3)]; }
    QString &accountOut(int k) { return accountFields[std::size_t(3 * k - 2)]; }
    QString &accountBalance(int k) { return accountFields[std::size_t(3 * k - 1)]; }
    const QString &accountIn(int k) const { return accountFields[std::size_t(3 * k - 3)]; }
    const QString &accountOut(int k) const { return accountFields[std::size_t(3 * k - 2)]; }
    const QString &accountBalance(int k) const { return accountFields[std::size_t(3 * k - 1)]; }

    // The income and expense of every account "0"; the balances stay.
    void clearAccountMovements();
    void clearPictures() { pictures.fill(QByteArray()); }
};

// Puts the amount, copied unchanged, into the amount fields its kind names and "0" into the others:
// 现金收入 for kinds 0 and 4, 现金支出 for 1 and 5, 银行收入 for 2 and 5, 银行支出 for 3 and 4. Without a kind
// nothing changes.
void routeAmount(EntryDraft &draft);

// The account the entry's bank account names, when it is one of the first accountCount accounts.
std::optional<int> chosenBankAccount(const EntryDraft &draft, int accountCount);

// postBankIncomeToChosenAccount and postBankExpenseToChosenAccount: the amount becomes the income (or
// expense) of the chosen account, which moves that account's balance; every other account's income and
// expense become "0". Without a chosen account nothing is written.
void postBankIncomeToChosenAccount(EntryDraft &draft, int accountCount);
void postBankExpenseToChosenAccount(EntryDraft &draft, int accountCount);
// The posting the kind calls for: income for kinds 2 and 5, expense for 3 and 4, none for 0 and 1.
void postToChosenAccount(EntryDraft &draft, int accountCount);

// "1,234.50" → "1234.50".
QString stripThousandsSeparators(const QString &text);

} // namespace tolvane

#pragma once

#include "store/JournalRecord.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tolvane {

// What the journal takes from the period's settings: the opening balances and the bank accounts with their
// opening amounts, read again at each reload.
class JournalSettings
{
public:
    // periodPath names the period's settings folder (currentPeriodPath).
    explicit JournalSettings(QString periodPath);

    // Reads the settings again. Returns, and keeps, what of them could not be read.
    QStringList read();
    const QStringList &problems() const { return m_problems; }

    const QString &periodPath() const { return m_periodPath; }

    // The period's bank accounts (at most seven, by sqyhjydzhmc) and their opening amounts.
    bool multiBankAccounts() const { return m_accountNames.size() >= 2; }
    // Number of the accounts that have their own columns: those of several-account mode, else 0.
    int journalBankCount() const { return multiBankAccounts() ? int(m_accountNames.size()) : 0; }
    const QStringList &bankAccountNames() const { return m_accountNames; }
    Money accountOpening(int k) const { return m_accountOpenings[k - 1]; }
    const std::array<Money, maxBankAccounts> &accountOpenings() const { return m_accountOpenings; }

    // The opening balances as the boxes under "上 期 结 余" show them: the cash one as stored, the bank one as
    // stored or, with several accounts, the sum of the accounts' opening amounts.
    const QString &openingCashText() const { return m_openingCashText; }
    const QString &openingBankText() const { return m_openingBankText; }
    // Their values; a missing or unreadable opening counts 0 (and has been reported).
    Money openingCash() const { return m_openingCash.value_or(Money()); }
    Money openingBank() const { return m_openingBank.value_or(Money()); }
    // Their values only when they could be read: no chain is rebased on a stand-in 0.
    const std::optional<Money> &readOpeningCash() const { return m_openingCash; }
    const std::optional<Money> &readOpeningBank() const { return m_openingBank; }

    // ksrq of the period's settings, when it is a date.
    std::optional<QDate> periodStartDate() const;

private:
    QStringList readProblems();

    QString m_periodPath;
    QStringList m_accountNames;
    std::array<Money, maxBankAccounts> m_accountOpenings {};
    QString m_openingCashText;
    QString m_openingBankText;
    std::optional<Money> m_openingCash;
    std::optional<Money> m_openingBank;
    QStringList m_problems;
};

} // namespace tolvane

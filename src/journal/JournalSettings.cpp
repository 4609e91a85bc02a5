/*
 * Reads the opening balances and bank accounts from the settings of a period and keeps both what
 * can be shown and what can be calculated with. Each read replaces all values of the one before
 * and collects a message for every part that could not be read. An opening that is not an amount
 * stays without a value, which tells the balance chains not to start from it.
 */
#include "journal/JournalSettings.h"

#include "store/PeriodSettings.h"

#include <utility>

namespace tolvane {

namespace {

// Builds the message for one opening: what names the setting, chain names the stored balance that
// was not recalculated from it.
QString unreadable(const QString &what, const QString &chain)
{
    return what + QStringLiteral("缺失或不是金额，现按 0 计算，各笔账存放的") + chain
        + QStringLiteral("未按它重算。请用“期初调整”改正。");
}

} // namespace

JournalSettings::JournalSettings(QString periodPath) : m_periodPath(std::move(periodPath)) { }

QStringList JournalSettings::read()
{
    m_problems = readProblems();
    return m_problems;
}

QStringList JournalSettings::readProblems()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_periodPath);
    QStringList problems;
    if (const QString unreadableFile = settings.readProblem(); !unreadableFile.isEmpty()) {
        // Nothing of it is read, rather than texts garbled: every opening counts 0 and rebases no chain.
        m_openingCashText.clear();
        m_openingBankText.clear();
        m_openingCash.reset();
        m_openingBank.reset();
        m_accountNames.clear();
        m_accountOpenings.fill(Money());
        return {unreadableFile + QStringLiteral("各笔账存放的余额未按本期设置重算。")};
    }

    const std::optional<QString> cashText = settings.text(PeriodSettings::openingCash);
    m_openingCashText = cashText.value_or(QString());
    // Text and value are kept apart, so the box can show a stored text that is no amount while the
    // value stays empty.
    m_openingCash = settings.money(PeriodSettings::openingCash);
    if (!m_openingCash)
        problems << unreadable(QStringLiteral("上期现金余额（本期设置 sqxjjy）"), QStringLiteral("现金余额"));

    m_accountNames = settings.list(PeriodSettings::accountNames).value_or(QStringList());
    // The records hold seven accounts: more are shown as seven, and the bank chains are not rebased on a
    // list that the records cannot follow.
    const qsizetype listedAccounts = m_accountNames.size();
    // With nine names listed, seven stay and listedAccounts remains 9, which leaves the bank
    // opening without a value further down.
    if (listedAccounts > maxBankAccounts) {
        m_accountNames.resize(maxBankAccounts);
        problems << QStringLiteral("本期设置 sqyhjydzhmc 列有%1个银行账户，最多只能有%2个；现只显示前%2个，"
                                   "各笔账存放的银行余额未按它们重算。")
                        .arg(listedAccounts)
                        .arg(maxBankAccounts);
    }
    // Openings of an earlier read must not remain, since the period may now have fewer accounts or
    // only one.
    m_accountOpenings.fill(Money());

    if (!multiBankAccounts()) {
        m_openingBankText = settings.text(PeriodSettings::openingBank).value_or(QString());
        m_openingBank = settings.money(PeriodSettings::openingBank);
        if (!m_openingBank)
            problems << unreadable(QStringLiteral("上期银行余额（本期设置 sqyhjy）"), QStringLiteral("银行余额"));
        return problems;
    }

    // With several accounts the opening bank balance is the sum of the accounts' opening amounts.
    const QStringList openings = settings.list(PeriodSettings::accountOpenings).value_or(QStringList());
    Money sum;
    bool allRead = true;
    for (int k = 1; k <= m_accountNames.size(); ++k) {
        // A list of openings shorter than the names gives an empty text here instead of a read
        // past its end.
        const std::optional<Money> opening = Money::tryParse(openings.value(k - 1));
        if (!opening) {
            allRead = false;
            problems << unreadable(QStringLiteral("银行账户“") + m_accountNames[k - 1]
                    + QStringLiteral("”的期初金额（本期设置 sqyhjydzhje 第 ") + QString::number(k)
                    + QStringLiteral(" 项）"),
                QStringLiteral("银行余额"));
        }
        m_accountOpenings[k - 1] = opening.value_or(Money());
        sum += m_accountOpenings[k - 1];
    }
    m_openingBankText = sum.toAmountText();
    // Openings of 100, an unreadable one and 50 show 150 as text but leave no value, so no bank
    // chain is rebased on a partial sum.
    m_openingBank = allRead && listedAccounts <= maxBankAccounts ? std::optional<Money>(sum) : std::nullopt;
    return problems;
}

// Reads the settings anew at each call, so it does not depend on read() having run.
std::optional<QDate> JournalSettings::periodStartDate() const
{
    return PeriodSettings::ofPeriodPath(m_periodPath).date(PeriodSettings::startDate);
}

} // namespace tolvane

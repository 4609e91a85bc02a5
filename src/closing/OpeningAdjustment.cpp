/*
 * Changes the two opening balances of a period and checks the bank one against its accounts.
 * adjustOpenings first validates what was typed, then sends each opening through adjustOpening,
 * which asks, writes and reports on its own. bankOpeningMismatch only reads the settings and
 * returns the text for its caller to show.
 */
#include "closing/OpeningAdjustment.h"

#include "books/BankAccountList.h"
#include "platform/Prompter.h"
#include "store/Money.h"
#include "store/PeriodSettings.h"

namespace tolvane {

namespace {

void adjustOpening(
    const PeriodSettings &settings, Prompter &prompter, const QString &key, const QString &what, const QString &amount)
{
    if (amount == settings.text(key).value_or(QString()))
        return;
    const int answer
        = prompter.message(QStringLiteral("确定要将") + what + QStringLiteral("调整为") + amount + QStringLiteral("吗"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("调整初值"));
    if (answer != MessageAnswer::Ok)
        return;
    QString error;
    // A failed write is reported here and not passed on, so adjustOpenings still returns true.
    if (!settings.setText(key, amount, &error)) {
        prompter.message(what + QStringLiteral("未能保存。\n") + error, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    }
    prompter.message(what + QStringLiteral("已调整为") + amount, MessageFlag::IconInformation, QStringLiteral("提示"));
}

} // namespace

bool adjustOpenings(
    const PeriodSettings &settings, Prompter &prompter, const QString &cash, const QString &bank, bool bankTyped)
{
    struct Opening
    {
        QLatin1String key;
        QString what;
        // A reference to the caller's text, valid because the array does not outlive the call.
        const QString &amount;
        bool typed;
    };
    const Opening openings[] {{PeriodSettings::openingCash, QStringLiteral("上期现金余额"), cash, true},
        {PeriodSettings::openingBank, QStringLiteral("上期银行余额"), bank, bankTyped}};
    // Both are checked before the first question, so that a refusal leaves both as stored.
    for (const Opening &opening : openings) {
        // An unchanged text is skipped even if it would be refused when typed, so a value already
        // stored does not block adjusting the other balance.
        if (!opening.typed || opening.amount == settings.text(opening.key).value_or(QString()))
            continue;
        const QString refusal = readTypedAmount(opening.amount, TextWithoutNumber::IsZero).refusal;
        if (!refusal.isEmpty()) {
            prompter.message(refusal, MessageFlag::Ok, QStringLiteral("提示"));
            return false;
        }
    }
    // The two openings are independent: declining the cash question, or a failed write there,
    // still leads on to the bank opening.
    for (const Opening &opening : openings)
        adjustOpening(settings, prompter, opening.key, opening.what, opening.amount);
    return true;
}

QString bankOpeningMismatch(const PeriodSettings &settings)
{
    const BankAccountList accounts(settings.list(PeriodSettings::accountNames).value_or(QStringList()),
        settings.list(PeriodSettings::accountOpenings).value_or(QStringList()));
    if (accounts.count() < 2)
        return QString();
    const Money sum = accounts.total();
    // Amounts are compared here, not texts, while the message quotes the bank balance as it is
    // stored.
    if (settings.money(PeriodSettings::openingBank) == sum)
        return QString();
    return QStringLiteral("上期银行余额（") + settings.text(PeriodSettings::openingBank).value_or(QString())
        + QStringLiteral("）与各银行账户的期初余额之和（") + sum.toAmountText() + QStringLiteral("）不一致。");
}

} // namespace tolvane

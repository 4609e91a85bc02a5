/*
 * Plans the claims ledger entries that go with a journal save, then writes them when told to.
 * ask() first offers the accounts named in the reason and turns to the keyword questions only when
 * none of them was accepted. Both ways yield PlannedClaimEntry values and leave the ledger
 * unwritten. The caller holds that list and passes it to write() and, once the transaction is
 * committed, to reportWritten(); this class keeps no copy between the steps.
 */
#include "ledger/ClaimsPosting.h"

#include "platform/Prompter.h"

#include <utility>

namespace tolvane {

namespace {

const QString questionCaption = QStringLiteral("询问");
const MessageFlags questionFlags = MessageFlag::YesNo | MessageFlag::IconQuestion;

QString accountQuestion(const NamedClaimAccount &account, ClaimDirection direction)
{
    QString prefix;
    if (account.kind == ClaimKind::receivable)
        prefix = QStringLiteral("在应收款台账中有-");
    else if (account.kind == ClaimKind::payable)
        prefix = QStringLiteral("在应付款台账中有-");
    else if (account.kind == ClaimKind::fixedAsset)
        prefix = QStringLiteral("在固定资产台账中有-");
    else
        prefix = QStringLiteral("在专项款台账中有-");
    return prefix + account.name
        + (direction == ClaimDirection::Income ? QStringLiteral("-账户，是否将该笔收入加入台账中？")
                                               : QStringLiteral("-账户，是否将该笔支出加入台账中？"));
}

// One word found in the reason is enough to ask the question, and it is asked once however many
// words match: 退还押金 contains both 退 and 押金 but gives a single question.
struct KeywordGroup
{
    QStringList keywords;
    QString question;
};

const QList<KeywordGroup> &keywordGroups()
{
    // The order here is the order of the questions. The groups do not exclude each other: a reason
    // such as 专项预付 matches 预付 in the first group and 专项 in the second, so both questions are put.
    static const QList<KeywordGroup> groups {
        {QStringList {QStringLiteral("借"), QStringLiteral("收回"), QStringLiteral("暂收"), QStringLiteral("进度款"),
             QStringLiteral("保证金"), QStringLiteral("押金"), QStringLiteral("应收"), QStringLiteral("应付"),
             QStringLiteral("添置"), QStringLiteral("压金"), QStringLiteral("欠"), QStringLiteral("往来款"),
             QStringLiteral("预付"), QStringLiteral("还款"), QStringLiteral("暂付"), QStringLiteral("退"),
             QStringLiteral("往来"), QStringLiteral("预收"), QStringLiteral("代收"), QStringLiteral("代付"),
             QStringLiteral("代垫"), QStringLiteral("垫付"), QStringLiteral("预支")},
            QStringLiteral("是否将该笔添加到应收应付台账中？")},
        {QStringList {QStringLiteral("专款"), QStringLiteral("专项款"), QStringLiteral("专项")},
            QStringLiteral("是否将该笔添加到专项款台账中？")},
        {QStringList {QStringLiteral("资产"), QStringLiteral("固定资产")},
            QStringLiteral("是否将该笔添加到固定资产台账中？")},
    };
    return groups;
}

bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

} // namespace

ClaimsPosting::ClaimsPosting(RecordTable &claims, Prompter &prompter, QString period, EntryWindow entryWindow)
    : m_ledger(claims), m_prompter(prompter), m_period(std::move(period)), m_entryWindow(std::move(entryWindow))
{
}

ClaimEntry ClaimsPosting::entryOf(const ClaimsOffer &offer, const QString &remark) const
{
    return ClaimEntry {m_period, offer.entryNumber, offer.amount, offer.reason, remark, offer.picture1, offer.picture2};
}

QList<PlannedClaimEntry> ClaimsPosting::ask(const ClaimsOffer &offer)
{
    if (std::optional<PlannedClaimEntry> posted = postClaimsEntry(offer))
        return {*posted};
    return claimKeywordPrompts(offer);
}

std::optional<PlannedClaimEntry> ClaimsPosting::postClaimsEntry(const ClaimsOffer &offer)
{
    // Without a direction no account can be offered, but ask() still goes on to the keyword
    // questions, which need none.
    const std::optional<ClaimDirection> direction = claimDirectionOf(offer.kind);
    if (!direction)
        return std::nullopt;
    // A No only moves on to the next account. The first Yes returns, so one offer is never planned
    // for two accounts here.
    for (const NamedClaimAccount &account : m_ledger.accountsNamedIn(offer.reason)) {
        if (m_prompter.message(accountQuestion(account, *direction), questionFlags, questionCaption)
            == MessageAnswer::Yes)
            return PlannedClaimEntry {account.head, account.kind, account.name, *direction, entryOf(offer), false};
    }
    return std::nullopt;
}

QList<PlannedClaimEntry> ClaimsPosting::claimKeywordPrompts(const ClaimsOffer &offer)
{
    QList<PlannedClaimEntry> planned;
    for (const KeywordGroup &group : keywordGroups()) {
        if (!containsAny(offer.reason, group.keywords)
            || m_prompter.message(group.question, questionFlags, questionCaption) != MessageAnswer::Yes)
            continue;
        // Calling an empty std::function throws, so a Yes without a window set plans nothing.
        if (!m_entryWindow)
            continue;
        if (std::optional<PlannedClaimEntry> entry = m_entryWindow(offer)) {
            // Set here whatever the window returned, because reportWritten() picks its messages by
            // this mark alone.
            entry->fromEntryWindow = true;
            planned << *entry;
        }
    }
    return planned;
}

bool ClaimsPosting::write(const QList<PlannedClaimEntry> &entries)
{
    // An empty list counts as success. On a failure the entries before it have already gone to the
    // ledger, so the caller has to roll its transaction back.
    for (const PlannedClaimEntry &planned : entries) {
        const bool written = planned.head > 0
            ? m_ledger.appendClaimEntry(planned.head, planned.kind, planned.direction, planned.entry)
            : m_ledger.recordClaimEntry(planned.kind, planned.name, planned.direction, planned.entry);
        if (!written)
            return false;
    }
    return true;
}

void ClaimsPosting::reportWritten(const QList<PlannedClaimEntry> &entries)
{
    // Entries taken through an account question carry false here and get no message.
    for (const PlannedClaimEntry &planned : entries) {
        if (planned.fromEntryWindow)
            m_prompter.message(
                planned.name + QStringLiteral("账户保存成功"), MessageFlag::IconInformation, QStringLiteral("提示"));
    }
}

} // namespace tolvane

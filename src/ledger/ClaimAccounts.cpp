/*
 * Keeps the account list, the entries of the found account and the contents of the input boxes in
 * step with the claims ledger, for one kind at a time. findAccount selects an account by
 * remembering its head and name, and adjustAccount and deleteAccount work on that selection. A
 * successful add, adjustment or deletion ends in refreshClaimAccounts, which reads the balances
 * again and drops the selection. Ledger errors and refused input go to the user through the
 * prompter, while the boolean results say whether the step was done.
 */
#include "ledger/ClaimAccounts.h"

#include "ledger/ClaimPictureStaging.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/DateText.h"

namespace tolvane {

namespace {

// A remark box starts with the text an opening balance usually carries.
const QString defaultRemark = QStringLiteral("来自会计期末科目结余");

// For captions padded with blanks when they are used inside a message: "应 收 款" becomes "应收款".
QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

} // namespace

const ClaimKindTexts *claimKindTexts(QStringView kind)
{
    static const ClaimKindTexts texts[] = {
        {QStringLiteral("姓  名"), QStringLiteral("应 收 款"), QStringLiteral("应收款"), QStringLiteral("调整应收款")},
        {QStringLiteral("姓  名"), QStringLiteral("应 付 款"), QStringLiteral("应付款"), QStringLiteral("调整应付款")},
        {QStringLiteral("名  称"), QStringLiteral("固定资产"), QStringLiteral("固定资产"),
            QStringLiteral("调整固定资产")},
        {QStringLiteral("名  称"), QStringLiteral("专 项 款"), QStringLiteral("专项款"), QStringLiteral("专项款")},
    };
    // Has to come before the lookup: text that is no number converts to 0 and would index before
    // the table.
    if (!isClaimKindCode(kind))
        return nullptr;
    // Codes count from 1 and the table from 0, so "2" gives the second row, 应付款. The table is
    // static, so the pointer stays valid after the call.
    return &texts[kind.toInt() - 1];
}

ClaimAccounts::ClaimAccounts(RecordTable &claims, Prompter &prompter, const Clock &clock, ClaimPictureStaging &staging)
    : m_ledger(claims), m_prompter(prompter), m_clock(clock), m_staging(staging), m_kind(ClaimKind::receivable)
{
    m_boxes.remark = defaultRemark;
}

// The dereference relies on m_kind being a valid code: it starts as ClaimKind::receivable, and
// chooseKind replaces it only with codes that pass the check.
const ClaimKindTexts &ClaimAccounts::texts() const
{
    return *claimKindTexts(m_kind);
}

void ClaimAccounts::chooseKind(const QString &kind)
{
    if (isClaimKindCode(kind))
        m_kind = kind;
    // Runs for an unknown code too: the kind then stays, but the lists are read again and the
    // selection is dropped.
    refreshClaimAccounts();
}

void ClaimAccounts::setShowZeroBalances(bool show)
{
    // A needless refresh would drop the found account and overwrite the boxes.
    if (show == m_showZero)
        return;
    m_showZero = show;
    refreshClaimAccounts();
}

void ClaimAccounts::notice(const QString &text, const QString &caption)
{
    m_prompter.message(text, MessageFlag::IconInformation, caption);
}

// Returns false so that a caller can report and leave in one statement. The ledger's last error is
// read here, so no other ledger call may come between the failure and this.
bool ClaimAccounts::failed(const QString &what)
{
    m_prompter.message(what + m_ledger.lastError(), MessageFlag::IconStop, QStringLiteral("错误"));
    return false;
}

void ClaimAccounts::refreshClaimAccounts()
{
    // The selection goes first, so even when the read below fails, no old head is left for an
    // adjustment or deletion to act on.
    m_head = 0;
    m_name.clear();
    m_entries.setEntries({});
    std::optional<std::vector<ClaimAccountBalance>> accounts = m_ledger.claimBalances(m_kind);
    if (!accounts) {
        m_balances.setAccounts({});
        failed(QStringLiteral("权债账户读取失败："));
        return;
    }
    // Done before the zero balances are filtered out: the boxes follow the last account of the
    // full list, even if that account is then hidden from view.
    if (!accounts->empty()) {
        const ClaimAccountBalance last = accounts->back();
        const std::optional<std::vector<ClaimSlot>> entries = m_ledger.claimEntries(last.head);
        showLastEntry(last.name, entries.value_or(std::vector<ClaimSlot>()));
    }
    if (!m_showZero)
        std::erase_if(*accounts, [](const ClaimAccountBalance &a) { return a.balance.isZero(); });
    m_balances.setAccounts(std::move(*accounts));
}

void ClaimAccounts::showLastEntry(const QString &name, const std::vector<ClaimSlot> &entries)
{
    m_boxes.name = name;
    // An account without entries gets the values of a default ClaimSlot, since back() on an empty
    // vector is undefined.
    const ClaimSlot last = entries.empty() ? ClaimSlot() : entries.back();
    m_boxes.balance = last.balance.toPlainText();
    m_boxes.reason = last.reason;
    m_boxes.remark = last.remark;
}

bool ClaimAccounts::findAccount(const QString &name)
{
    // Cleared first and set again at the very end, so a failed search leaves no account selected.
    m_head = 0;
    m_name.clear();
    const qint64 head = m_ledger.findClaimAccount(m_kind, name);
    if (head == 0) {
        // A head of 0 stands for both "not found" and "could not be read"; the ledger's error text
        // tells them apart.
        if (!m_ledger.lastError().isEmpty())
            return failed(QStringLiteral("权债账户读取失败："));
        m_prompter.message(
            QStringLiteral("未找到") + texts().kindName + QStringLiteral("中") + name + QStringLiteral("相关纪录。"),
            MessageFlag::IconInformation);
        return false;
    }
    std::optional<std::vector<ClaimSlot>> entries = m_ledger.claimEntries(head);
    if (!entries)
        return failed(QStringLiteral("权债账户读取失败："));
    // Must come before the entries are moved into m_entries, which leaves nothing to rely on here.
    showLastEntry(name, *entries);
    m_entries.setEntries(std::move(*entries));
    m_head = head;
    m_name = name;
    return true;
}

std::optional<Money> ClaimAccounts::typedBalance(const QString &typed)
{
    const TypedAmount amount = readTypedAmount(typed, TextWithoutNumber::IsZero);
    // The refusal is shown here, so callers just return when they get no amount.
    if (!amount.amount)
        notice(amount.refusal, QStringLiteral("提示"));
    return amount.amount;
}

// An entry made here: dated today, without journal number or amount, with the staged pictures.
ClaimEntry ClaimAccounts::typedEntry(const ClaimAccountBoxes &typed) const
{
    return ClaimEntry {toDateText(m_clock.today()), QString(), Money(), typed.reason, typed.remark,
        m_staging.picture(1), m_staging.picture(2)};
}

bool ClaimAccounts::addAccount(const ClaimAccountBoxes &typed)
{
    // A blank name would occur in nearly every reason and be offered at every save.
    if (typed.name.trimmed().isEmpty()) {
        notice(withoutBlanks(texts().nameLabel) + QStringLiteral("不许为空。"), QStringLiteral("提示"));
        return false;
    }
    // The search for an existing account and the opening of the new one use the same stored form
    // of the name.
    const QString name = ClaimsLedger::storedName(typed.name);
    const qint64 existing = m_ledger.findClaimAccount(m_kind, name);
    if (existing == 0 && !m_ledger.lastError().isEmpty())
        return failed(QStringLiteral("新增失败："));
    if (existing > 0) {
        notice(withoutBlanks(texts().groupCaption) + QStringLiteral("中已经存在同名账号，新增失败。"),
            QStringLiteral("提示"));
        return false;
    }
    // Read before the ledger is written to, so a refused amount leaves it untouched.
    const std::optional<Money> balance = typedBalance(typed.balance);
    if (!balance)
        return false;
    // The account is opened only if keepEveryCent() succeeded; either failure ends in the same
    // message.
    if (!m_ledger.keepEveryCent() || !m_ledger.openClaimAccount(m_kind, name, *balance, typedEntry(typed)))
        return failed(QStringLiteral("新增失败："));
    // Cleared only after success, so the staged pictures are still there for another try after a
    // failure.
    m_staging.clear();
    notice(texts().kindName + QStringLiteral("：") + name + QStringLiteral("，新增成功。"), QStringLiteral("新增科目"));
    refreshClaimAccounts();
    return true;
}

bool ClaimAccounts::adjustAccount(const ClaimAccountBoxes &typed)
{
    // 0 means no account is selected. As each change drops the selection, a second adjustment
    // needs findAccount again.
    if (m_head == 0)
        return false;
    const std::optional<Money> balance = typedBalance(typed.balance);
    if (!balance)
        return false;
    // Filled in by the ledger call and used just to choose between the two success texts.
    bool rolledOver = false;
    if (!m_ledger.keepEveryCent() || !m_ledger.adjustClaimBalance(m_head, *balance, typedEntry(typed), &rolledOver))
        return failed(QStringLiteral("调整失败："));
    m_staging.clear();
    const QString text = rolledOver
        ? QString(texts().kindName + QStringLiteral("：") + m_name + QStringLiteral("余额，调整成功。"))
        : QString(texts().adjustedPrefix + m_name + QStringLiteral("余额，操作成功。"));
    notice(text, QStringLiteral("调整"));
    refreshClaimAccounts();
    return true;
}

bool ClaimAccounts::deleteAccount()
{
    if (m_head == 0)
        return false;
    if (!m_ledger.deleteClaimAccount(m_head))
        return failed(QStringLiteral("删除失败："));
    // Told before the refresh, which clears the m_name used in the text.
    notice(texts().kindName + QStringLiteral("：") + m_name + QStringLiteral("，删除成功。"), QStringLiteral("删除"));
    refreshClaimAccounts();
    return true;
}

} // namespace tolvane

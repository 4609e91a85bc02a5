#pragma once

#include "ledger/ClaimsLedger.h"
#include "ledger/ClaimsListModels.h"

#include <QString>

namespace tolvane {

class Clock;
class ClaimPictureStaging;
class Prompter;

// What the claims window shows and says for each kind of account.
struct ClaimKindTexts
{
    QString nameLabel; // before the name boxes: "姓  名" or "名  称"
    QString groupCaption; // of the pictures' group: "应 收 款", ...
    QString kindName; // in messages: "应收款", "应付款", "固定资产", "专项款"
    QString adjustedPrefix; // before the name in the adjustment's message: "调整应收款", ..., "专项款"
};
// The texts of a kind code "1" .. "4"; null for any other text.
const ClaimKindTexts *claimKindTexts(QStringView kind);

// The state boxes of the claims window: name, balance, reason and remark of an account's last entry as
// shown, and what the cashier typed into them for an add or an adjustment.
struct ClaimAccountBoxes
{
    QString name;
    QString balance;
    QString reason;
    QString remark;
};

// The claims window's work on the book's claims table: the balance list of one kind, with or without the
// accounts whose balance is zero; finding an account with its entries; adding an account, adjusting its
// balance and marking it deleted. Every message goes through the prompter, failures included; nothing
// says it succeeded unless it was written.
//
// The account found last is the current account: adjustments and deletions act on it and on nothing else,
// and every refresh of the list leaves none current.
class ClaimAccounts
{
public:
    ClaimAccounts(RecordTable &claims, Prompter &prompter, const Clock &clock, ClaimPictureStaging &staging);

    const QString &kind() const { return m_kind; }
    // The kind shown ("1" .. "4"); the list is refreshed.
    void chooseKind(const QString &kind);
    bool showsZeroBalances() const { return m_showZero; }
    // Refreshes the list when the choice changes.
    void setShowZeroBalances(bool show);

    // Lists every account of the kind in record order (the zero balances only while they are shown); the
    // entry list is emptied, no account is current, and the boxes show the last account of the kind.
    void refreshClaimAccounts();
    // The account of the kind with exactly this name: its entries listed and its last entry in the boxes.
    // When there is none, says so and leaves the lists as they were; no account is current then.
    bool findAccount(const QString &name);
    // A new account of the kind with the typed balance as its first entry, and the staged pictures.
    bool addAccount(const ClaimAccountBoxes &typed);
    // The typed balance as a new entry of the current account, with the staged pictures.
    bool adjustAccount(const ClaimAccountBoxes &typed);
    // Marks the current account deleted.
    bool deleteAccount();

    qint64 currentHead() const { return m_head; }
    const QString &currentName() const { return m_name; }
    const ClaimAccountBoxes &boxes() const { return m_boxes; }
    ClaimBalanceList &balanceList() { return m_balances; }
    ClaimEntryList &entryList() { return m_entries; }
    const ClaimBalanceList &balanceList() const { return m_balances; }
    const ClaimEntryList &entryList() const { return m_entries; }
    RecordTable &table() const { return m_ledger.table(); }

private:
    const ClaimKindTexts &texts() const;
    std::optional<Money> typedBalance(const QString &typed);
    ClaimEntry typedEntry(const ClaimAccountBoxes &typed) const;
    void showLastEntry(const QString &name, const std::vector<ClaimSlot> &entries);
    void notice(const QString &text, const QString &caption);
    bool failed(const QString &what);

    ClaimsLedger m_ledger;
    Prompter &m_prompter;
    const Clock &m_clock;
    ClaimPictureStaging &m_staging;
    QString m_kind;
    bool m_showZero = true;
    qint64 m_head = 0;
    QString m_name;
    ClaimAccountBoxes m_boxes;
    ClaimBalanceList m_balances;
    ClaimEntryList m_entries;
};

} // namespace tolvane

#pragma once

#include "platform/RecordTable.h"
#include "store/EntryKind.h"
#include "store/Money.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tolvane {

// Whether a claims entry is an income or an expense for the cashier.
enum class ClaimDirection { Income, Expense };

// The direction of a journal entry's kind: 现金收入 and 转帐收入 are income, 现金支出 and 转帐支出 expense;
// the two transfers between cash and bank, and no kind, have none (such an entry is never written).
std::optional<ClaimDirection> claimDirectionOf(std::optional<EntryKind> kind);

// The four account kinds, as the code a head record's 权务 holds.
namespace ClaimKind {
inline const QString receivable = QStringLiteral("1"); // 应收
inline const QString payable = QStringLiteral("2"); // 应付
inline const QString fixedAsset = QStringLiteral("3"); // 固定资产
inline const QString specialFund = QStringLiteral("4"); // 专项
} // namespace ClaimKind
bool isClaimKindCode(QStringView code);

// The balance after an entry: a receivable and a fixed asset fall with an income and grow with an
// expense; a payable and a special fund grow with an income and fall with an expense.
Money claimBalanceAfter(Money previous, Money amount, QStringView kind, ClaimDirection direction);

// One claims entry as a slot stores it (期数, 编号, 金额, 事由, 备注, 图片1, 图片2; the balance is computed).
struct ClaimEntry
{
    QString period;
    QString entryNumber;
    Money amount;
    QString reason;
    QString remark;
    QByteArray picture1;
    QByteArray picture2;
};

// One account of a kind as the claims window lists it: its head, its name and its balance, that of the last
// filled slot along its chain.
struct ClaimAccountBalance
{
    qint64 head = 0;
    QString name;
    Money balance;
};

// One filled slot of an account (期数, 编号, 金额, 事由, 余额, 备注).
struct ClaimSlot
{
    QString period;
    QString entryNumber;
    Money amount;
    QString reason;
    Money balance;
    QString remark;
};

// A head record whose name occurs in a text.
struct NamedClaimAccount
{
    qint64 head = 0;
    QString kind;
    QString name;
};

// The claims ledger of a book over its claims table: accounts are chains of records, a head that names
// the account and holds its first six entries, then continuation records of six entries each, linked
// through 下接. Every entry stores the balance after it, exact to the cent.
//
// Each write keeps the chain whole: a slot is written by one rewrite of its record, and a roll-over
// appends the continuation and links it in one transaction. The writes join a transaction of the table
// that is active (see RecordTable::Transaction), so that a journal save and its claims entry land together.
class ClaimsLedger
{
public:
    explicit ClaimsLedger(RecordTable &table) : m_table(table) { }

    RecordTable &table() const { return m_table; }

    // The name as an account stores it: cut at a character to the length of 单位姓名.
    static QString storedName(const QString &name);

    // The first head record in record order with this kind and name (whole texts, not trimmed); it becomes
    // the current record. 0 when there is none.
    qint64 findClaimAccount(const QString &kind, const QString &name);
    // Writes the entry into the first free slot of the account's chain, or appends a continuation record
    // that holds it. False, with lastError, when a write failed; the chain is then as it was.
    bool appendClaimEntry(qint64 head, const QString &kind, ClaimDirection direction, const ClaimEntry &entry);
    // Appends a new head record whose slot 1 holds the entry.
    bool createClaimAccount(
        const QString &kind, const QString &name, ClaimDirection direction, const ClaimEntry &entry);
    // The entry into the account of this kind and name, which is opened with it when there is none.
    bool recordClaimEntry(const QString &kind, const QString &name, ClaimDirection direction, const ClaimEntry &entry);

    // Opens an account whose first entry holds the balance given, as the claims window's add does.
    bool openClaimAccount(const QString &kind, const QString &name, Money balance, const ClaimEntry &entry);
    // Places the entry with the balance given (the adjustment sets a balance, it computes none) into the first
    // free slot of the chain, or into a continuation record that names the record it continues and carries
    // the head's name, whatever name the record before it holds. rolledOver says which.
    // False, with lastError, when a write failed; the chain is then as it was.
    bool adjustClaimBalance(qint64 head, Money balance, const ClaimEntry &entry, bool *rolledOver = nullptr);
    // Marks the account deleted: its head's 权务 becomes "sc" followed by the kind; the chain stays.
    bool deleteClaimAccount(qint64 head);

    // The records of the account's chain, the head first, as far as 下接 leads from full records. Nothing,
    // with lastError, when a record cannot be read or a link leads nowhere after its record.
    std::optional<std::vector<qint64>> chainRecords(qint64 head);
    // Every head record of the kind (权务 exactly the code) in record order, with its balance, in one walk
    // over the table. Nothing, with lastError, when the records cannot be read or a chain is broken.
    std::optional<std::vector<ClaimAccountBalance>> claimBalances(const QString &kind);
    // The filled slots of the account along its whole chain, in chain order, up to the first free one.
    std::optional<std::vector<ClaimSlot>> claimEntries(qint64 head);

    // The names of the kind's head records, in record order, duplicates included.
    QStringList claimNames(const QString &kind);
    // The head records of the four kinds whose name (not blank) occurs in the text, in record order. The
    // heads are kept between calls while the table has not changed, as every save asks. Nothing, with
    // lastError, when the records could not be read.
    std::optional<QList<NamedClaimAccount>> accountsNamedIn(const QString &text);

    // Makes the amount fields of a table written before they kept every cent keep it from now on; the
    // values stored stay as they are. Outside a transaction only.
    bool keepEveryCent();

    QString lastError() const { return m_error.isEmpty() ? m_table.lastError() : m_error; }

private:
    QVariantList newRecordValues(
        const QString &role, const QString &name, Money balance, const ClaimEntry &entry) const;
    static QVariantList slotValues(int slot, Money balance, const ClaimEntry &entry);
    bool fail(const QString &error);

    // The record of a chain that takes its next entry (or is full and last), and the record before it (0
    // for the head).
    struct ChainEnd
    {
        qint64 record;
        qint64 before;
    };
    std::optional<ChainEnd> findChainEnd(qint64 head);
    // Whose name a continuation record carries: the full record's it continues, or the head's.
    enum class NameFrom { Chain, Head };
    // The entry into the chain's first free slot, with the balance computed from the one before it, or into
    // a continuation record with the role given by the full record it continues.
    bool placeEntry(qint64 head, const std::function<Money(Money previous)> &balanceAfter, const ClaimEntry &entry,
        const std::function<QString(qint64 continued)> &continuationRole, NameFrom nameFrom, bool *rolledOver);

    struct Head
    {
        qint64 record;
        QByteArray kind;
        QByteArray name; // UTF-8
    };
    bool loadHeads();

    RecordTable &m_table;
    QString m_error;
    // The heads that can be named, and by the first character of their names (as UTF-8) their places among
    // them; as of the table's change count, of the file.
    std::vector<Head> m_heads;
    QHash<QByteArray, std::vector<std::size_t>> m_headsByFirstCharacter;
    std::optional<quint64> m_headsAt;
    QString m_headsFile;
};

} // namespace tolvane

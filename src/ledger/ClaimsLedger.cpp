#include "ledger/ClaimsLedger.h"

#include "store/ClaimAccountRecord.h"
#include "store/GbkText.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

// The lengths of the claims fields that take texts from elsewhere (a journal reason holds 100 bytes, the
// claims 事由 40): longer texts are cut at a character.
constexpr int nameBytes = 100;
constexpr int periodBytes = 30;
constexpr int entryNumberBytes = 4;
constexpr int reasonBytes = 40;
constexpr int remarkBytes = 60;

const QString noLink = QStringLiteral("0");

Money storedAmount(const RecordTable &table, int field)
{
    return Money::fromDouble(table.readField(field).toDouble());
}

QVariant amountValue(Money amount)
{
    return QVariant(amount.toDouble());
}

} // namespace

std::optional<ClaimDirection> claimDirectionOf(std::optional<EntryKind> kind)
{
    if (kind == EntryKind::CashIn || kind == EntryKind::TransferIn)
        return ClaimDirection::Income;
    if (kind == EntryKind::CashOut || kind == EntryKind::TransferOut)
        return ClaimDirection::Expense;
    return std::nullopt;
}

bool isClaimKindCode(QStringView code)
{
    return code == ClaimKind::receivable || code == ClaimKind::payable || code == ClaimKind::fixedAsset
        || code == ClaimKind::specialFund;
}

Money claimBalanceAfter(Money previous, Money amount, QStringView kind, ClaimDirection direction)
{
    // Receivables and fixed assets move against the cash, payables and special funds with it.
    const bool withCash = kind == ClaimKind::payable || kind == ClaimKind::specialFund;
    const bool grows = withCash == (direction == ClaimDirection::Income);
    return grows ? previous + amount : previous - amount;
}

bool ClaimsLedger::fail(const QString &error)
{
    m_error = error;
    return false;
}

qint64 ClaimsLedger::findClaimAccount(const QString &kind, const QString &name)
{
    m_error.clear();
    const QByteArray kindBytes = kind.toUtf8();
    const QByteArray nameUtf8 = name.toUtf8();
    qint64 found = 0;
    const std::array<int, 2> fields {ClaimField::Kind, ClaimField::Name};
    const bool scanned = m_table.scanTextFields(
        1, m_table.recordCount(), fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
            if (found == 0 && texts[0] == kindBytes && texts[1] == nameUtf8)
                found = record;
        });
    if (!scanned)
        return 0;
    if (found > 0)
        m_table.gotoRecord(found);
    return found;
}

namespace {

// The bytes of the UTF-8 character that starts at i.
qsizetype characterLength(QByteArrayView utf8, qsizetype i)
{
    const auto lead = quint8(utf8[i]);
    const qsizetype length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, utf8.size() - i);
}

} // namespace

void ClaimsLedger::loadHeads()
{
    m_heads.clear();
    m_headsByFirstCharacter.clear();
    m_headsAt.reset();
    const std::array<int, 2> fields {ClaimField::Kind, ClaimField::Name};
    const bool scanned = m_table.scanTextFields(
        1, m_table.recordCount(), fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
            const QByteArrayView kind = texts[0];
            const QByteArrayView name = texts[1];
            // A blank name would occur in nearly every reason.
            if (kind.size() != 1 || kind[0] < '1' || kind[0] > '4' || name.trimmed().isEmpty())
                return;
            m_headsByFirstCharacter[name.first(characterLength(name, 0)).toByteArray()].push_back(m_heads.size());
            m_heads.push_back({record, kind.toByteArray(), name.toByteArray()});
        });
    if (scanned) {
        m_headsAt = m_table.changeCount();
        m_headsFile = m_table.filePath();
    }
}

QList<NamedClaimAccount> ClaimsLedger::accountsNamedIn(const QString &text)
{
    m_error.clear();
    m_table.gotoFirst(); // sees what was written elsewhere
    if (!m_headsAt || *m_headsAt != m_table.changeCount() || m_headsFile != m_table.filePath())
        loadHeads();
    // UTF-8 keeps characters whole, so a name occurs in the text exactly when its bytes occur in the text's
    // at the start of one of its characters.
    const QByteArray textBytes = text.toUtf8();
    const QByteArrayView all(textBytes);
    std::vector<std::size_t> named;
    for (qsizetype i = 0; i < all.size(); i += characterLength(all, i)) {
        const auto found = m_headsByFirstCharacter.constFind(all.sliced(i, characterLength(all, i)).toByteArray());
        if (found == m_headsByFirstCharacter.cend())
            continue;
        for (const std::size_t head : *found) {
            if (all.sliced(i).startsWith(m_heads[head].name))
                named.push_back(head);
        }
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    QList<NamedClaimAccount> accounts;
    for (const std::size_t head : named) {
        const Head &h = m_heads[head];
        accounts.append({h.record, QString::fromUtf8(h.kind), QString::fromUtf8(h.name)});
    }
    return accounts;
}

QStringList ClaimsLedger::claimNames(const QString &kind)
{
    m_error.clear();
    const QByteArray kindBytes = kind.toUtf8();
    QStringList names;
    const std::array<int, 2> fields {ClaimField::Kind, ClaimField::Name};
    m_table.scanTextFields(1, m_table.recordCount(), fields, [&](qint64, std::span<const QByteArrayView> texts) {
        if (texts[0] == kindBytes)
            names << QString::fromUtf8(texts[1]);
    });
    return names;
}

QVariantList ClaimsLedger::slotValues(int slot, Money balance, const ClaimEntry &entry)
{
    QVariantList values(ClaimField::Count);
    values[ClaimField::period(slot) - 1] = clipToGbkBytes(entry.period, periodBytes);
    values[ClaimField::entryNumber(slot) - 1] = clipToGbkBytes(entry.entryNumber, entryNumberBytes);
    values[ClaimField::amount(slot) - 1] = amountValue(entry.amount);
    values[ClaimField::reason(slot) - 1] = clipToGbkBytes(entry.reason, reasonBytes);
    values[ClaimField::balance(slot) - 1] = amountValue(balance);
    values[ClaimField::remark(slot) - 1] = clipToGbkBytes(entry.remark, remarkBytes);
    values[ClaimField::picture1(slot) - 1] = entry.picture1;
    values[ClaimField::picture2(slot) - 1] = entry.picture2;
    return values;
}

// All 51 values: the role, the name, the entry in slot 1, five free slots and no link.
QVariantList ClaimsLedger::newRecordValues(
    const QString &role, const QString &name, Money balance, const ClaimEntry &entry) const
{
    QVariantList values = slotValues(1, balance, entry);
    values[ClaimField::Kind - 1] = role;
    values[ClaimField::Name - 1] = clipToGbkBytes(name, nameBytes);
    for (int k = 2; k <= ClaimField::SlotCount; ++k) {
        values[ClaimField::period(k) - 1] = QString();
        values[ClaimField::entryNumber(k) - 1] = QString();
        values[ClaimField::amount(k) - 1] = amountValue(Money());
        values[ClaimField::reason(k) - 1] = QString();
        values[ClaimField::balance(k) - 1] = amountValue(Money());
        values[ClaimField::remark(k) - 1] = QString();
        values[ClaimField::picture1(k) - 1] = QByteArray();
        values[ClaimField::picture2(k) - 1] = QByteArray();
    }
    values[ClaimField::Next - 1] = noLink;
    return values;
}

// The chain from the head to its first record with a free slot, or to its full last record, from the links
// of the records from the head on, read in one pass (a chain's records are appended after its head).
std::optional<ClaimsLedger::ChainEnd> ClaimsLedger::findChainEnd(qint64 head)
{
    const qint64 count = m_table.recordCount();
    if (head < 1 || head > count) {
        fail(QStringLiteral("权债账户的第%1笔记录不存在。").arg(head));
        return std::nullopt;
    }
    std::vector<QByteArray> links(std::size_t(count - head + 1));
    std::vector<char> full(links.size(), 0);
    const std::array<int, 2> fields {ClaimField::Next, ClaimField::period(ClaimField::SlotCount)};
    const bool scanned
        = m_table.scanTextFields(head, count, fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
              links[std::size_t(record - head)] = texts[0].toByteArray();
              full[std::size_t(record - head)] = texts[1].isEmpty() ? 0 : 1;
          });
    if (!scanned)
        return std::nullopt;
    ChainEnd end {head, 0};
    // Each record at most once: a link back into the chain would otherwise never end.
    for (qint64 visited = 0; visited < count; ++visited) {
        const auto at = std::size_t(end.record - head);
        if (!full[at] || links[at] == "0")
            return end;
        bool ok = false;
        const qint64 next = links[at].toLongLong(&ok);
        if (!ok || next <= head || next > count) {
            fail(QStringLiteral("权债账户的第%1笔记录的下接“%2”不是它后面的记录号。")
                     .arg(end.record)
                     .arg(QString::fromUtf8(links[at])));
            return std::nullopt;
        }
        end = ChainEnd {next, end.record};
    }
    fail(QStringLiteral("权债账户（第%1笔记录起）的记录链绕回了自己。").arg(head));
    return std::nullopt;
}

bool ClaimsLedger::appendClaimEntry(qint64 head, const QString &kind, ClaimDirection direction, const ClaimEntry &entry)
{
    m_error.clear();
    const std::optional<ChainEnd> end = findChainEnd(head);
    if (!end)
        return false;
    // The balance before the entry: that of the slot before it, and for a first slot the full record's
    // before it.
    Money previous;
    if (end->before > 0) {
        m_table.gotoRecord(end->before);
        previous = storedAmount(m_table, ClaimField::balance(ClaimField::SlotCount));
    }
    m_table.gotoRecord(end->record);
    for (int k = 1; k <= ClaimField::SlotCount; ++k) {
        if (!m_table.readField(ClaimField::period(k)).toString().isEmpty()) {
            previous = storedAmount(m_table, ClaimField::balance(k));
            continue;
        }
        const Money balance = claimBalanceAfter(previous, entry.amount, kind, direction);
        return m_table.rewriteRecord(slotValues(k, balance, entry));
    }
    // Roll-over: the continuation and the link to it land together.
    const Money balance = claimBalanceAfter(previous, entry.amount, kind, direction);
    const QString name = m_table.readField(ClaimField::Name).toString();
    RecordTable::Transaction transaction(m_table);
    const bool written = m_table.writeField(ClaimField::Next, QString::number(m_table.recordCount() + 1))
        && m_table.appendRecord(newRecordValues(QStringLiteral("w") + QString::number(head), name, balance, entry));
    return written && transaction.commit();
}

bool ClaimsLedger::createClaimAccount(
    const QString &kind, const QString &name, ClaimDirection direction, const ClaimEntry &entry)
{
    m_error.clear();
    return m_table.appendRecord(
        newRecordValues(kind, name, claimBalanceAfter(Money(), entry.amount, kind, direction), entry));
}

bool ClaimsLedger::recordClaimEntry(
    const QString &kind, const QString &name, ClaimDirection direction, const ClaimEntry &entry)
{
    const QString stored = clipToGbkBytes(name, nameBytes);
    const qint64 head = findClaimAccount(kind, stored);
    if (head == 0 && !m_error.isEmpty())
        return false;
    return head > 0 ? appendClaimEntry(head, kind, direction, entry)
                    : createClaimAccount(kind, stored, direction, entry);
}

bool ClaimsLedger::keepEveryCent()
{
    m_error.clear();
    std::vector<int> single;
    for (int k = 1; k <= ClaimField::SlotCount; ++k) {
        for (const int field : {ClaimField::amount(k), ClaimField::balance(k)}) {
            if (field <= m_table.fieldCount() && m_table.fields()[field - 1].type == FieldType::Single)
                single.push_back(field);
        }
    }
    if (single.empty())
        return true;
    RecordTable::Transaction transaction(m_table);
    for (const int field : single) {
        if (!m_table.widenToDecimal(field))
            return false;
    }
    return transaction.commit();
}

} // namespace tolvane

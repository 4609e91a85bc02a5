/*
 * Keeps accounts as chains of fixed six-slot records in one table, and reads, extends and searches
 * those chains. Writes to an existing account go through placeEntry, which asks findChainEnd, and
 * so chainRecords, where the chain stops, then fills a slot or appends a linked continuation. A
 * slot counts as filled when its period text is not empty, and readers and writers both depend on
 * that test. The methods share the table's current record, so a gotoRecord has to come before each
 * readField or writeField that relies on it. Failures are reported through m_error, or through the
 * table's own error when m_error is empty.
 */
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
// These lengths count GBK bytes, not characters. A Chinese character takes two bytes in GBK, so a
// 40-byte reason holds 20 of them.
constexpr int periodBytes = 30;
constexpr int entryNumberBytes = 4;
constexpr int reasonBytes = 40;
constexpr int remarkBytes = 60;

// A chain ends at exactly this text. chainRecords and claimBalances compare with "0", and an empty
// link in a full record fails the number parse and is reported as broken, so new records must
// carry it.
const QString noLink = QStringLiteral("0");

// Reads from the table's current record, so the caller has to position the table first.
Money storedAmount(const RecordTable &table, int field)
{
    return Money::fromDouble(table.readField(field).toDouble());
}

QVariant amountValue(Money amount)
{
    return QVariant(amount.toDouble());
}

} // namespace

// An empty optional compares unequal to each of the four kinds, so a missing kind falls through to
// the last return without a check of its own.
std::optional<ClaimDirection> claimDirectionOf(std::optional<EntryKind> kind)
{
    if (kind == EntryKind::CashIn || kind == EntryKind::TransferIn)
        return ClaimDirection::Income;
    if (kind == EntryKind::CashOut || kind == EntryKind::TransferOut)
        return ClaimDirection::Expense;
    return std::nullopt;
}

// Matches the whole text, so a continuation's role such as "w12" and a deleted head's "sc1" are
// both refused.
bool isClaimKindCode(QStringView code)
{
    return code == ClaimKind::receivable || code == ClaimKind::payable || code == ClaimKind::fixedAsset
        || code == ClaimKind::specialFund;
}

Money claimBalanceAfter(Money previous, Money amount, QStringView kind, ClaimDirection direction)
{
    // Receivables and fixed assets move against the cash, payables and special funds with it.
    const bool withCash = kind == ClaimKind::payable || kind == ClaimKind::specialFund;
    // True when both sides agree. An income of 30 on a payable of 100 gives true == true, so the
    // balance grows to 130; on a receivable of 100 it gives false == true, so it falls to 70. An
    // expense of 30 on that receivable gives false == false and raises it to 130.
    const bool grows = withCash == (direction == ClaimDirection::Income);
    return grows ? previous + amount : previous - amount;
}

// Applies the same cut that newRecordValues applies to a name, so a search with the result
// compares like with like.
QString ClaimsLedger::storedName(const QString &name)
{
    return clipToGbkBytes(name, nameBytes);
}

// Returns false so that a bool method can record the error and leave in one statement. lastError
// prefers this text to the table's, which is why public operations clear m_error first: an old
// message would hide a new table error.
bool ClaimsLedger::fail(const QString &error)
{
    m_error = error;
    return false;
}

// The scan compares UTF-8 bytes and runs over the whole table; the found == 0 test keeps the first
// match when several heads share kind and name. A result of 0 has two meanings, told apart by
// m_error: empty when there is no such account, set when the scan failed.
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
    if (!scanned) {
        fail(m_table.lastError()); // not "no such account": that would open a second one
        return 0;
    }
    // Positions the table after the scan has finished, since the header promises that the head
    // found is the current record.
    if (found > 0)
        m_table.gotoRecord(found);
    return found;
}

namespace {

// The bytes of the UTF-8 character that starts at i.
qsizetype characterLength(QByteArrayView utf8, qsizetype i)
{
    // The lead byte gives the length: below 0xC0 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. A lead of 0xE6 therefore means three bytes.
    const auto lead = quint8(utf8[i]);
    const qsizetype length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Capped at what is left of the text, so a character cut short at the end cannot make a caller
    // slice past it.
    return std::min(length, utf8.size() - i);
}

} // namespace

// Rebuilds the cache behind accountsNamedIn. m_headsAt is reset first and set again after a
// complete scan, so a failed load leaves no cache that looks current and the next call tries
// again.
bool ClaimsLedger::loadHeads()
{
    m_heads.clear();
    m_headsByFirstCharacter.clear();
    m_headsAt.reset();
    const std::array<int, 2> fields {ClaimField::Kind, ClaimField::Name};
    const bool scanned = m_table.scanTextFields(
        1, m_table.recordCount(), fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
            const QByteArrayView kind = texts[0];
            const QByteArrayView name = texts[1];
            // A blank name would occur in nearly every reason; ideographic spaces are blanks too.
            const QByteArrayView trimmed = name.trimmed();
            // The one-character kind test leaves out continuation records ("w...") and deleted
            // heads ("sc..."). QByteArrayView::trimmed strips ASCII blanks alone, so a name that
            // then starts with a non-ASCII byte is also trimmed as a QString, which knows the
            // ideographic space. That costlier conversion is skipped for names starting in ASCII.
            if (kind.size() != 1 || kind[0] < '1' || kind[0] > '4' || trimmed.isEmpty()
                || (quint8(trimmed[0]) >= 0x80 && QString::fromUtf8(trimmed).trimmed().isEmpty()))
                return;
            // Stores the place the head is about to take, so this has to run before the push_back
            // below. The name is kept untrimmed, and its first character, even a blank, is the
            // key.
            m_headsByFirstCharacter[name.first(characterLength(name, 0)).toByteArray()].push_back(m_heads.size());
            m_heads.push_back({record, kind.toByteArray(), name.toByteArray()});
        });
    if (!scanned) {
        m_heads.clear();
        m_headsByFirstCharacter.clear();
        return fail(m_table.lastError());
    }
    // The change count and the file path together identify the state the cache was read from;
    // accountsNamedIn reloads when either differs.
    m_headsAt = m_table.changeCount();
    m_headsFile = m_table.filePath();
    return true;
}

std::optional<QList<NamedClaimAccount>> ClaimsLedger::accountsNamedIn(const QString &text)
{
    m_error.clear();
    m_table.gotoFirst(); // sees what was written elsewhere
    // Reloads when nothing has been loaded, when the table has changed, or when it now stands on
    // another file, whose change count could happen to be equal.
    if ((!m_headsAt || *m_headsAt != m_table.changeCount() || m_headsFile != m_table.filePath()) && !loadHeads())
        return std::nullopt;
    // UTF-8 keeps characters whole, so a name occurs in the text exactly when its bytes occur in the text's
    // at the start of one of its characters.
    const QByteArray textBytes = text.toUtf8();
    const QByteArrayView all(textBytes);
    std::vector<std::size_t> named;
    // Moves a character at a time, looks up the heads whose names begin with that character, and
    // compares the full name just for those. The cost thus follows the length of the text rather
    // than the number of accounts.
    for (qsizetype i = 0; i < all.size(); i += characterLength(all, i)) {
        const auto found = m_headsByFirstCharacter.constFind(all.sliced(i, characterLength(all, i)).toByteArray());
        if (found == m_headsByFirstCharacter.cend())
            continue;
        for (const std::size_t head : *found) {
            if (all.sliced(i).startsWith(m_heads[head].name))
                named.push_back(head);
        }
    }
    // Matches arrive in the order of the text, and a name that occurs twice is found twice. Places
    // in m_heads follow record order, so sorting them restores that order and unique drops the
    // repeats. Heads of different kinds with the same name have different places and all remain.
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

// Field numbers start at 1 and list positions at 0, hence each - 1. Just the eight fields of this
// slot are set; the others stay invalid QVariants, which newRecordValues replaces for a new
// record.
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
    // The slots after the first get empty periods, which mark them free for placeEntry, and zero
    // amounts.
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

// Follows the links in memory after one scan from the head to the end of the table. Positions are
// offsets from the head: with head 5 and 8 records the vectors have 4 places, and record 8 is at
// 3.
std::optional<std::vector<qint64>> ClaimsLedger::chainRecords(qint64 head)
{
    const qint64 count = m_table.recordCount();
    if (head < 1 || head > count) {
        fail(QStringLiteral("权债账户的第%1笔记录不存在。").arg(head));
        return std::nullopt;
    }
    // The links of the records from the head on, read in one pass: a chain's records are appended after its
    // head, each after the one it continues.
    std::vector<QByteArray> links(std::size_t(count - head + 1));
    // A record is full when the period of its last slot is filled.
    std::vector<char> full(links.size(), 0);
    const std::array<int, 2> fields {ClaimField::Next, ClaimField::period(ClaimField::SlotCount)};
    const bool scanned
        = m_table.scanTextFields(head, count, fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
              links[std::size_t(record - head)] = texts[0].toByteArray();
              full[std::size_t(record - head)] = texts[1].isEmpty() ? 0 : 1;
          });
    if (!scanned) {
        fail(m_table.lastError());
        return std::nullopt;
    }
    std::vector<qint64> chain {head};
    for (;;) {
        const qint64 record = chain.back();
        const auto at = std::size_t(record - head);
        // A link is followed from a full record only; whatever a partly filled record holds there
        // is ignored.
        if (!full[at] || links[at] == "0")
            return chain;
        bool ok = false;
        const qint64 next = links[at].toLongLong(&ok);
        // Only forward: a link back into the chain would never end.
        if (!ok || next <= record || next > count) {
            fail(QStringLiteral("权债账户的第%1笔记录的下接“%2”不是它后面的记录号。")
                     .arg(record)
                     .arg(QString::fromUtf8(links[at])));
            return std::nullopt;
        }
        // Each record number is greater than the one before and at most count, so the walk ends
        // and the offsets stay inside both vectors.
        chain.push_back(next);
    }
}

std::optional<ClaimsLedger::ChainEnd> ClaimsLedger::findChainEnd(qint64 head)
{
    const std::optional<std::vector<qint64>> chain = chainRecords(head);
    if (!chain)
        return std::nullopt;
    // For a chain 12, 40, 55 this gives record 55 and before 40; a head alone gives before 0.
    return ChainEnd {chain->back(), chain->size() > 1 ? (*chain)[chain->size() - 2] : 0};
}

// Shared by appendClaimEntry and adjustClaimBalance, which differ in how the balance is made, in
// the role of a continuation and in whose name it carries. The end record's slots are walked in
// order while previous follows the last filled balance, so balanceAfter receives the balance just
// before the new entry. An account without filled slots starts from a default Money.
bool ClaimsLedger::placeEntry(qint64 head, const std::function<Money(Money previous)> &balanceAfter,
    const ClaimEntry &entry, const std::function<QString(qint64 continued)> &continuationRole, NameFrom nameFrom,
    bool *rolledOver)
{
    m_error.clear();
    if (rolledOver)
        *rolledOver = false;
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
    // Reading the earlier record moved the table, so it has to return to the end record before the
    // slots are read or rewritten.
    m_table.gotoRecord(end->record);
    for (int k = 1; k <= ClaimField::SlotCount; ++k) {
        if (!m_table.readField(ClaimField::period(k)).toString().isEmpty()) {
            previous = storedAmount(m_table, ClaimField::balance(k));
            continue;
        }
        return m_table.rewriteRecord(slotValues(k, balanceAfter(previous), entry));
    }
    // Roll-over: the continuation and the link to it land together. It carries the account's name as the
    // chain holds it, or as its head does.
    QString name = m_table.readField(ClaimField::Name).toString();
    // Reading the head's name moves the current record away from the full one. The last gotoRecord
    // here brings it back, or the link below would be written into the head.
    if (nameFrom == NameFrom::Head && end->record != head) {
        m_table.gotoRecord(head);
        name = m_table.readField(ClaimField::Name).toString();
        m_table.gotoRecord(end->record);
    }
    RecordTable::Transaction transaction(m_table);
    // The link is written first, while the full record is still current and recordCount does not
    // yet include the new record. With 57 records the link becomes "58", the number the appended
    // record takes. A failed link write skips the append, and the commit is reached only when both
    // succeeded.
    const bool written = m_table.writeField(ClaimField::Next, QString::number(m_table.recordCount() + 1))
        && m_table.appendRecord(newRecordValues(continuationRole(end->record), name, balanceAfter(previous), entry));
    if (!written || !transaction.commit())
        return false;
    if (rolledOver)
        *rolledOver = true;
    return true;
}

// Continuations made here are named after the head: in a chain 12, 40 the next one gets "w12".
// adjustClaimBalance names the record being continued instead, which would give "w40".
bool ClaimsLedger::appendClaimEntry(qint64 head, const QString &kind, ClaimDirection direction, const ClaimEntry &entry)
{
    return placeEntry(
        head, [&](Money previous) { return claimBalanceAfter(previous, entry.amount, kind, direction); }, entry,
        [head](qint64) -> QString { return QStringLiteral("w") + QString::number(head); }, NameFrom::Chain, nullptr);
}

// The balance function ignores the previous balance, so the entry's amount is stored beside the
// given balance without being added to it.
bool ClaimsLedger::adjustClaimBalance(qint64 head, Money balance, const ClaimEntry &entry, bool *rolledOver)
{
    return placeEntry(
        head, [balance](Money) { return balance; }, entry,
        [](qint64 continued) -> QString { return QStringLiteral("w") + QString::number(continued); }, NameFrom::Head,
        rolledOver);
}

bool ClaimsLedger::openClaimAccount(const QString &kind, const QString &name, Money balance, const ClaimEntry &entry)
{
    m_error.clear();
    return m_table.appendRecord(newRecordValues(kind, name, balance, entry));
}

// Prefixing the kind is enough to hide the account: "1" becomes "sc1", which findClaimAccount,
// claimBalances and loadHeads no longer match. A second call on the same head fails at the kind
// test, so the prefix is not stacked.
bool ClaimsLedger::deleteClaimAccount(qint64 head)
{
    m_error.clear();
    m_table.gotoRecord(head);
    const QString kind = m_table.readField(ClaimField::Kind).toString();
    if (!isClaimKindCode(kind))
        return fail(QStringLiteral("第%1笔记录不是权债账户。").arg(head));
    return m_table.writeField(ClaimField::Kind, QString(QStringLiteral("sc") + kind));
}

// Reads every record once, whatever its role, because continuations do not carry the kind. The
// heads of the kind are collected on the way, and their chains are then walked in memory.
std::optional<std::vector<ClaimAccountBalance>> ClaimsLedger::claimBalances(const QString &kind)
{
    m_error.clear();
    // Per record: the link of a full record (0 for none), and the balance of its last filled slot.
    struct Walked
    {
        qint64 link = 0;
        Money balance;
        bool filled = false;
        bool brokenLink = false;
    };
    const qint64 count = m_table.recordCount();
    std::vector<Walked> records(static_cast<std::size_t>(count));
    std::vector<ClaimAccountBalance> heads;
    const QByteArray kindBytes = kind.toUtf8();
    std::vector<int> fields {ClaimField::Kind, ClaimField::Name, ClaimField::Next};
    for (int k = 1; k <= ClaimField::SlotCount; ++k)
        fields.insert(fields.end(), {ClaimField::period(k), ClaimField::balance(k)});
    const bool scanned
        = m_table.scanStoredFields(1, count, fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
              Walked &w = records[std::size_t(record - 1)];
              int filled = 0;
              // Each slot contributes a period and a balance after the three leading fields. With
              // two slots filled, the loop stops at the third period, index 7, and the balance of
              // slot 2 is at index 6.
              while (filled < ClaimField::SlotCount && !texts[std::size_t(3 + 2 * filled)].isEmpty())
                  ++filled;
              if (filled > 0) {
                  w.filled = true;
                  w.balance = Money::parse(texts[std::size_t(3 + 2 * filled - 1)]);
              }
              if (filled == ClaimField::SlotCount && texts[2] != "0") {
                  bool ok = false;
                  w.link = texts[2].toLongLong(&ok);
                  // Noted here and reported in the walk below, so a bad link matters only if a
                  // head of the requested kind reaches it.
                  w.brokenLink = !ok || w.link <= record || w.link > count;
              }
              if (texts[0] == kindBytes)
                  heads.push_back({record, QString::fromUtf8(texts[1]), Money()});
          });
    if (!scanned) {
        fail(m_table.lastError());
        return std::nullopt;
    }
    for (ClaimAccountBalance &head : heads) {
        qint64 record = head.head;
        for (;;) {
            const Walked &w = records[std::size_t(record - 1)];
            // Each filled record overwrites the balance, so the last one in the chain wins. An
            // empty continuation leaves the earlier balance, and an account with no entry keeps
            // the default.
            if (w.filled)
                head.balance = w.balance;
            // Has to come before the link is used: a link that failed to parse is 0 and would pass
            // for the end of the chain, and one beyond count would index outside records.
            if (w.brokenLink) {
                fail(QStringLiteral("权债账户“%1”的第%2笔记录的下接不是它后面的记录号。").arg(head.name).arg(record));
                return std::nullopt;
            }
            if (w.link == 0)
                break;
            record = w.link;
        }
    }
    return heads;
}

// Scans each chain record separately, so the unrelated records lying between them are not decoded.
// The first empty period sets ended, which stops both the slots and the remaining records.
std::optional<std::vector<ClaimSlot>> ClaimsLedger::claimEntries(qint64 head)
{
    m_error.clear();
    const std::optional<std::vector<qint64>> chain = chainRecords(head);
    if (!chain)
        return std::nullopt;
    std::vector<int> fields;
    for (int k = 1; k <= ClaimField::SlotCount; ++k) {
        fields.insert(fields.end(),
            {ClaimField::period(k), ClaimField::entryNumber(k), ClaimField::amount(k), ClaimField::reason(k),
                ClaimField::balance(k), ClaimField::remark(k)});
    }
    std::vector<ClaimSlot> entries;
    bool ended = false;
    for (const qint64 record : *chain) {
        const bool scanned
            = m_table.scanStoredFields(record, record, fields, [&](qint64, std::span<const QByteArrayView> texts) {
                  for (int k = 0; k < ClaimField::SlotCount && !ended; ++k) {
                      // Six fields per slot, so field i of slot k (from 0) is at 6 * k + i; the
                      // balance of the second slot is at 10.
                      const auto t = [&](int i) { return texts[std::size_t(6 * k + i)]; };
                      if (t(0).isEmpty()) {
                          ended = true;
                          break;
                      }
                      entries.push_back({QString::fromUtf8(t(0)), QString::fromUtf8(t(1)), Money::parse(t(2)),
                          QString::fromUtf8(t(3)), Money::parse(t(4)), QString::fromUtf8(t(5))});
                  }
              });
        if (!scanned) {
            fail(m_table.lastError());
            return std::nullopt;
        }
        if (ended)
            break;
    }
    return entries;
}

// Starts from a default Money, so a receivable opened with an income begins with a negative
// balance. It does not look for an existing account; recordClaimEntry does that first.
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
    // Searches with the name as it is stored. A name over 100 bytes would otherwise miss its own
    // shortened account and open another one each time.
    const QString stored = storedName(name);
    const qint64 head = findClaimAccount(kind, stored);
    // A failed search also returns 0; going on would open a duplicate of an account that may
    // exist.
    if (head == 0 && !m_error.isEmpty())
        return false;
    return head > 0 ? appendClaimEntry(head, kind, direction, entry)
                    : createClaimAccount(kind, stored, direction, entry);
}

// Collects the amount and balance fields still of type Single and widens them in one transaction,
// committed after the last has succeeded. Fields beyond the table's field count are passed over.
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
    // With nothing to widen, the table is left alone and no transaction is opened.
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

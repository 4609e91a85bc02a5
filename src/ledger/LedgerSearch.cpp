/*
 * Turns a lookup's field and inputs into a test on journal entries, runs that test over a table's
 * stored records, and writes chosen records out as a table of their own. A query must go through
 * prepareLedgerQuery first, which fills and orders its bounds; LedgerMatcher then reads them once,
 * and one template test serves both finished entries and the raw fields of a scan. The matcher
 * does not order bounds itself, so a date range left reversed matches nothing.
 */
#include "ledger/LedgerSearch.h"

#include "platform/DurableFiles.h"
#include "platform/FieldCodec.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace tolvane {

namespace {

// Amounts are compared as doubles, so number ranges are widened by this at both ends; it is far
// below 0.01, so the neighbouring cent stays outside.
constexpr double tolerance = 0.0000001;

// A bound or a field read as a number: blanks skipped, a text without a number is 0.
double numberOf(const QString &text)
{
    return Money::parse(text).toDouble();
}

// The entry's text that a field of mode 1 or 2 names; -1 for 编号.
int textOf(const QString &field)
{
    if (field == u"事由")
        return LedgerEntry::Reason;
    if (field == u"备注")
        return LedgerEntry::Status;
    if (field == u"现金收入")
        return LedgerEntry::CashIn;
    if (field == u"现金支出")
        return LedgerEntry::CashOut;
    if (field == u"银行收入")
        return LedgerEntry::BankIn;
    if (field == u"银行支出")
        return LedgerEntry::BankOut;
    // 日期, 全部 and unknown names end here too, so -1 means 编号 only in mode 2.
    return -1;
}

// Whether a text matches without regard to case exactly where its bytes occur: none of its characters has
// another case, nor is one the folded form of another (a Chinese reason, digits, most punctuation).
bool hasNoCase(const QString &text)
{
    for (const QChar c : text) {
        // Half of a surrogate pair cannot be judged for case alone, so such a text takes the
        // slower comparison.
        if (c.isSurrogate() || c.toUpper() != c || c.toLower() != c || c.toTitleCase() != c || c.toCaseFolded() != c)
            return false;
    }
    // An empty text is left to the slower comparison, which finds it in every text.
    return !text.isEmpty();
}

} // namespace

const QStringList &ledgerSearchFields()
{
    static const QStringList fields {QStringLiteral("编号"), QStringLiteral("事由"), QStringLiteral("现金收入"),
        QStringLiteral("现金支出"), QStringLiteral("银行收入"), QStringLiteral("银行支出"), QStringLiteral("日期"),
        QStringLiteral("备注"), QStringLiteral("全部")};
    return fields;
}

int ledgerSearchModeOf(const QString &field)
{
    if (field.isEmpty())
        return 0;
    if (field == u"事由" || field == u"备注")
        return 1;
    if (field == u"编号" || field == u"现金收入" || field == u"现金支出" || field == u"银行收入"
        || field == u"银行支出")
        return 2;
    if (field == u"日期")
        return 3;
    // Not only 全部: any name not handled above selects every record.
    return 4;
}

bool prepareLedgerQuery(LedgerQuery &query, BoundsUse use)
{
    switch (query.mode()) {
    case 2: {
        const bool empty1 = query.text1.isEmpty();
        const bool empty2 = query.text2.isEmpty();
        // Refused before anything is changed, so the window's inputs stay as typed.
        if (empty1 != empty2)
            return false;
        if (empty1) {
            // Entry numbers are whole, so 1 and 0.01 admit the same entries and differ only in
            // what the window shows. For amounts, 0.01 leaves out fields without a number, which
            // read as 0.
            query.text1
                = use == BoundsUse::Search && query.field == u"编号" ? QStringLiteral("1") : QStringLiteral("0.01");
            query.text2 = QStringLiteral("999999999999");
        }
        // Compared as numbers, since as texts "9" would sort after "10". The texts themselves are
        // swapped, so "500" and "20" are then shown as 20 to 500.
        if (numberOf(query.text1) - numberOf(query.text2) > tolerance)
            std::swap(query.text1, query.text2);
        return true;
    }
    case 3:
        // Any reversed range is swapped, a start one day after the end too.
        if (query.date1 > query.date2)
            std::swap(query.date1, query.date2);
        return true;
    default:
        return true;
    }
}

QString incompleteRangeMessage(const QString &field)
{
    return field + QStringLiteral("信息区间请填写完整。");
}

bool LedgerEntry::setTexts(std::span<const QByteArrayView, TextCount> texts)
{
    qsizetype size = 0;
    for (const QByteArrayView text : texts)
        size += text.size();
    // The ends are kept as quint16, so 65535 bytes in all is the most they can address. Refusing
    // here leaves the entry's former texts intact.
    if (size > 0xffff)
        return false;
    // Made at its size and filled in place: a listing of a whole period makes one buffer per record.
    QByteArray buffer(size, Qt::Uninitialized);
    qsizetype end = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An empty view may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!texts[i].isEmpty())
            std::memcpy(buffer.data() + end, texts[i].data(), std::size_t(texts[i].size()));
        end += texts[i].size();
        // Only ends are stored, as each text starts where the one before it ends: lengths 2, 0 and
        // 3 give 2, 2 and 5.
        m_ends[i] = quint16(end);
    }
    m_texts = std::move(buffer);
    return true;
}

LedgerMatcher::LedgerMatcher(const LedgerQuery &query) : m_mode(query.mode())
{
    m_field = textOf(query.field);
    switch (m_mode) {
    case 1:
        m_text = query.text1;
        m_bytewise = hasNoCase(m_text);
        m_utf8 = m_text.toUtf8();
        break;
    case 2:
        // Bounds of 100 and 200 accept values from 99.9999999 to 200.0000001.
        m_low = numberOf(query.text1) - tolerance;
        m_high = numberOf(query.text2) + tolerance;
        break;
    case 3:
        m_from = query.date1;
        m_to = query.date2;
        break;
    default:
        break;
    }
}

bool LedgerMatcher::textMatches(QByteArrayView stored) const
{
    // In UTF-8 no character's bytes begin inside another's, so a byte search finds whole
    // characters only and spares the decoding.
    if (m_bytewise)
        return stored.contains(m_utf8);
    return QString::fromUtf8(stored).contains(m_text, Qt::CaseInsensitive);
}

// The number and the date come as callables, so that a scan parses them only in the mode that
// needs them.
template<typename Number, typename Date>
bool LedgerMatcher::test(
    const Number &number, std::span<const QByteArrayView, LedgerEntry::TextCount> texts, const Date &date) const
{
    switch (m_mode) {
    case 1:
        return m_field >= 0 && textMatches(texts[std::size_t(m_field)]);
    case 2: {
        const double value = m_field < 0 ? double(number()) : Money::parse(texts[std::size_t(m_field)]).toDouble();
        return value >= m_low && value <= m_high;
    }
    case 3: {
        const QDate day = date();
        // The validity check keeps entries without a usable date out of every date range.
        return day.isValid() && day >= m_from && day <= m_to;
    }
    case 4:
        return true;
    default:
        return false;
    }
}

bool LedgerMatcher::matches(
    qint64 entryNumber, std::span<const QByteArrayView, LedgerEntry::TextCount> texts, QDate date) const
{
    return test([entryNumber] { return entryNumber; }, texts, [date] { return date; });
}

bool LedgerMatcher::matchesStored(QByteArrayView entryNumber,
    std::span<const QByteArrayView, LedgerEntry::TextCount> texts, QByteArrayView date) const
{
    // An entry number that cannot be parsed counts as 0, below both default lower bounds.
    return test([entryNumber] { return entryNumber.toLongLong(); }, texts,
        [date] { return recordfile::parseStoredDate(date.data(), date.size()); });
}

QByteArray LedgerMatcher::requiredBytes(int *text) const
{
    // With letters that have case, a match may be stored in other bytes, so no bytes can be
    // required. *text is then left untouched, and the caller must have initialised it.
    if (m_mode != 1 || !m_bytewise || m_field < 0)
        return {};
    *text = m_field;
    return m_utf8;
}

bool LedgerMatcher::matches(const LedgerEntry &entry) const
{
    std::array<QByteArrayView, LedgerEntry::TextCount> texts;
    for (int i = 0; i < LedgerEntry::TextCount; ++i)
        texts[std::size_t(i)] = entry.stored(LedgerEntry::Text(i));
    return matches(entry.entryNumber, texts, entry.date);
}

bool ledgerEntryMatches(const LedgerEntry &entry, const LedgerQuery &query)
{
    // Builds a matcher for each call; to test many entries, keep one LedgerMatcher instead.
    return LedgerMatcher(query).matches(entry);
}

std::optional<QList<LedgerEntry>> findLedgerEntries(
    RecordTable &table, const LedgerQuery &query, const QString &period, QString *error)
{
    using namespace JournalField;
    // The order is relied on below: the number at 0, the six texts at 1 to 6 in the order of
    // LedgerEntry::Text, the date at 7.
    static constexpr int listed[] = {EntryNumber, Reason, CashIn, CashOut, BankIn, BankOut, Status, Date};
    const LedgerMatcher matcher(query);
    QList<LedgerEntry> found;
    if (query.mode() == 4)
        found.reserve(qsizetype(table.recordCount()));
    // A text without case is looked for by the engine itself: the records without it are never read out.
    int text = 0;
    const QByteArray required = matcher.requiredBytes(&text);
    // The added 1 skips EntryNumber: 备注 is Text 5 and so listed[6], Status.
    const RecordTable::TextFilter filter {required.isEmpty() ? 0 : listed[text + 1], required};
    // One entry is refilled for each match and copied into the list; its serial and ticked keep
    // their defaults.
    LedgerEntry entry;
    entry.period = period;
    bool fits = true;
    // One pass over the stored texts of the listed fields: a lookup reads every record of a period. Only the
    // entries that match are made.
    const bool scanned = table.scanStoredFields(
        1, table.recordCount(), listed, filter, [&](qint64 record, std::span<const QByteArrayView> fields) {
            const std::span<const QByteArrayView, LedgerEntry::TextCount> texts = fields.subspan<1, 6>();
            if (!matcher.matchesStored(fields[0], texts, fields[7]))
                return;
            entry.record = record;
            entry.entryNumber = fields[0].toLongLong();
            entry.date = recordfile::parseStoredDate(fields[7].data(), fields[7].size());
            // One failure sticks through the rest of the scan. The entry then still holds the
            // previous match's texts, which is why the whole list is dropped below.
            fits = entry.setTexts(texts) && fits;
            found.push_back(entry);
        });
    if (!scanned || !fits) {
        if (error)
            *error = scanned ? QStringLiteral("记录的文字太长。") : table.lastError();
        return std::nullopt;
    }
    return found;
}

bool writeSearchResult(
    RecordTable &table, const std::vector<qint64> &records, const QString &targetPath, QString *error)
{
    // For a target "dir/result" the copy is built as "dir/.result.staging.edb". Being in the same
    // directory, it can be renamed without crossing file systems.
    const QFileInfo target(targetPath + QStringLiteral(".edb"));
    // A hidden file beside the target, renamed over it once complete.
    const QString staging
        = target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() + QStringLiteral(".staging");
    const QString stagingFile = staging + QStringLiteral(".edb");
    // Clears what an interrupted earlier run may have left behind.
    QFile::remove(stagingFile);
    if (!table.copyRecordsTo(staging, std::span<const qint64>(records), true)) {
        if (error)
            *error = table.lastError();
        QFile::remove(stagingFile);
        return false;
    }
    if (!replaceDurably(stagingFile, target.absoluteFilePath(), error)) {
        QFile::remove(stagingFile);
        return false;
    }
    return true;
}

} // namespace tolvane

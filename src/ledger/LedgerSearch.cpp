#include "ledger/LedgerSearch.h"

#include "platform/FieldCodec.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tolvane {

namespace {

constexpr double tolerance = 0.0000001;

// A bound or a field read as a number: blanks skipped, a text without a number is 0.
double numberOf(const QString &text)
{
    return Money::parse(text).toDouble();
}

double fieldNumber(const LedgerEntry &entry, const QString &field)
{
    if (field == u"编号")
        return double(entry.entryNumber);
    if (field == u"现金收入")
        return numberOf(entry.cashIn);
    if (field == u"现金支出")
        return numberOf(entry.cashOut);
    if (field == u"银行收入")
        return numberOf(entry.bankIn);
    return numberOf(entry.bankOut);
}

const QString &fieldText(const LedgerEntry &entry, const QString &field)
{
    return field == u"事由" ? entry.reason : entry.status;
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
    return 4;
}

bool prepareLedgerQuery(LedgerQuery &query, BoundsUse use)
{
    switch (query.mode()) {
    case 2: {
        const bool empty1 = query.text1.isEmpty();
        const bool empty2 = query.text2.isEmpty();
        if (empty1 != empty2)
            return false;
        if (empty1) {
            query.text1
                = use == BoundsUse::Search && query.field == u"编号" ? QStringLiteral("1") : QStringLiteral("0.01");
            query.text2 = QStringLiteral("999999999999");
        }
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

bool ledgerEntryMatches(const LedgerEntry &entry, const LedgerQuery &query)
{
    switch (query.mode()) {
    case 1:
        return fieldText(entry, query.field).contains(query.text1, Qt::CaseInsensitive);
    case 2: {
        const double value = fieldNumber(entry, query.field);
        return value >= numberOf(query.text1) - tolerance && value <= numberOf(query.text2) + tolerance;
    }
    case 3:
        return entry.date.isValid() && entry.date >= query.date1 && entry.date <= query.date2;
    case 4:
        return true;
    default:
        return false;
    }
}

std::optional<std::vector<LedgerEntry>> findLedgerEntries(
    RecordTable &table, const LedgerQuery &query, const QString &period, QString *error)
{
    using namespace JournalField;
    static constexpr int listed[] = {EntryNumber, Reason, CashIn, CashOut, BankIn, BankOut, Date, Status};
    std::vector<LedgerEntry> found;
    LedgerEntry entry;
    entry.period = period;
    // One pass over the stored texts of the listed fields: a lookup reads every record of a period.
    const bool scanned = table.scanStoredFields(
        1, table.recordCount(), listed, [&](qint64 record, std::span<const QByteArrayView> texts) {
            entry.record = record;
            entry.entryNumber = texts[0].toLongLong();
            entry.reason = QString::fromUtf8(texts[1]);
            entry.cashIn = QString::fromUtf8(texts[2]);
            entry.cashOut = QString::fromUtf8(texts[3]);
            entry.bankIn = QString::fromUtf8(texts[4]);
            entry.bankOut = QString::fromUtf8(texts[5]);
            entry.date = recordfile::parseStoredDate(texts[6].data(), texts[6].size());
            entry.status = QString::fromUtf8(texts[7]);
            if (ledgerEntryMatches(entry, query))
                found.push_back(entry);
        });
    if (!scanned) {
        if (error)
            *error = table.lastError();
        return std::nullopt;
    }
    return found;
}

bool writeSearchResult(
    RecordTable &table, const std::vector<qint64> &records, const QString &targetPath, QString *error)
{
    const QFileInfo target(targetPath + QStringLiteral(".edb"));
    // A hidden file beside the target, renamed over it once complete.
    const QString staging
        = target.absolutePath() + QStringLiteral("/.") + target.completeBaseName() + QStringLiteral(".staging");
    const QString stagingFile = staging + QStringLiteral(".edb");
    QFile::remove(stagingFile);
    const auto condition
        = [&table, &records] { return std::binary_search(records.begin(), records.end(), table.recordNumber()); };
    if (!table.copyRecordsTo(staging, condition)) {
        if (error)
            *error = table.lastError();
        QFile::remove(stagingFile);
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(stagingFile.toStdU16String(), target.absoluteFilePath().toStdU16String(), failed);
    if (failed) {
        if (error)
            *error = QString::fromLocal8Bit(failed.message());
        QFile::remove(stagingFile);
        return false;
    }
    return true;
}

} // namespace tolvane

#pragma once

#include "store/Money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

class RecordTable;

// The items of the search field box, in order: the fields of a journal record, then "全部".
const QStringList &ledgerSearchFields();

// 1 text contains, 2 number range, 3 date range, 4 every record; 0 for no field.
int ledgerSearchModeOf(const QString &field);

// What a lookup searches for: the field as the search box names it and the inputs as the window holds them.
struct LedgerQuery
{
    QString field; // "" while no field is chosen
    QString text1;
    QString text2;
    QDate date1;
    QDate date2;

    int mode() const { return ledgerSearchModeOf(field); }
};

// The defaults of empty number bounds: a search of the period starts "编号" at 1; a merge and a filter
// start every field at 0.01.
enum class BoundsUse { Search, MergeOrFilter };

// Makes the query ready to match, as the window then shows it: both number bounds empty take their
// defaults, a reversed number or date range is swapped. False (and the query as it was) when exactly one
// number bound is empty.
bool prepareLedgerQuery(LedgerQuery &query, BoundsUse use);

// The message that refuses a number range with one bound only.
QString incompleteRangeMessage(const QString &field);

// One journal entry as the lookup lists it: where it comes from and its listed fields as stored. The six
// texts share one buffer of their stored UTF-8 (a list may hold every entry of a long period).
struct LedgerEntry
{
    enum Text { Reason, CashIn, CashOut, BankIn, BankOut, Status, TextCount };

    QString period; // the closed period's name for an archive's entry, "" for the open period's
    qint64 record = 0;
    qint64 entryNumber = 0;
    QDate date;
    int serial = 0;
    bool ticked = false;

    QString text(Text which) const { return QString::fromUtf8(stored(which)); }
    QByteArrayView stored(Text which) const
    {
        const quint16 start = which == 0 ? 0 : m_ends[std::size_t(which) - 1];
        return QByteArrayView(m_texts).sliced(start, m_ends[std::size_t(which)] - start);
    }
    // The stored texts in the order of Text. False when they are too long to be kept together (64 KiB).
    bool setTexts(std::span<const QByteArrayView, TextCount> texts);

private:
    QByteArray m_texts;
    std::array<quint16, TextCount> m_ends {};
};

// A prepared query (prepareLedgerQuery) made ready to test many entries: its bounds read once.
class LedgerMatcher
{
public:
    explicit LedgerMatcher(const LedgerQuery &query);

    // True when an entry with these stored fields meets the query (every entry in mode 4).
    bool matches(qint64 entryNumber, std::span<const QByteArrayView, LedgerEntry::TextCount> texts, QDate date) const;
    bool matches(const LedgerEntry &entry) const;

    // For a scan: the bytes that the field of a text search must hold, when they alone decide (the text has
    // no case); empty otherwise. With its Text in *text.
    QByteArray requiredBytes(int *text) const;
    // The same test on the stored forms as a scan reads them: 编号 and 日期 are read only when needed.
    bool matchesStored(QByteArrayView entryNumber, std::span<const QByteArrayView, LedgerEntry::TextCount> texts,
        QByteArrayView date) const;

private:
    bool textMatches(QByteArrayView stored) const;
    template<typename Number, typename Date>
    bool test(
        const Number &number, std::span<const QByteArrayView, LedgerEntry::TextCount> texts, const Date &date) const;

    int m_mode;
    int m_field = 0; // the Text of mode 1 or 2, -1 for 编号
    QString m_text;
    QByteArray m_utf8; // the text of mode 1, when its letters have no case: then its bytes are searched
    bool m_bytewise = false;
    double m_low = 0;
    double m_high = 0;
    QDate m_from;
    QDate m_to;
};

// True when the entry meets the prepared query (every entry in mode 4).
bool ledgerEntryMatches(const LedgerEntry &entry, const LedgerQuery &query);

// Every record of the table that meets the prepared query, in record order, whatever its status; nothing,
// with the reason, when a record cannot be read.
std::optional<QList<LedgerEntry>> findLedgerEntries(
    RecordTable &table, const LedgerQuery &query, const QString &period, QString *error = nullptr);

// Replaces the search result table (path without ".edb") whole by the given records of the table (record
// numbers in ascending order). The old file stays until the new one is complete. False with the reason.
bool writeSearchResult(
    RecordTable &table, const std::vector<qint64> &records, const QString &targetPath, QString *error = nullptr);

} // namespace tolvane

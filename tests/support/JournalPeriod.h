#pragma once

#include "TempRunDirectory.h"
#include "store/Money.h"
#include "store/PeriodSettings.h"

#include <QDate>
#include <QStringList>

namespace tolvane::test {

// One journal record as a test writes it; amounts and balances are stored exactly as given.
struct TestEntry
{
    QString cashIn = QStringLiteral("0");
    QString cashOut = QStringLiteral("0");
    QString bankIn = QStringLiteral("0");
    QString bankOut = QStringLiteral("0");
    QString cashBalance = QStringLiteral("0");
    QString bankBalance = QStringLiteral("0");
    QString reason;
    QString status;
    int kind = 0;
    QDate date = QDate(2021, 3, 2);
    QStringList accountFields = QStringList(21, QStringLiteral("0")); // 银行1收 .. 银行7余
    QString bankAccount = QStringLiteral("0");
};

// A period of a book in a temporary run directory: its table created and open in the state's periodTable,
// the state naming it as the open period, and its settings written with the openings given.
class JournalPeriod
{
public:
    explicit JournalPeriod(TempRunDirectory &run, const QString &openingCash = QStringLiteral("100.00"),
        const QString &openingBank = QStringLiteral("50.00"));

    bool isOpen() const;
    // The period's table, open in the state.
    RecordTable &table() const { return m_run.state->periodTable; }
    const QString &path() const { return m_path; }
    PeriodSettings settings() const { return PeriodSettings::ofPeriodPath(m_path); }
    QString tableFile() const;
    QByteArray tableBytes() const;

    void setAccounts(const QStringList &names, const QStringList &openings);
    bool append(const TestEntry &entry);
    // Entries with the given amounts ("cashIn,cashOut,bankIn,bankOut" each) and right running balances
    // from the openings.
    bool appendWithBalances(const QStringList &amounts, Money openingCash, Money openingBank);
    // count cash entries: entry i brings in i yuan, with right balances from the openings.
    bool appendCashEntries(int count, Money openingCash, Money openingBank);

    // A stored field of record n.
    QString field(qint64 record, int number) const;
    // Every stored field of record n, as text.
    QStringList record(qint64 number) const;

    // From now on the file refuses to append records, or to rewrite the records from `record` on, as a full
    // disk or a damaged file would; the refusal lasts until allowWrites.
    bool refuseAppends();
    bool refuseRewritesFrom(qint64 record);
    bool allowWrites();
    // Overwrites a page in the middle of the table's file with bytes no page holds, as damage on disk does;
    // the table is closed for it and opened again. For a table of some thousand records, so that the page
    // holds records.
    bool damageMiddlePage();
    // Runs SQL on the table's file past the engine, as another program or damage would change it (the
    // records table is "records" with a column cN per field N, the fields are in "catalogue").
    bool runSql(const QByteArray &sql);

private:
    TempRunDirectory &m_run;
    QString m_path;
};

} // namespace tolvane::test

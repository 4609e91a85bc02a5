/*
 * Builds a period's folders, database and settings in a temporary run directory, then writes and
 * reads records through the RecordTable held by the run's state. Helpers that change the file
 * itself close that table first and open it again by name; they return false if the change or the
 * reopening failed. Refusals are triggers stored in the database, so they outlast the connection
 * that created them.
 */
#include "JournalPeriod.h"

#include "store/JournalRecord.h"
#include "store/RunPaths.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace tolvane::test {

namespace {

const QString book = QStringLiteral("测试账套");
// The same day as the start date that the constructor stores.
const QString period = QStringLiteral("2021年3月1日");

// Runs SQL on the table's file through a connection of its own, the open table closed meanwhile.
bool runOnFile(RecordTable &table, const QString &file, const QByteArray &sql)
{
    const QString name = table.tableName();
    table.closeTable();
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    // openTable comes first in the condition, so the table is reopened even when the SQL failed.
    return table.openTable(name) && ok;
}

} // namespace

JournalPeriod::JournalPeriod(TempRunDirectory &run, const QString &openingCash, const QString &openingBank) : m_run(run)
{
    const RunPaths paths(run.path());
    QDir().mkpath(paths.periodFolder(book, period));
    QDir().mkpath(paths.claimsFolder(book));
    m_path = paths.periodDatabasePath(book, period);
    createPeriodDatabase(run.path(), book + u'/' + period, run.prompter);
    AppState &state = *run.state;
    state.currentBookName = book;
    state.currentPeriodName = period;
    state.currentPeriodPath = m_path;
    state.claimsDatabasePath = paths.claimsDatabasePath(book);
    state.periodTable.openTable(m_path);
    const PeriodSettings s = settings();
    // Only a null text leaves the setting unwritten; an empty but non-null one is stored.
    if (!openingCash.isNull())
        s.setText(PeriodSettings::openingCash, openingCash);
    if (!openingBank.isNull())
        s.setText(PeriodSettings::openingBank, openingBank);
    s.setDate(PeriodSettings::startDate, QDate(2021, 3, 1));
}

bool JournalPeriod::isOpen() const
{
    return m_run.state->periodTable.isOpen();
}

QString JournalPeriod::tableFile() const
{
    return RunPaths::periodDatabaseFileOf(m_path);
}

QByteArray JournalPeriod::tableBytes() const
{
    QFile file(tableFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void JournalPeriod::setAccounts(const QStringList &names, const QStringList &openings)
{
    settings().setList(PeriodSettings::accountNames, names);
    settings().setList(PeriodSettings::accountOpenings, openings);
}

bool JournalPeriod::append(const TestEntry &e)
{
    // The order here is the field order: 11 fixed values, then the account fields (12 to 32 with
    // the default 21), empty pictures and the bank account. An accountFields list of another
    // length shifts everything after it.
    QVariantList values {qlonglong(m_run.state->periodTable.recordCount() + 1), e.reason, e.cashIn, e.cashOut, e.bankIn,
        e.bankOut, QDateTime(e.date, QTime()), e.status, qlonglong(e.kind), e.cashBalance, e.bankBalance};
    for (const QString &field : e.accountFields)
        values << field;
    for (int n = 0; n < maxVoucherPictures; ++n)
        values << QByteArray();
    values << e.bankAccount;
    return m_run.state->periodTable.appendRecord(values);
}

bool JournalPeriod::appendWithBalances(const QStringList &amounts, Money openingCash, Money openingBank)
{
    Money cash = openingCash;
    Money bank = openingBank;
    for (const QString &line : amounts) {
        const QStringList a = line.split(u',');
        TestEntry e;
        e.cashIn = a.value(0);
        e.cashOut = a.value(1);
        e.bankIn = a.value(2);
        e.bankOut = a.value(3);
        // From openings of 100 and 50, the line "10,0,0,5" gives balances of 110 and 45, and the
        // next line continues from those.
        cash += Money::parse(e.cashIn) - Money::parse(e.cashOut);
        bank += Money::parse(e.bankIn) - Money::parse(e.bankOut);
        e.cashBalance = cash.toAmountText();
        e.bankBalance = bank.toAmountText();
        if (!append(e))
            return false;
    }
    return true;
}

bool JournalPeriod::appendCashEntries(int count, Money openingCash, Money openingBank)
{
    RecordTable &table = m_run.state->periodTable;
    // One transaction spans all the entries, and commit is reached only if every append succeeded.
    RecordTable::Transaction transaction(table);
    Money cash = openingCash;
    for (int i = 1; i <= count; ++i) {
        TestEntry e;
        e.reason = QStringLiteral("收入") + QString::number(i);
        e.cashIn = Money::fromCents(i * 100).toAmountText();
        // Entry i adds i * 100 cents, so from an opening of 100 yuan the third entry's balance is
        // 106.
        cash += Money::fromCents(i * 100);
        e.cashBalance = cash.toAmountText();
        e.bankBalance = openingBank.toAmountText();
        if (!append(e))
            return false;
    }
    return transaction.commit();
}

QString JournalPeriod::field(qint64 record, int number) const
{
    RecordTable &table = m_run.state->periodTable;
    // readField takes no record number, so the table has to be positioned first, and it stays on
    // this record afterwards.
    table.gotoRecord(record);
    return table.readField(number).toString();
}

} // namespace tolvane::test

namespace tolvane::test {

QStringList JournalPeriod::record(qint64 number) const
{
    RecordTable &table = m_run.state->periodTable;
    table.gotoRecord(number);
    QStringList texts;
    for (int field = 1; field <= table.fieldCount(); ++field)
        texts << table.readField(field).toString();
    return texts;
}

bool JournalPeriod::refuseAppends()
{
    return runOnFile(m_run.state->periodTable, tableFile(),
        "CREATE TRIGGER refuse_append BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
}

bool JournalPeriod::damageMiddlePage()
{
    RecordTable &table = m_run.state->periodTable;
    const QString name = table.tableName();
    table.closeTable();
    constexpr qint64 pageSize = 4096;
    QFile file(tableFile());
    // The integer divisions round down to the start of a page: for 41 pages, 41 / 2 * 4096 is
    // 81920, where the 21st begins.
    const bool damaged = file.open(QIODevice::ReadWrite) && file.seek(file.size() / pageSize / 2 * pageSize)
        && file.write(QByteArray(pageSize, '\xff')) == pageSize;
    // QFile may still hold the written bytes in its buffer; closing flushes them before the table
    // is reopened.
    file.close();
    return table.openTable(name) && damaged;
}

bool JournalPeriod::refuseRewritesFrom(qint64 record)
{
    // With record 3, updates of records 1 and 2 still succeed. ABORT undoes the whole failing
    // statement, including rows it had already changed.
    return runOnFile(m_run.state->periodTable, tableFile(),
        "CREATE TRIGGER refuse_rewrite BEFORE UPDATE ON records WHEN old.recno >= " + QByteArray::number(record)
            + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
}

bool JournalPeriod::allowWrites()
{
    // IF EXISTS lets this succeed whichever of the two refusals is in force, or neither.
    return runOnFile(m_run.state->periodTable, tableFile(),
        "DROP TRIGGER IF EXISTS refuse_append; DROP TRIGGER IF EXISTS refuse_rewrite;");
}

bool JournalPeriod::runSql(const QByteArray &sql)
{
    return runOnFile(m_run.state->periodTable, tableFile(), sql);
}

} // namespace tolvane::test

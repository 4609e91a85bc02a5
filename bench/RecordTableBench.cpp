// The record-table engine against hand-written sqlite3 code doing the same job on the same physical
// schema (the raw jobs open the engine's own files), so that the ratio shows what the engine adds.
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <memory>
#include <vector>

using namespace tolvane;

namespace {

// The one-transaction appends and the scans handle this many records on both sides, and setItems
// derives the rate from the same number, so the items per second of an engine job and its raw
// partner compare directly.
constexpr int periodRecords = 100000;
constexpr int durableRecords = 1000;
// The append loops go round the prepared records with n % valuePool, so a full period holds each
// of them 100 times, and its numbers and balances start over every 1000 records.
constexpr int valuePool = 1000;
// 事由, 现金收入, 现金支出, 银行收入, 银行支出, 现金余额
constexpr std::array<int, 6> scannedFields {2, 3, 4, 5, 6, 10};

// Zero has no decimals, other amounts have two: 0 gives "0", 123450 gives "1234.50", -705 gives
// "-7.05".
QString amountText(qint64 cents)
{
    return cents == 0 ? QStringLiteral("0") : QString::number(double(cents) / 100, 'f', 2);
}

// Journal records as a save writes them: one amount in the column of its kind, running balances, the
// first bank account's columns, no pictures.
QVariantList journalValues(int n, qint64 &cash, qint64 &bank)
{
    static const QStringList reasons {
        QStringLiteral("收到村民缴纳水费"),
        QStringLiteral("支付办公用品费"),
        QStringLiteral("提取备用金"),
        QStringLiteral("银行存款利息"),
        QStringLiteral("报销差旅费（张三）"),
        QStringLiteral("缴纳电费"),
    };
    // Kinds 0 and 1 add to and take from cash, 2 and 3 do the same for the bank. Kind 4 moves the
    // amount from bank to cash and kind 5 from cash to bank, so these two fill two amount columns.
    const int kind = n % 6;
    // Spreads the amounts over 1000 to 500999 cents, never zero, so a "0" in an amount column
    // means that the record does not touch it.
    const qint64 cents = 1000 + (qint64(n) * 7919) % 500000;
    const qint64 cashDelta = kind == 0 || kind == 4 ? cents : kind == 1 || kind == 5 ? -cents : 0;
    const qint64 bankDelta = kind == 2 || kind == 5 ? cents : kind == 3 || kind == 4 ? -cents : 0;
    // The caller's balances carry over from call to call, so records must be made in order of n.
    // Record 0 brings cash to 1000 cents ("10.00"); record 1 takes 8919 and leaves -7919
    // ("-79.19").
    cash += cashDelta;
    bank += bankDelta;
    // The order must match journalRecordFields(), because rawAppend pairs value and field by
    // position. The date moves on one day every 300 records.
    QVariantList values {
        qlonglong(n + 1),
        QString(reasons[n % reasons.size()] + QString::number(n % 97)),
        amountText(cashDelta > 0 ? cents : 0),
        amountText(cashDelta < 0 ? cents : 0),
        amountText(bankDelta > 0 ? cents : 0),
        amountText(bankDelta < 0 ? cents : 0),
        QDateTime(QDate(2021, 1, 1).addDays(n / 300), QTime(0, 0)),
        QString(),
        qlonglong(kind),
        amountText(cash),
        amountText(bank),
    };
    // Only account 1 takes part in the bank movements and shows the bank balance; the other
    // accounts get "0" in all three columns.
    for (int k = 1; k <= maxBankAccounts; ++k) {
        values << amountText(k == 1 && bankDelta > 0 ? cents : 0) << amountText(k == 1 && bankDelta < 0 ? cents : 0)
               << amountText(k == 1 ? bank : 0);
    }
    for (int p = 0; p < maxVoucherPictures; ++p)
        values << QByteArray();
    values << QString(bankDelta != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

// The inputs are built once, so that both sides spend their time on storing them.
const std::vector<QVariantList> &valueRecords()
{
    // Built on the first call, which main causes through scannedPeriod, so no benchmark pays for
    // it.
    static const std::vector<QVariantList> records = [] {
        std::vector<QVariantList> pool;
        qint64 cash = 0;
        qint64 bank = 0;
        for (int n = 0; n < valuePool; ++n)
            pool.push_back(journalValues(n, cash, bank));
        return pool;
    }();
    return records;
}

// Each table gets a new number in its name, so no run meets an earlier run's file. The files stay
// until the folder object is destroyed at exit.
struct BenchFolder
{
    QTemporaryDir dir;
    int serial = 0;
    // A new empty journal table; returns its path without ".edb".
    QString freshTable()
    {
        const QString path = dir.filePath(QStringLiteral("期间%1").arg(++serial));
        if (!RecordTable::createTable(path, journalRecordFields()))
            std::abort();
        return path;
    }
};

BenchFolder &folder()
{
    static BenchFolder instance;
    return instance;
}

// The period the scans read: 100 000 journal records.
const QString &scannedPeriod()
{
    static const QString path = [] {
        const QString p = folder().freshTable();
        RecordTable table;
        table.openTable(p);
        // One transaction for the whole build avoids a durable commit for each record.
        RecordTable::Transaction transaction(table);
        for (int n = 0; n < periodRecords; ++n)
            table.appendRecord(valueRecords()[n % valuePool]);
        if (!transaction.commit())
            std::abort();
        return p;
    }();
    return path;
}

// The raw side: the same pragmas as the engine, values bound the way a hand-written program would.
struct RawDatabase
{
    sqlite3 *db = nullptr;
    explicit RawDatabase(const QString &path)
    {
        // Without the CREATE flag a missing file is an error instead of a new empty database, so
        // the table must exist already. The path comes without its extension, as freshTable
        // returns it.
        sqlite3_open_v2((path + QStringLiteral(".edb")).toUtf8().constData(), &db,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~RawDatabase() { sqlite3_close_v2(db); }
    // The caller owns the statement and must finalize it. PERSISTENT tells SQLite that it will be
    // kept and reused many times.
    sqlite3_stmt *prepare(const QByteArray &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return statement;
    }
};

// The same fixed form the engine writes, by hand as well.
QByteArray rawDateText(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QByteArray text("0000-00-00T00:00:00.000");
    // Fills count digits from right to left, padding with zeros: put(5, 3, 2) writes '3' at 6,
    // then '0' at 5. The offsets below step over the separators already in the template.
    const auto put = [&](int at, int number, int count) {
        for (int i = at + count - 1; i >= at; --i, number /= 10)
            text[i] = char('0' + number % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    put(20, t.msec(), 3);
    return text;
}

// Names every field column but not recno, with one placeholder each, so parameter i belongs to
// column ci. The caller finalizes the statement.
sqlite3_stmt *rawInsert(const RawDatabase &raw)
{
    const int n = int(journalRecordFields().size());
    QByteArray sql = "INSERT INTO records(";
    for (int i = 1; i <= n; ++i)
        sql += (i > 1 ? ",c" : "c") + QByteArray::number(i);
    sql += ") VALUES(";
    for (int i = 1; i <= n; ++i)
        sql += i > 1 ? ",?" : "?";
    return raw.prepare(sql + ')');
}

// The texts are bound as SQLITE_STATIC, so SQLite reads them in place: each must stay unchanged in
// its slot until the step is done. The caller supplies one slot per field and reuses them for the
// next row.
bool rawAppend(sqlite3_stmt *insert, const QVariantList &values, std::vector<QByteArray> &texts)
{
    const QList<FieldSpec> &fields = journalRecordFields();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant &value = values[i];
        switch (fields[i].type) {
        case FieldType::Integer:
            sqlite3_bind_int64(insert, i + 1, value.toLongLong());
            break;
        case FieldType::Single:
            sqlite3_bind_double(insert, i + 1, double(value.toFloat()));
            break;
        case FieldType::DateTime:
            texts[i] = rawDateText(value.toDateTime());
            sqlite3_bind_text(insert, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
            break;
        case FieldType::Text:
            texts[i] = value.toString().toUtf8();
            // A null pointer would be bound as SQL NULL; the literal makes sure that an empty text
            // is stored as an empty string.
            sqlite3_bind_text(
                insert, i + 1, texts[i].isEmpty() ? "" : texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
            break;
        case FieldType::Bytes:
            // Binds an empty blob, not NULL, without looking at the value: the prepared records
            // hold only empty pictures.
            sqlite3_bind_zeroblob(insert, i + 1, 0);
            break;
        }
    }
    const bool done = sqlite3_step(insert) == SQLITE_DONE;
    // Makes the statement ready for the next row. Old bindings survive a reset, but each call
    // binds every column again.
    sqlite3_reset(insert);
    return done;
}

// Call it after the loop, when iterations() holds the final count.
void setItems(benchmark::State &state, int perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

void EngineAppendInOneTransaction(benchmark::State &state)
{
    const std::vector<QVariantList> &values = valueRecords();
    for (auto _ : state) {
        // Creating and opening the table is left out of the time, and a new one per iteration
        // means that every run starts from an empty file. Closing it at the end of the body is
        // timed.
        state.PauseTiming();
        RecordTable table;
        table.openTable(folder().freshTable());
        state.ResumeTiming();
        RecordTable::Transaction transaction(table);
        for (int n = 0; n < periodRecords; ++n)
            table.appendRecord(values[n % valuePool]);
        if (!transaction.commit())
            state.SkipWithError("commit failed");
    }
    setItems(state, periodRecords);
}

void RawAppendInOneTransaction(benchmark::State &state)
{
    const std::vector<QVariantList> &values = valueRecords();
    std::vector<QByteArray> texts(journalRecordFields().size());
    for (auto _ : state) {
        state.PauseTiming();
        const RawDatabase raw(folder().freshTable());
        state.ResumeTiming();
        // Preparing and finalizing the statement are inside the timed part, once per iteration.
        sqlite3_stmt *insert = rawInsert(raw);
        // Takes the write lock at once instead of at the first insert.
        sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int n = 0; n < periodRecords; ++n)
            rawAppend(insert, values[n % valuePool], texts);
        if (sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        sqlite3_finalize(insert);
    }
    setItems(state, periodRecords);
}

// Each record its own durable transaction, as a save does. 1 000 records: with an fsync per commit,
// 100 000 would take many minutes.
void EngineAppendDurableEach(benchmark::State &state)
{
    const std::vector<QVariantList> &values = valueRecords();
    for (auto _ : state) {
        state.PauseTiming();
        RecordTable table;
        table.openTable(folder().freshTable());
        state.ResumeTiming();
        for (int n = 0; n < durableRecords; ++n)
            table.appendRecord(values[n % valuePool]);
    }
    setItems(state, durableRecords);
}

void RawAppendDurableEach(benchmark::State &state)
{
    const std::vector<QVariantList> &values = valueRecords();
    std::vector<QByteArray> texts(journalRecordFields().size());
    for (auto _ : state) {
        state.PauseTiming();
        const RawDatabase raw(folder().freshTable());
        state.ResumeTiming();
        sqlite3_stmt *insert = rawInsert(raw);
        // With no BEGIN, SQLite commits each insert by itself, and synchronous=FULL syncs each
        // commit.
        for (int n = 0; n < durableRecords; ++n)
            rawAppend(insert, values[n % valuePool], texts);
        sqlite3_finalize(insert);
    }
    setItems(state, durableRecords);
}

// The scans open their table once, outside the timing: opening checks every page of the file (see
// EngineOpenPeriod), which a raw program would not do.
void EngineScanByNumber(benchmark::State &state)
{
    RecordTable table;
    table.openTable(scannedPeriod());
    for (auto _ : state) {
        qsizetype characters = 0;
        for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
            for (const int field : scannedFields)
                characters += table.readField(field).toString().size();
        }
        // Keeps the compiler from dropping the reads as unused.
        benchmark::DoNotOptimize(characters);
    }
    setItems(state, periodRecords);
}

void EngineScanByName(benchmark::State &state)
{
    QStringList names;
    // Field numbers count from 1, the list from 0. The names are collected before the loop, so
    // compared with EngineScanByNumber only the access by name differs.
    for (const int field : scannedFields)
        names << journalRecordFields()[field - 1].name;
    RecordTable table;
    table.openTable(scannedPeriod());
    for (auto _ : state) {
        qsizetype characters = 0;
        for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
            for (const QString &name : std::as_const(names))
                characters += table.readField(name).toString().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    setItems(state, periodRecords);
}

void RawScan(benchmark::State &state)
{
    const RawDatabase raw(scannedPeriod());
    // The columns repeat scannedFields in the same order; change both together, as the loop below
    // takes its column count from that array.
    sqlite3_stmt *query = raw.prepare("SELECT c2,c3,c4,c5,c6,c10 FROM records ORDER BY recno");
    for (auto _ : state) {
        qsizetype characters = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int col = 0; col < int(scannedFields.size()); ++col) {
                // The text is fetched before its byte count, so that the count is that of the
                // UTF-8 form. The pointer holds only until the next step, hence the conversion
                // right away, which also gives a QString as the engine's side does.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(query, col));
                characters += QString::fromUtf8(text, sqlite3_column_bytes(query, col)).size();
            }
        }
        // Rewinds the query so that the next iteration reads from the first record again.
        sqlite3_reset(query);
        benchmark::DoNotOptimize(characters);
    }
    sqlite3_finalize(query);
    setItems(state, periodRecords);
}

// Opening validates the file: header, catalogue, columns and a check of every page.
void EngineOpenPeriod(benchmark::State &state)
{
    // The table is local to the body, so each iteration opens the file afresh and its destruction
    // is timed too.
    for (auto _ : state) {
        RecordTable table;
        if (!table.openTable(scannedPeriod()))
            state.SkipWithError("open failed");
    }
}

} // namespace

// Both partners of an append pair run the same fixed number of iterations; the scans and the open
// leave the number to the library.
BENCHMARK(EngineAppendInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawAppendInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EngineAppendDurableEach)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RawAppendDurableEach)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EngineScanByNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineScanByName)->Unit(benchmark::kMillisecond);
BENCHMARK(RawScan)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineOpenPeriod)->Unit(benchmark::kMillisecond);

// A main of its own makes room for building the scanned period first. EngineOpenPeriod asks for it
// inside its timed loop and could otherwise be charged for writing all the records.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    scannedPeriod(); // built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The entry operations of the journal model in periods of 1 000 and 100 000 entries: saving one entry,
// modifying entry 1 and entry 99 990, deleting entry 50 000. Beside each, the same job done by walking and
// rewriting every record (the write of the entry, the rebuild of every balance from the entry on, the
// rebuild of every running balance from the openings and a walk for the report), so the gain shows as a
// ratio. The old way runs in one transaction, which is kinder to it than one durable write per record.

#include "journal/JournalModel.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

using namespace tolvane;

namespace {

const QString periodName = QStringLiteral("2021年1月1日");
constexpr int accounts = 3;
const Money openingCash = Money::fromCents(100000);
const std::array<Money, accounts> accountOpenings {
    Money::fromCents(100000), Money::fromCents(200000), Money::fromCents(300000)};

// A generated period: n entries of every kind over three bank accounts, with right running balances.
// Made once per size; every benchmark works on a copy of its own.
class GeneratedPeriod
{
public:
    explicit GeneratedPeriod(int n)
    {
        m_path = m_dir.filePath(periodName);
        QDir().mkpath(m_path);
        const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_path);
        settings.setText(PeriodSettings::openingCash, openingCash.toAmountText());
        settings.setText(PeriodSettings::openingBank, QStringLiteral("6000.00"));
        settings.setList(
            PeriodSettings::accountNames, {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")});
        settings.setList(PeriodSettings::accountOpenings,
            {QStringLiteral("1000.00"), QStringLiteral("2000.00"), QStringLiteral("3000.00")});
        m_ok = RecordTable::createTable(m_path, journalRecordFields()) && fill(n);
    }

    bool isReady() const { return m_ok; }
    const QString &path() const { return m_path; }

    static GeneratedPeriod &of(int n)
    {
        static std::map<int, std::unique_ptr<GeneratedPeriod>> periods;
        std::unique_ptr<GeneratedPeriod> &period = periods[n];
        if (!period)
            period = std::make_unique<GeneratedPeriod>(n);
        return *period;
    }

private:
    bool fill(int n)
    {
        RecordTable table;
        if (!table.openTable(m_path))
            return false;
        RecordTable::Transaction transaction(table);
        Money cash = openingCash;
        Money bank;
        std::array<Money, accounts> balances = accountOpenings;
        for (const Money opening : accountOpenings)
            bank += opening;
        for (int i = 1; i <= n; ++i) {
            const int kind = i % 6;
            const int account = i % accounts;
            const Money amount = Money::fromCents(100 + (i % 97) * 37);
            const QString text = amount.toAmountText();
            const bool cashIn = kind == 0 || kind == 4;
            const bool cashOut = kind == 1 || kind == 5;
            const bool bankIn = kind == 2 || kind == 5;
            const bool bankOut = kind == 3 || kind == 4;
            const QString zero = QStringLiteral("0");
            cash += (cashIn ? amount : Money()) - (cashOut ? amount : Money());
            bank += (bankIn ? amount : Money()) - (bankOut ? amount : Money());
            balances[account] += (bankIn ? amount : Money()) - (bankOut ? amount : Money());
            QVariantList values {qlonglong(i), QStringLiteral("第%1笔").arg(i), cashIn ? text : zero,
                cashOut ? text : zero, bankIn ? text : zero, bankOut ? text : zero,
                QDateTime(QDate(2021, 1, 1).addDays(i % 365), QTime(0, 0)), QString(), qlonglong(kind),
                cash.toAmountText(), bank.toAmountText()};
            for (int k = 0; k < maxBankAccounts; ++k) {
                const bool moved = k == account && kind >= 2;
                values << (moved && bankIn ? text : zero) << (moved && bankOut ? text : zero)
                       << (k < accounts ? balances[k].toAmountText() : zero);
            }
            for (int p = 0; p < maxVoucherPictures; ++p)
                values << QByteArray();
            values << (kind >= 2 ? QString::number(account + 1) : zero);
            if (!table.appendRecord(values))
                return false;
        }
        return transaction.commit();
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

// A copy of a generated period, open, with its journal model reloaded as the journal window opens it.
class WorkPeriod
{
public:
    explicit WorkPeriod(int n)
    {
        const GeneratedPeriod &source = GeneratedPeriod::of(n);
        m_path = m_dir.filePath(periodName);
        m_ok = source.isReady() && QDir().mkpath(m_path)
            && QFile::copy(RunPaths::periodDatabaseFileOf(source.path()), RunPaths::periodDatabaseFileOf(m_path))
            && QFile::copy(RunPaths::periodSettingsPathOf(source.path()), RunPaths::periodSettingsPathOf(m_path))
            && table.openTable(m_path);
        if (!m_ok) {
            m_problem = table.lastError();
            return;
        }
        model = std::make_unique<JournalModel>(table, m_path);
        m_problem = model->reload();
        m_ok = m_problem.isEmpty();
    }

    bool isReady() const { return m_ok; }
    const QString &problem() const { return m_problem; }

    // The row of the record as the list shows it, chosen as the cashier chooses it.
    bool choose(qint64 record)
    {
        for (const JournalRow &row : model->showPageOf(record).rows)
            if (row.recordNumber == record)
                return model->chooseRow(row);
        return false;
    }

    RecordTable table;
    std::unique_ptr<JournalModel> model;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_problem;
    bool m_ok = false;
};

// The rebuild of every balance from record `from` on, each record rewritten whether or not it changes,
// then the running balances of every record from the openings and the report's walk.
bool rewriteEveryRecord(RecordTable &table, qint64 from)
{
    Money cash = openingCash;
    Money bank;
    std::array<Money, accounts> balances = accountOpenings;
    for (const Money opening : accountOpenings)
        bank += opening;
    if (from > 1) {
        table.gotoRecord(from - 1);
        cash = Money::parse(table.readField(JournalField::CashBalance).toString());
        bank = Money::parse(table.readField(JournalField::BankBalance).toString());
        for (int k = 1; k <= accounts; ++k)
            balances[k - 1] = Money::parse(table.readField(JournalField::accountBalance(k)).toString());
    }
    const auto amount = [&table](int field) { return Money::parse(table.readField(field).toString()); };
    QVariantList values(JournalField::accountBalance(maxBankAccounts));
    for (table.gotoRecord(from); !table.isPastEnd(); table.skipRecords()) {
        cash += amount(JournalField::CashIn) - amount(JournalField::CashOut);
        bank += amount(JournalField::BankIn) - amount(JournalField::BankOut);
        values[JournalField::CashBalance - 1] = cash.toAmountText();
        values[JournalField::BankBalance - 1] = bank.toAmountText();
        for (int k = 1; k <= maxBankAccounts; ++k) {
            const Money before = k <= accounts ? balances[k - 1] : Money();
            const Money after = before + amount(JournalField::accountIn(k)) - amount(JournalField::accountOut(k));
            if (k <= accounts)
                balances[k - 1] = after;
            values[JournalField::accountBalance(k) - 1] = after.toAmountText();
        }
        if (!table.rewriteRecord(values))
            return false;
    }

    InstantReport report = InstantReport::startingFrom(openingCash, bank);
    QVariantList running(JournalField::BankBalance);
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
        report.accumulateRecordTotals({amount(JournalField::CashIn), amount(JournalField::CashOut),
            amount(JournalField::BankIn), amount(JournalField::BankOut)});
        running[JournalField::CashBalance - 1] = report.runningCashBalance.toAmountText();
        running[JournalField::BankBalance - 1] = report.runningBankBalance.toAmountText();
        if (!table.rewriteRecord(running))
            return false;
    }
    benchmark::DoNotOptimize(report);
    return true;
}

// The amount of the entry, changed at every run so that every later balance moves.
QString nextAmount(benchmark::State &state)
{
    return Money::fromCents(1100 + (state.iterations() % 2) * 100).toAmountText();
}

void fail(benchmark::State &state, const char *what, const QString &why = QString())
{
    const QByteArray text = why.isEmpty() ? QByteArray(what) : QByteArray(what) + ": " + why.toUtf8();
    state.SkipWithError(text.constData()); // copied at once
}

QString whyNot(const EntryOutcome &outcome)
{
    return outcome.isDone() ? QString() : outcome.refusal + outcome.failure;
}

// The cashier's save: kind, reason, amount, 保存. Returns "" or why it was not done.
QString saveOne(WorkPeriod &period, benchmark::State &state)
{
    EntryDraft &draft = period.model->draft();
    draft.reason = QStringLiteral("办公用品");
    draft.date = QDate(2021, 3, 1);
    draft.amount = nextAmount(state);
    period.model->chooseKind(EntryKind::TransferOut);
    period.model->setBankAccount(2);
    const EntryOutcome outcome = period.model->saveEntry();
    return outcome.isDone() ? QString() : QStringLiteral("not saved: ") + whyNot(outcome);
}

void saveEntry(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    for (auto _ : state) {
        if (const QString why = saveOne(period, state); !why.isEmpty())
            return fail(state, "the save failed", why);
    }
}

void saveEntryRewritingEveryRecord(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    for (auto _ : state) {
        RecordTable::Transaction transaction(period.table);
        if (const QString why = saveOne(period, state); !why.isEmpty())
            return fail(state, "the save failed", why);
        if (!rewriteEveryRecord(period.table, period.table.recordCount()) || !transaction.commit())
            return fail(state, "the rewrite failed", period.table.lastError());
    }
}

QString modify(WorkPeriod &period, qint64 record, benchmark::State &state)
{
    if (!period.choose(record))
        return QStringLiteral("the row could not be chosen");
    period.model->draft().amount = nextAmount(state);
    return whyNot(period.model->modifyChosenEntry());
}

void modifyEntry(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    const qint64 record = state.range(1);
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    for (auto _ : state) {
        if (const QString why = modify(period, record, state); !why.isEmpty())
            return fail(state, "the modify failed", why);
    }
}

// The rewrite of the chosen record's amount, then every record.
void modifyEntryRewritingEveryRecord(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    const qint64 record = state.range(1);
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    period.table.gotoRecord(record);
    const int kind = int(period.table.readField(JournalField::Kind).toLongLong());
    const int field = kind == 0 || kind == 4 ? JournalField::CashIn
        : kind == 1 || kind == 5             ? JournalField::CashOut
        : kind == 2                          ? JournalField::BankIn
                                             : JournalField::BankOut;
    for (auto _ : state) {
        RecordTable::Transaction transaction(period.table);
        period.table.gotoRecord(record);
        if (!period.table.writeField(field, nextAmount(state)) || !rewriteEveryRecord(period.table, record)
            || !transaction.commit())
            return fail(state, "the modify failed", period.table.lastError());
    }
}

// Each run deletes the entry again; between runs, untimed, the entry gets its amount back.
void deleteEntry(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    const qint64 record = state.range(1);
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    if (!period.choose(record))
        return fail(state, "the row could not be chosen");
    const QString amount = period.model->draft().amount;
    for (auto _ : state) {
        if (!period.choose(record))
            return fail(state, "the row could not be chosen");
        if (const EntryOutcome outcome = period.model->deleteChosenEntry(); !outcome.isDone())
            return fail(state, "the delete failed", whyNot(outcome));
        state.PauseTiming();
        period.choose(record);
        period.model->chooseKind(EntryKind::TransferIn);
        period.model->setBankAccount(3);
        period.model->draft().amount = amount;
        const bool restored = period.model->modifyChosenEntry().isDone();
        state.ResumeTiming();
        if (!restored)
            return fail(state, "the entry could not be restored");
    }
}

void deleteEntryRewritingEveryRecord(benchmark::State &state)
{
    WorkPeriod period(int(state.range(0)));
    const qint64 record = state.range(1);
    if (!period.isReady())
        return fail(state, "the period could not be made", period.problem());
    QVariantList deleted(JournalField::Count);
    deleted[JournalField::Reason - 1] = QString();
    for (const int field : {JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut})
        deleted[field - 1] = QStringLiteral("0");
    deleted[JournalField::Status - 1] = QStringLiteral("删除");
    for (int k = 1; k <= maxBankAccounts; ++k)
        deleted[JournalField::accountIn(k) - 1] = deleted[JournalField::accountOut(k) - 1] = QStringLiteral("0");
    deleted[JournalField::BankAccountNumber - 1] = QStringLiteral("0");
    for (auto _ : state) {
        RecordTable::Transaction transaction(period.table);
        period.table.gotoRecord(record);
        if (!period.table.rewriteRecord(deleted) || !rewriteEveryRecord(period.table, record) || !transaction.commit())
            return fail(state, "the delete failed", period.table.lastError());
    }
}

} // namespace

BENCHMARK(saveEntry)->Arg(1000)->Arg(100000)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(saveEntryRewritingEveryRecord)->Arg(1000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(modifyEntry)->Args({100000, 1})->Args({100000, 99990})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(modifyEntryRewritingEveryRecord)
    ->Args({100000, 1})
    ->Args({100000, 99990})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(deleteEntry)->Args({100000, 50000})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteEntryRewritingEveryRecord)->Args({100000, 50000})->Iterations(3)->Unit(benchmark::kMillisecond);

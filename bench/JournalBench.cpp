// The journal model on periods of 1 000 and 100 000 entries: opening a period and showing its last page,
// paging forward, and recomputing the instant report. Page views must cost the same at both sizes, and
// opening a period whose balances are right must write nothing.

#include "journal/JournalModel.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/PeriodSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace tolvane;

namespace {

// A period with three bank accounts and n entries of every kind, stored with right running balances.
class BenchPeriod
{
public:
    explicit BenchPeriod(int n)
    {
        m_path = m_dir.filePath(QStringLiteral("2021年1月1日"));
        QDir().mkpath(m_path);
        const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_path);
        settings.setText(PeriodSettings::openingCash, QStringLiteral("1000.00"));
        settings.setText(PeriodSettings::openingBank, QStringLiteral("6000.00"));
        settings.setList(
            PeriodSettings::accountNames, {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")});
        settings.setList(PeriodSettings::accountOpenings,
            {QStringLiteral("1000.00"), QStringLiteral("2000.00"), QStringLiteral("3000.00")});
        m_ok = RecordTable::createTable(m_path, journalRecordFields()) && fill(n);
    }

    bool isReady() const { return m_ok; }
    const QString &path() const { return m_path; }

    QByteArray digest() const
    {
        QFile file(m_path + QStringLiteral(".edb"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    }

    static BenchPeriod &of(int n)
    {
        static std::map<int, std::unique_ptr<BenchPeriod>> periods;
        std::unique_ptr<BenchPeriod> &period = periods[n];
        if (!period)
            period = std::make_unique<BenchPeriod>(n);
        return *period;
    }

private:
    bool fill(int n)
    {
        RecordTable table;
        if (!table.openTable(m_path))
            return false;
        RecordTable::Transaction transaction(table);
        Money cash = Money::fromCents(100000);
        Money bank = Money::fromCents(600000);
        Money accounts[3] = {Money::fromCents(100000), Money::fromCents(200000), Money::fromCents(300000)};
        for (int i = 1; i <= n; ++i) {
            const int kind = i % 6;
            const Money amount = Money::fromCents(100 + (i % 97) * 37);
            const QString text = amount.toAmountText();
            QString in[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
            const int account = i % 3;
            switch (kind) {
            case 0:
                in[0] = text;
                cash += amount;
                break;
            case 1:
                in[1] = text;
                cash -= amount;
                break;
            case 2:
                in[2] = text;
                bank += amount;
                accounts[account] += amount;
                break;
            case 3:
                in[3] = text;
                bank -= amount;
                accounts[account] -= amount;
                break;
            case 4:
                in[0] = in[3] = text;
                cash += amount;
                bank -= amount;
                accounts[account] -= amount;
                break;
            default:
                in[1] = in[2] = text;
                cash -= amount;
                bank += amount;
                accounts[account] += amount;
                break;
            }
            QVariantList values {qlonglong(i), QStringLiteral("第%1笔").arg(i), in[0], in[1], in[2], in[3],
                QDateTime(QDate(2021, 1, 1).addDays(i % 365), QTime()), QString(), qlonglong(kind), cash.toAmountText(),
                bank.toAmountText()};
            for (int k = 0; k < maxBankAccounts; ++k) {
                const bool moved = k == account && kind >= 2;
                const bool income = kind == 2 || kind == 5;
                values << (moved && income ? text : QStringLiteral("0"))
                       << (moved && !income ? text : QStringLiteral("0"))
                       << (k < 3 ? accounts[k].toAmountText() : QStringLiteral("0"));
            }
            for (int p = 0; p < maxVoucherPictures; ++p)
                values << QByteArray();
            values << (kind >= 2 ? QString::number(account + 1) : QStringLiteral("0"));
            if (!table.appendRecord(values))
                return false;
        }
        return transaction.commit();
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

void openAndShowLastPage(benchmark::State &state)
{
    BenchPeriod &period = BenchPeriod::of(int(state.range(0)));
    if (!period.isReady()) {
        state.SkipWithError("the period could not be made");
        return;
    }
    const QByteArray before = period.digest();
    for (auto _ : state) {
        RecordTable table;
        table.openTable(period.path());
        JournalModel model(table, period.path());
        const QString problem = model.reload();
        benchmark::DoNotOptimize(model.showLastPage().rows.size());
        if (!problem.isEmpty()) {
            state.SkipWithError("the reload reported a problem");
            return;
        }
    }
    if (period.digest() != before)
        state.SkipWithError("opening a period whose balances are right wrote to it");
}

void pageForward100(benchmark::State &state)
{
    BenchPeriod &period = BenchPeriod::of(int(state.range(0)));
    RecordTable table;
    if (!period.isReady() || !table.openTable(period.path())) {
        state.SkipWithError("the period could not be opened");
        return;
    }
    JournalModel model(table, period.path());
    model.reload();
    model.showFirstPage();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // A period shorter than 100 pages starts again at its first page.
            const JournalPage &page = model.paging().buttons().next ? model.showNextPage() : model.showFirstPage();
            benchmark::DoNotOptimize(page.rows.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void recomputeReport(benchmark::State &state)
{
    BenchPeriod &period = BenchPeriod::of(int(state.range(0)));
    RecordTable table;
    if (!period.isReady() || !table.openTable(period.path())) {
        state.SkipWithError("the period could not be opened");
        return;
    }
    JournalModel model(table, period.path());
    model.reload();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.recomputeInstantReport());
}

} // namespace

BENCHMARK(openAndShowLastPage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(pageForward100)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(recomputeReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

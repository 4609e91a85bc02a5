// Periods whose entries carry voucher pictures: opening and showing the last page, and modifying the first
// entry (every later balance changes), each beside the same job on the same period without pictures, and
// showing one picture. A picture is a JPEG of about 300 KB, the same bytes in every entry.

#include "BenchPeriod.h"
#include "journal/JournalRowChoice.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <map>
#include <memory>

namespace tolvane::bench {
namespace {

// A photographed voucher stands in: noise compresses about as badly as a photo does.
QByteArray voucherJpeg()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QRandomGenerator random(17);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(int(random.bounded(256)), 200 - y / 5, x / 4);
    }
    // The best quality that stays within 300 KB.
    QByteArray best;
    for (int quality = 10; quality <= 100; quality += 2) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPG", quality) || bytes.size() > 300 * 1024)
            break;
        best = bytes;
    }
    return best;
}

const QByteArray &picture()
{
    static const QByteArray bytes = voucherJpeg();
    return bytes;
}

// A copy of the generated period with one picture in 凭证1 of every entry, made once.
class PicturedPeriod
{
public:
    PicturedPeriod(int entries, int accounts)
    {
        const GeneratedPeriod &source = GeneratedPeriod::of(entries, accounts);
        m_path = m_dir.filePath(QStringLiteral("2021年1月1日"));
        RecordTable table;
        m_ok = source.isReady() && !picture().isEmpty() && QDir().mkpath(m_path)
            && QFile::copy(RunPaths::periodDatabaseFileOf(source.path()), RunPaths::periodDatabaseFileOf(m_path))
            && QFile::copy(RunPaths::periodSettingsPathOf(source.path()), RunPaths::periodSettingsPathOf(m_path))
            && table.openTable(m_path);
        if (!m_ok)
            return;
        RecordTable::Transaction transaction(table);
        for (table.gotoFirst(); m_ok && !table.isPastEnd(); table.skipRecords())
            m_ok = table.writeField(JournalField::voucher(1), picture());
        m_ok = m_ok && transaction.commit();
    }

    static PicturedPeriod &of(int entries, int accounts)
    {
        static std::map<std::pair<int, int>, std::unique_ptr<PicturedPeriod>> periods;
        std::unique_ptr<PicturedPeriod> &period = periods[{entries, accounts}];
        if (!period)
            period = std::make_unique<PicturedPeriod>(entries, accounts);
        return *period;
    }

    bool isReady() const { return m_ok; }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ok = false;
};

QString periodPath(benchmark::State &state, bool pictured)
{
    const int entries = int(state.range(0));
    if (!pictured)
        return GeneratedPeriod::of(entries, 1).path();
    const PicturedPeriod &period = PicturedPeriod::of(entries, 1);
    return period.isReady() ? period.path() : QString();
}

void open(benchmark::State &state, bool pictured)
{
    const QString path = periodPath(state, pictured);
    if (path.isEmpty())
        return fail(state, "the period could not be made");
    for (auto _ : state) {
        RecordTable table;
        if (!table.openTable(path))
            return fail(state, "the period could not be opened", table.lastError());
        JournalModel model(table, path);
        if (const QString problem = model.reload(); !problem.isEmpty())
            return fail(state, "the reload reported a problem", problem);
        benchmark::DoNotOptimize(model.showLastPage().rows.size());
    }
}

void openPlain(benchmark::State &state)
{
    open(state, false);
}

void openPictured(benchmark::State &state)
{
    open(state, true);
}

// The first entry's amount changes at each run, so every later balance is rewritten each time. The first
// write after opening checks the whole file once (the program starts that check when it opens a period);
// `warm` leaves it out of the runs, which then time the modify alone, while without it each run opens the
// table again and times the first modify with its check.
void modifyFirst(benchmark::State &state, bool pictured, bool warm = true)
{
    std::unique_ptr<WorkPeriod> plain;
    RecordTable table;
    std::unique_ptr<JournalModel> model;
    if (pictured) {
        const QString path = periodPath(state, true);
        if (path.isEmpty() || !table.openTable(path))
            return fail(state, "the period could not be opened", table.lastError());
        model = std::make_unique<JournalModel>(table, path);
        if (const QString problem = model->reload(); !problem.isEmpty())
            return fail(state, "the reload reported a problem", problem);
    } else {
        plain = std::make_unique<WorkPeriod>(int(state.range(0)), 1);
        if (!plain->isReady())
            return fail(state, "the period could not be made", plain->problem());
    }
    RecordTable &opened = pictured ? table : plain->table;
    JournalModel &journal = pictured ? *model : *plain->model;
    const QString path = opened.tableName();
    int run = 0;
    const auto modify = [&]() -> QString {
        journal.showPageOf(1);
        if (!chooseJournalRecord(journal, 1))
            return QStringLiteral("the row could not be chosen");
        journal.draft().amount = QString::number(1000 + ++run) + QStringLiteral(".25");
        const EntryOutcome outcome = journal.modifyChosenEntry();
        return outcome.isDone() ? QString() : QStringLiteral("the modify failed: ") + outcome.failure + outcome.refusal;
    };
    if (warm) {
        if (const QString why = modify(); !why.isEmpty())
            return fail(state, "the first modify failed", why);
    }
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            const bool reopened = opened.openTable(path) && journal.reload().isEmpty();
            state.ResumeTiming();
            if (!reopened)
                return fail(state, "the period could not be opened again", opened.lastError());
        }
        if (const QString why = modify(); !why.isEmpty())
            return fail(state, "the modify failed", why);
    }
}

void modifyPlain(benchmark::State &state)
{
    modifyFirst(state, false);
}

void modifyPictured(benchmark::State &state)
{
    modifyFirst(state, true);
}

void firstModifyPlain(benchmark::State &state)
{
    modifyFirst(state, false, false);
}

void firstModifyPictured(benchmark::State &state)
{
    modifyFirst(state, true, false);
}

// What the pictures window does to show a stored picture: read its bytes and decode them.
void showPicture(benchmark::State &state)
{
    const QString path = periodPath(state, true);
    RecordTable table;
    if (path.isEmpty() || !table.openTable(path))
        return fail(state, "the period could not be opened", table.lastError());
    qint64 record = 0;
    for (auto _ : state) {
        record = record % table.recordCount() + 1;
        table.gotoRecord(record);
        const QImage image = QImage::fromData(table.readField(JournalField::voucher(1)).toByteArray());
        if (image.isNull())
            return fail(state, "the picture could not be shown");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["picture_kb"] = double(picture().size()) / 1024;
}

} // namespace

void registerPicturesBenchmarks()
{
    const int entries = 10000;
    const auto add = [](const char *name, void (*function)(benchmark::State &), int runs) {
        benchmark::RegisterBenchmark(name, function)
            ->Args({entries, 1})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(runs);
    };
    add("pictures-open:plain", openPlain, 20);
    add("pictures-open:pictured", openPictured, 20);
    add("pictures-modify-first:plain", modifyPlain, 10);
    add("pictures-modify-first:pictured", modifyPictured, 10);
    add("pictures-first-modify:plain", firstModifyPlain, 3);
    add("pictures-first-modify:pictured", firstModifyPictured, 3);
    add("pictures-show:pictured", showPicture, 50);
}

} // namespace tolvane::bench

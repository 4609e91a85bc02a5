// Lists every entry of a period ("全部") in the ledger lookup window over the open period, as a cashier
// does: the process that the suite times from the click on "查  找" until the list's first rows are painted.
// Usage: tolvane_lookup_window <period folder> <run folder>
// Writes to times.txt in the run folder, in milliseconds: the time until the rows were painted, then the
// time the click held the event loop (the window answers nothing meanwhile).

#include "DriverSupport.h"
#include "app/AppState.h"
#include "ledger/LedgerLookupWindow.h"
#include "platform/Clock.h"
#include "platform/FileChooser.h"
#include "platform/PlatformContext.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <cstdio>

namespace {

using namespace tolvane;

class NoFiles final : public FileChooser
{
public:
    std::optional<QString> chooseOpenFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

// Notes when the list's viewport is painted.
class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvane_lookup_window <period folder> <run folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PlatformContext platform;
    QApplication app(argc, argv);
    const QString run = QString::fromLocal8Bit(argv[2]);
    driver::CountingPrompter prompter;
    NoFiles files;
    SystemClock clock;
    AppState state(run, prompter, files, clock);
    state.currentPeriodPath = QString::fromLocal8Bit(argv[1]);
    if (!state.periodTable.openTable(state.currentPeriodPath)) {
        std::fprintf(stderr, "%s\n", qPrintable(state.periodTable.lastError()));
        return 1;
    }
    LedgerLookupWindow window(state);
    window.resize(1100, 700);
    window.show();
    QCoreApplication::processEvents();
    auto *fields = window.findChild<QComboBox *>(QStringLiteral("查找组合框"));
    auto *find = window.findChild<QPushButton *>(QStringLiteral("查询按钮"));
    auto *list = window.findChild<QTableView *>(QStringLiteral("超级列表框1"));
    if (!fields || !find || !list)
        return 1;
    fields->setCurrentText(QStringLiteral("全部"));
    emit fields->activated(fields->currentIndex());
    QCoreApplication::processEvents();
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);

    QElapsedTimer timer;
    timer.start();
    find->click();
    const double held = double(timer.nsecsElapsed()) / 1e6;
    while (!watch.painted && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double shown = double(timer.nsecsElapsed()) / 1e6;

    const bool whole
        = list->model()->rowCount() == state.periodTable.recordCount() + 1 && list->indexAt(QPoint(2, 2)).row() == 0;
    QFile out(QDir(run).filePath(QStringLiteral("times.txt")));
    if (prompter.failed || !watch.painted || !whole || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    out.write(QByteArray::number(shown, 'f', 3) + ' ' + QByteArray::number(held, 'f', 3));
    return 0;
}

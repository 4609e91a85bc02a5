/*
 * Lets the user tick closed periods of the current book and prints their public notices and
 * journal pages as one job. Ticked names are turned into paths, and each period's archive is
 * opened read-only, reloaded through a journal model and given a notice filled from its totals.
 * Notices are built before printing starts, while journal pages are built one at a time when the
 * print asks for their index. A single failure text, shared by the preparation and the page
 * callback, is what the print job reads to learn that something could not be read.
 */
#include "journal/ClosedPeriodsWindow.h"

#include "app/AppState.h"
#include "closing/KindCounts.h"
#include "closing/PublicNotice.h"
#include "closing/ReverseClosing.h"
#include "journal/JournalModel.h"
#include "journal/JournalPrint.h"
#include "platform/Printing.h"
#include "platform/QtForms.h"
#include "platform/RecordTable.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace tolvane {

using namespace QtForms;

namespace {

const QString errorCaption = QStringLiteral("错误");

// One closed period being printed: its archive open for reading, its journal over it and the settings
// folder the closing renamed, and its notice.
struct PrintedPeriod
{
    // Declared before the journal built over it, so that on destruction the journal goes first,
    // while the archive still exists.
    RecordTable archive;
    std::unique_ptr<JournalModel> journal;
    JournalPrintHeading heading;
    GridReport notice;
    qint64 pages = 0;
};

// The eight figures are matched by position, cash before bank in each pair: openings, income,
// expense, closing balances. Swapping two of them would still compile, as neighbouring ones are
// texts of the same kind.
PublicNoticeFigures figuresOf(const JournalModel &journal)
{
    const InstantReport &report = journal.instantReport();
    return {journal.openingCashText(), journal.openingBankText(), report.totalCashIn.toAmountText(),
        report.totalBankIn.toAmountText(), report.totalCashOut.toAmountText(), report.totalBankOut.toAmountText(),
        report.runningCashBalance.toAmountText(), report.runningBankBalance.toAmountText()};
}

} // namespace

ClosedPeriodsWindow::ClosedPeriodsWindow(
    AppState &state, int journalPageSize, std::function<void()> reloadJournal, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_journalPageSize(journalPageSize),
      m_reloadJournal(std::move(reloadJournal))
{
    setModal(true);
    buildForm();
    onCreated();
}

// Whichever way the window closes, the journal shows the open period again.
ClosedPeriodsWindow::~ClosedPeriodsWindow()
{
    // Calling an empty std::function throws, so a window made without a callback skips this.
    if (m_reloadJournal)
        m_reloadJournal();
}

void ClosedPeriodsWindow::buildForm()
{
    setWindowTitle(QStringLiteral("结账期间"));
    QLabel *label = makeLabel(QStringLiteral(" 选择需要公示的期间："), QStringLiteral("透明标签1"), this);
    m_periodList = new QListWidget(this);
    m_periodList->setObjectName(QStringLiteral("选择列表框1"));
    m_printButton = makeButton(QStringLiteral("打 印"), QStringLiteral("开始查找按钮"), this);
    m_closeButton = makeButton(QStringLiteral("关  闭"), QStringLiteral("开始查找按钮1"), this);
    m_printButton->setDefault(true);
    m_closeButton->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_periodList);
    layout->addLayout(centredButtonRow({m_printButton, m_closeButton}));
    connect(m_printButton, &QPushButton::clicked, this, &ClosedPeriodsWindow::onPrintClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ClosedPeriodsWindow::onCloseClicked);
}

void ClosedPeriodsWindow::onCreated()
{
    const RunPaths paths(m_state.runDirectory());
    m_closedPeriodsFolder = paths.archiveFolder(m_state.currentBookName) + u'/';
    for (const QString &archive : closedPeriodArchives(paths, m_state.currentBookName)) {
        // Drops the last four characters, so "abcd.xyz" is listed as "abcd". The item's text is
        // later passed back as the period's name to build its paths, so it must not be decorated.
        // The list given as parent owns the item.
        auto *item = new QListWidgetItem(archive.chopped(4), m_periodList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ClosedPeriodsWindow::onPrintClicked()
{
    if (m_prompter.message(QStringLiteral("确定要打印选择期间的公示吗？"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("打印公示"))
        != MessageAnswer::Ok)
        return;
    QStringList chosen;
    // Periods are collected, and later printed, in list order, not in the order they were ticked.
    for (int row = 0; row < m_periodList->count(); ++row)
        if (m_periodList->item(row)->checkState() == Qt::Checked)
            chosen << m_periodList->item(row)->text();
    if (chosen.isEmpty())
        return;

    const RunPaths paths(m_state.runDirectory());
    const QString &book = m_state.currentBookName;
    // Held by pointer so that a period keeps its address when the vector grows: its journal is
    // built over the archive inside the same object.
    std::vector<std::unique_ptr<PrintedPeriod>> periods;
    for (const QString &name : chosen) {
        const QString folder = paths.periodFolder(book, name);
        if (!QFileInfo(folder).isDir()) {
            m_prompter.message(QStringLiteral("找不到已结账期间“%1”的设置文件夹“%2”，这个期间不打印。")
                                   .arg(name, QDir::toNativeSeparators(folder)),
                MessageFlag::IconStop, errorCaption);
            continue;
        }
        auto period = std::make_unique<PrintedPeriod>();
        if (!period->archive.openTableReadOnly(paths.archivePath(book, name))) {
            m_prompter.message(period->archive.lastError(), MessageFlag::IconStop, errorCaption);
            continue;
        }
        period->journal = std::make_unique<JournalModel>(period->archive, folder, JournalModel::Access::ReadOnly);
        period->journal->setPageSize(m_journalPageSize);
        // A reload problem is shown but does not drop the period, unlike a missing folder or an
        // archive that won't open.
        if (const QString problem = period->journal->reload(); !problem.isEmpty())
            m_prompter.message(problem, MessageFlag::IconStop, errorCaption);
        const PeriodSettings settings(paths.periodSettingsPath(book, name));
        const QList<ReportCell> cells = publicNoticeCells(figuresOf(*period->journal),
            countRecordsByKind(period->archive), settings.text(PeriodSettings::unitName).value_or(QString()),
            settings.text(PeriodSettings::closedRange).value_or(QString()));
        QString error;
        // Returns instead of going on to the next period: the template path is the same for all of
        // them.
        if (!buildPublicNotice(period->notice, paths.publicNoticeTemplatePath(), cells, &error)) {
            m_prompter.message(error, MessageFlag::IconStop, errorCaption);
            return;
        }
        period->heading = JournalPrintHeading::of(*period->journal);
        // Kept at zero or above because the count is cast to an unsigned size below, where a
        // negative one would become huge.
        period->pages = std::max<qint64>(period->journal->paging().journalPageCount(), 0);
        periods.push_back(std::move(period));
    }
    if (periods.empty())
        return;

    // One job: each period's notice, then its pages, made as the print reaches them.
    std::size_t count = 0;
    // One grid for the notice plus one per page: periods of 3 and 2 pages give 4 + 3 = 7 grids.
    for (const auto &period : periods)
        count += 1 + std::size_t(period->pages);
    // What could not be read of an archive stops the print, as in the journal's own print.
    QString failure;
    for (const auto &period : periods)
        if (failure.isEmpty())
            failure = period->heading.readFailure;
    // The callbacks hold references to the local periods and failure text, so both must outlive
    // the print call below. An index is reduced by each earlier period's grids until it falls
    // inside one: with periods of 3 and 2 pages, index 5 becomes 5 - 4 = 1, page 1 of the second
    // period, and index 4 becomes 0, its notice.
    const GridSequence grids {count,
        [&periods, &failure](std::size_t index) {
            for (const auto &period : periods) {
                if (index == 0)
                    return period->notice;
                if (index <= std::size_t(period->pages)) {
                    QString pageFailure;
                    GridReport page
                        = buildJournalPrintPage(*period->journal, period->heading, qint64(index), &pageFailure);
                    // Only the first failure is kept, so a later page cannot replace the original
                    // cause.
                    if (failure.isEmpty())
                        failure = pageFailure;
                    return page;
                }
                index -= 1 + std::size_t(period->pages);
            }
            return GridReport();
        },
        [&failure] { return failure.isEmpty() ? QString() : QStringLiteral("打印失败：") + failure; }};
    const PrintResult result = m_state.printing().printGridSequence(this, grids, QStringLiteral("财务公示"));
    if (result.isFailed())
        m_prompter.message(result.error, MessageFlag::IconStop, errorCaption);
}

void ClosedPeriodsWindow::onCloseClicked()
{
    close();
}

} // namespace tolvane

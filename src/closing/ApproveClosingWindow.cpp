/*
 * Shows the cashier report of the current period, lets income and expense be corrected, and then
 * either prints the report or goes on to the period-end closing. The figures live in m_figures:
 * onCreated fills it from the period settings and the journal, and leaving a typed box or pressing
 * OK reads the boxes back into it. After either, the totals are recomputed and the boxes
 * rewritten. OK stores the end date before it branches on the chosen option. Both routes print
 * through printCashierReport, which reads unit name and date range from a settings file, not from
 * the boxes.
 */
#include "closing/ApproveClosingWindow.h"

#include "app/AppState.h"
#include "closing/PeriodEndClosingWindow.h"
#include "platform/Clock.h"
#include "platform/GridReport.h"
#include "platform/Printing.h"
#include "platform/QtForms.h"
#include "store/DateText.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;
using namespace Qt::StringLiterals;

namespace {

const QString hintCaption = QStringLiteral("提示");
const QString errorCaption = QStringLiteral("错误");

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    return makeLabel(text, QString::fromUtf8(name), parent);
}

QLineEdit *amountBox(const char *name, const QString &row, const QString &column, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(140);
    // The box has no visible label for its column, so row and column heading together name it for
    // assistive tools. simplified() shrinks runs of spaces: "合    计" becomes "合 计".
    box->setAccessibleName(row.simplified() + u' ' + column.simplified());
    return box;
}

} // namespace

ApproveClosingWindow::ApproveClosingWindow(AppState &state, CashierReportJournal journal, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_journal(std::move(journal))
{
    setModal(true);
    // The form must exist first, because onCreated writes into its boxes and selects an option.
    buildForm();
    onCreated();
}

void ApproveClosingWindow::buildForm()
{
    setWindowTitle(QStringLiteral("核准结账"));

    const DateRangeRow range
        = makeDateRangeRow({u"标签8"_s, u" 账务期间："_s, u"日期框1"_s, u"标签9"_s, u" 至 "_s, u"日期框2"_s}, this);
    m_startDateBox = range.start;
    m_endDateBox = range.end;

    auto *report = new QGroupBox(QStringLiteral(" 出纳报告单"), this);
    report->setObjectName(QStringLiteral("分组框2"));
    auto *table = new QGridLayout(report);
    const QString cash = QStringLiteral("库 存 现 金");
    const QString bank = QStringLiteral("银 行 存 款");
    table->addWidget(label("标签1", cash, report), 0, 1, Qt::AlignCenter);
    table->addWidget(label("标签3", bank, report), 0, 2, Qt::AlignCenter);
    // One entry describes a table row. The last two fields point at the window's own members, so
    // the loop below both creates the boxes and assigns them.
    struct Row
    {
        const char *labelName;
        const char *text;
        const char *cashName;
        const char *bankName;
        QLineEdit **cashBox;
        QLineEdit **bankBox;
    };
    const Row rows[] {
        {"标签5", "上 期 结 余", "编辑框1", "编辑框7", &m_openingCashBox, &m_openingBankBox},
        {"标签2", "本 期 收 入", "xs编辑框", "ys编辑框", &m_cashInBox, &m_bankInBox},
        {"标签4", "合    计", "xh编辑框", "yh编辑框", &m_cashTotalBox, &m_bankTotalBox},
        {"标签7", "本 期 支 出", "xz编辑框", "yz编辑框", &m_cashOutBox, &m_bankOutBox},
        {"标签6", "本 期 结 余", "xy编辑框", "yy编辑框", &m_closingCashBox, &m_closingBankBox},
    };
    // Row 0 holds the column headings, so the five entries take rows 1 to 5.
    int r = 1;
    for (const Row &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        *row.cashBox = amountBox(row.cashName, text, cash, report);
        *row.bankBox = amountBox(row.bankName, text, bank, report);
        QLabel *rowLabel = label(row.labelName, text, report);
        // Only the cash box can be the label's buddy, as a label has one; the bank box is
        // identified by its accessible name.
        rowLabel->setBuddy(*row.cashBox);
        table->addWidget(rowLabel, r, 0);
        table->addWidget(*row.cashBox, r, 1);
        table->addWidget(*row.bankBox, r, 2);
        ++r;
    }
    // The openings are changed by the opening adjustment (as the hint says), the totals and balances are
    // computed: only income and expense are corrected here.
    for (QLineEdit *shown :
        {m_openingCashBox, m_openingBankBox, m_cashTotalBox, m_bankTotalBox, m_closingCashBox, m_closingBankBox}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    // The filter reports when a box loses the focus, which is the moment its amount is normalised
    // and the totals follow. The read-only boxes need none.
    for (QLineEdit *typed : {m_cashInBox, m_bankInBox, m_cashOutBox, m_bankOutBox})
        typed->installEventFilter(this);

    auto *choice = new QGroupBox(QStringLiteral("是否与会计核对"), this);
    choice->setObjectName(QStringLiteral("分组框1"));
    m_printChoice = new QRadioButton(QStringLiteral("打印出纳报告单。"), choice);
    m_printChoice->setObjectName(QStringLiteral("单选框1"));
    m_closeChoice = new QRadioButton(QStringLiteral("已与会计核对，数据完全一致，期末结账。"), choice);
    m_closeChoice->setObjectName(QStringLiteral("单选框2"));
    auto *choices = new QVBoxLayout(choice);
    choices->addWidget(m_printChoice);
    choices->addWidget(m_closeChoice);

    m_okButton = makeButton(QStringLiteral("确  定"), QStringLiteral("按钮1"), this);
    m_cancelButton = makeButton(QStringLiteral("取  消"), QStringLiteral("按钮2"), this);
    // Enter goes to OK wherever the focus is. With auto-default left on, the cancel button would
    // become the default as soon as it got the focus.
    m_okButton->setDefault(true);
    m_cancelButton->setAutoDefault(false);
    QLabel *hint = label("透明标签1", QStringLiteral("提 示：上期结余可由，主窗口--系统维护--期初调整--调整"), this);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(range.row);
    layout->addWidget(report);
    layout->addWidget(choice);
    layout->addLayout(centredButtonRow({m_okButton, m_cancelButton}));
    layout->addWidget(hint);

    // The read-only boxes are left out, since they do not accept the focus.
    chainTabOrder({m_startDateBox, m_endDateBox, m_cashInBox, m_bankInBox, m_cashOutBox, m_bankOutBox, m_printChoice,
        m_closeChoice, m_okButton, m_cancelButton});

    connect(m_endDateBox, &QDateEdit::editingFinished, this, &ApproveClosingWindow::onEndDateChanged);
    connect(m_okButton, &QPushButton::clicked, this, &ApproveClosingWindow::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ApproveClosingWindow::onCancelClicked);
}

void ApproveClosingWindow::onCreated()
{
    // Printing is preselected, so closing the period takes a deliberate choice.
    m_printChoice->setChecked(true);
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_state.currentPeriodPath);
    // A setting that is missing becomes an empty text, and the recomputation below receives it
    // like that.
    m_figures.openingCash = settings.text(PeriodSettings::openingCash).value_or(QString());
    m_figures.openingBank = settings.text(PeriodSettings::openingBank).value_or(QString());
    m_figures.cashIn = m_journal.cashIn;
    m_figures.bankIn = m_journal.bankIn;
    m_figures.cashOut = m_journal.cashOut;
    m_figures.bankOut = m_journal.bankOut;
    // Runs after the openings and the journal's figures are in place, because the totals and
    // balances derive from them; it also fills the boxes for the first time.
    recomputeCashierReport();
    m_startDateBox->setDate(settings.date(PeriodSettings::startDate).value_or(m_state.clock().today()));
    // Until a report has chosen an end, the range ends today.
    m_endDateBox->setDate(settings.date(PeriodSettings::closingEnd).value_or(m_state.clock().today()));
    // The counts are kept for the printed report and also published in the application state. A
    // counting problem is reported, but the window opens with the counts that came back.
    m_counts = countRecordsByKind(m_state.periodTable);
    m_state.kindCounts = m_counts.counts;
    if (!m_counts.problem.isEmpty())
        m_prompter.message(m_counts.problem, MessageFlag::IconStop, errorCaption);
    // Both conditions are needed: there may be no last kind, and the journal may have supplied no
    // callback, which could not be called.
    if (m_counts.lastKind && m_journal.showCountedKind)
        m_journal.showCountedKind(*m_counts.lastKind);
    m_cashInBox->setFocus();
}

void ApproveClosingWindow::recomputeCashierReport()
{
    // The qualification picks the free function. Inside the class the member of the same name
    // hides it, and the call with an argument would not compile.
    tolvane::recomputeCashierReport(m_figures);
    showFigures();
}

void ApproveClosingWindow::showFigures()
{
    // Setting a text moves no focus, so rewriting the boxes does not set off the focus-out
    // handlers again.
    m_openingCashBox->setText(m_figures.openingCash);
    m_openingBankBox->setText(m_figures.openingBank);
    m_cashInBox->setText(m_figures.cashIn);
    m_bankInBox->setText(m_figures.bankIn);
    m_cashTotalBox->setText(m_figures.cashTotal);
    m_bankTotalBox->setText(m_figures.bankTotal);
    m_cashOutBox->setText(m_figures.cashOut);
    m_bankOutBox->setText(m_figures.bankOut);
    m_closingCashBox->setText(m_figures.closingCash);
    m_closingBankBox->setText(m_figures.closingBank);
}

bool ApproveClosingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_cashInBox)
            onCashIncomeLostFocus();
        else if (watched == m_bankInBox)
            onBankIncomeLostFocus();
        else if (watched == m_cashOutBox)
            onCashExpenseLostFocus();
        else if (watched == m_bankOutBox)
            onBankExpenseLostFocus();
    }
    // The event is passed on after the handling, so the box still does its own work on losing the
    // focus.
    return QDialog::eventFilter(watched, event);
}

// The four typed boxes as their amounts, and everything computed from them.
void ApproveClosingWindow::takeTypedFigures()
{
    // All four boxes are read, not just the one that was left, so that m_figures matches the whole
    // form before the totals are computed. The normalised texts then go back into the boxes
    // through showFigures.
    m_figures.cashIn = cashierAmountText(m_cashInBox->text());
    m_figures.bankIn = cashierAmountText(m_bankInBox->text());
    m_figures.cashOut = cashierAmountText(m_cashOutBox->text());
    m_figures.bankOut = cashierAmountText(m_bankOutBox->text());
    recomputeCashierReport();
}

void ApproveClosingWindow::rewriteAmountBox(QLineEdit *box)
{
    // The box is normalised first, and the reading that follows picks up the rewritten text
    // together with the other three boxes.
    box->setText(cashierAmountText(box->text()));
    takeTypedFigures();
}

void ApproveClosingWindow::onCashIncomeLostFocus()
{
    rewriteAmountBox(m_cashInBox);
}

void ApproveClosingWindow::onBankIncomeLostFocus()
{
    rewriteAmountBox(m_bankInBox);
}

void ApproveClosingWindow::onCashExpenseLostFocus()
{
    rewriteAmountBox(m_cashOutBox);
}

void ApproveClosingWindow::onBankExpenseLostFocus()
{
    rewriteAmountBox(m_bankOutBox);
}

void ApproveClosingWindow::onEndDateChanged()
{
    // Equal dates pass, as a range of one day. The message is a warning and leaves the date in the
    // box.
    if (m_startDateBox->date() > m_endDateBox->date())
        m_prompter.message(QStringLiteral("期末截止日期选择有误"), MessageFlag::IconStop, hintCaption);
}

void ApproveClosingWindow::onOkClicked()
{
    // Enter presses OK without the box being left: what was typed counts all the same.
    takeTypedFigures();
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_state.currentPeriodPath);
    QString error;
    // Stored before the branch, so both routes find the end date in the settings and the window
    // shows it when opened again. If it cannot be written, nothing is printed or closed.
    if (!settings.setDate(PeriodSettings::closingEnd, m_endDateBox->date(), &error)) {
        m_prompter.message(error, MessageFlag::IconStop, errorCaption);
        return;
    }
    if (m_closeChoice->isChecked()) {
        m_prompter.message(QStringLiteral("本期结余，将为下期的初始数据。"), MessageFlag::IconInformation, hintCaption);
        // The closing window gets the figures as just recomputed and a callback for printing. It
        // passes the settings path to print from, so the callback does not assume the current
        // period's file. Capturing this is sound because exec() returns only when the closing
        // window is finished, while this window still exists.
        PeriodEndClosingWindow closing(
            m_state, m_figures, [this](const QString &settingsPath) { printCashierReport(settingsPath); }, this);
        closing.exec();
        return;
    }
    // The range has to be stored before printing, because printCashierReport reads it back from
    // the settings as text. If that fails, the report is not printed, as it would carry an older
    // range or none.
    if (!settings.setRange(PeriodSettings::closedRange, {m_startDateBox->date(), m_endDateBox->date()}, &error)) {
        m_prompter.message(error, MessageFlag::IconStop, errorCaption);
        return;
    }
    printCashierReport(settings.path());
}

bool ApproveClosingWindow::printCashierReport(const QString &settingsPath)
{
    // Takes the path of the settings file itself, unlike ofPeriodPath above, which starts from the
    // path of a period.
    const PeriodSettings settings(settingsPath);
    const QList<ReportCell> cells
        = cashierReportCells(m_figures, m_counts, settings.text(PeriodSettings::unitName).value_or(QString()),
            settings.text(PeriodSettings::closedRange).value_or(QString()));
    GridReport grid;
    QString error;
    // The report is built from a template in the run directory, with the cells filled in; when
    // that fails, the printer is not reached.
    if (!buildCashierReport(grid, RunPaths(m_state.runDirectory()).cashierReportTemplatePath(), cells, &error)) {
        m_prompter.message(error, MessageFlag::IconStop, errorCaption);
        return false;
    }
    const PrintResult printed = m_state.printing().printGridSingle(this, grid, QStringLiteral("出纳报告单"));
    // A result can be neither failed nor printed. That case returns false without a message, so
    // true means the report was really printed.
    if (printed.isFailed())
        m_prompter.message(printed.error, MessageFlag::IconStop, errorCaption);
    return printed.isPrinted();
}

void ApproveClosingWindow::onCancelClicked()
{
    // Nothing is written on this route: corrections typed into the boxes stay in this window's
    // figures and go with it.
    close();
}

} // namespace tolvane

/*
 * Runs the dialog in which the cashier closes the open period. The constructor builds the widgets
 * and then fills them from the period's settings. The closing button starts a chain in which the
 * dates, closingRefusal, the reading of the bank balances and the cashier's consent must each pass
 * before closePeriod is called; a stop at one of them leaves the dialog open. After a successful
 * closing it reports the new period, offers the print, lists unfinished steps and ends the
 * program, in that order.
 */
#include "closing/PeriodEndClosingWindow.h"

#include "app/AppState.h"
#include "closing/PeriodClosing.h"
#include "platform/Clock.h"
#include "platform/QtForms.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/Money.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"
#include "store/ValueForms.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;
using namespace Qt::StringLiterals;

namespace {

const QString hintCaption = QStringLiteral("提示");
const QString errorCaption = QStringLiteral("错误");
const QString advice
    = QStringLiteral("    期末结账应与会计入账同步，现金余额与库存数进行核\r\n\r\n对，银行余额与开户银行进行核对。");

// A label shows "\r\n" as a line break only as "\n".
QString shownText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    return makeLabel(shownText(text), QString::fromUtf8(name), parent);
}

// Entries not closed yet: open ones and deleted ones.
qint64 openEntries(const RecordTable &table)
{
    qint64 count = 0;
    // Just this field is read, so texts[0] is the status: empty for an open entry, "删除" for a
    // deleted one. Another status, such as the "结账" of a closed record, is not counted.
    const int status[] {JournalField::Status};
    table.scanTextFields(1, table.recordCount(), status, [&count](qint64, std::span<const QByteArrayView> texts) {
        if (texts[0].isEmpty() || texts[0] == QByteArrayView(QStringLiteral("删除").toUtf8()))
            ++count;
    });
    return count;
}

} // namespace

// The figures are copied and the print function is moved in, so neither argument has to last; the
// AppState is held by reference and must outlive the window.
PeriodEndClosingWindow::PeriodEndClosingWindow(
    AppState &state, const CashierFigures &figures, std::function<void(const QString &)> printReport, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_figures(figures),
      m_printReport(std::move(printReport))
{
    setModal(true);
    // Has to run before onCreated, which writes through widget pointers that are null until then.
    buildForm();
    onCreated();
}

void PeriodEndClosingWindow::buildForm()
{
    setWindowTitle(QStringLiteral("期末结账"));
    const DateRangeRow range
        = makeDateRangeRow({u"标签2"_s, u" 结帐期间："_s, u"日期框1"_s, u"标签3"_s, u"至"_s, u"日期框2"_s}, this);
    m_startDateBox = range.start;
    m_endDateBox = range.end;

    m_periodNumberLabel = label("透明标签2", QString(), this);
    m_openCountLabel = label("透明标签3", QString(), this);
    m_adviceLabel = label("透明标签1", QString(), this);
    m_adviceLabel->setWordWrap(true);
    m_closeButton = makeButton(QStringLiteral("结  账"), QStringLiteral("结账按钮"), this);
    m_exitButton = makeButton(QStringLiteral("退  出"), QStringLiteral("结帐按钮1"), this);
    m_closeButton->setDefault(true);
    // Without this, the exit button would become the default, and so take the Enter key, whenever
    // it has the focus.
    m_exitButton->setAutoDefault(false);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(range.row);
    layout->addWidget(m_periodNumberLabel);
    layout->addWidget(m_openCountLabel);
    layout->addWidget(m_adviceLabel);
    layout->addLayout(centredButtonRow({m_closeButton, m_exitButton}));
    chainTabOrder({m_startDateBox, m_endDateBox, m_closeButton, m_exitButton});

    // editingFinished comes on Enter or when the box loses focus, not at each digit, so a
    // half-typed date draws no message. The start box has no such check; onCloseAccountsClicked
    // compares both dates.
    connect(m_endDateBox, &QDateEdit::editingFinished, this, &PeriodEndClosingWindow::onEndDateChanged);
    connect(m_closeButton, &QPushButton::clicked, this, &PeriodEndClosingWindow::onCloseAccountsClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &PeriodEndClosingWindow::onExitClicked);
}

void PeriodEndClosingWindow::onCreated()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_state.currentPeriodPath);
    // With neither date stored, both boxes show today, a one-day range that passes the date check.
    m_startDateBox->setDate(settings.date(PeriodSettings::startDate).value_or(m_state.clock().today()));
    m_endDateBox->setDate(settings.date(PeriodSettings::closingEnd).value_or(m_state.clock().today()));
    // The stored text is shown as it stands: "5" gives "第 ( 5 ) 期", and a missing one leaves the
    // brackets empty.
    m_periodNumberLabel->setText(QStringLiteral("第 ( ")
        + settings.text(PeriodSettings::periodNumber).value_or(QString()) + QStringLiteral(" ) 期"));
    m_adviceLabel->setText(shownText(advice));
    m_openCountLabel->setText(QStringLiteral("本期间共有") + QString::number(openEntries(m_state.periodTable))
        + QStringLiteral("笔凭证未结账。"));
    m_closeButton->setFocus();
}

void PeriodEndClosingWindow::onEndDateChanged()
{
    // Warns but leaves the date as entered; the closing button tests the range again.
    if (m_startDateBox->date() > m_endDateBox->date())
        m_prompter.message(QStringLiteral("结账截止日期选择有误"), MessageFlag::IconStop, hintCaption);
}

// Shows what the cashier should know before the closing (a refusal ends it here), then asks.
bool PeriodEndClosingWindow::confirmClosing(const QString &bankBalances)
{
    // Compares amounts, not texts. Accounts of 100.00 and 250.50 add up to 350.50; against a
    // closing bank figure of 360.50 the cashier is told of the difference but may go on, and both
    // sets of figures are carried over as they are.
    if (m_state.multiBankAccounts) {
        Money sum;
        for (const QString &balance : splitCommaList(bankBalances))
            sum += Money::parse(balance);
        if (sum != Money::parse(m_figures.closingBank))
            m_prompter.message(QStringLiteral("本期银行结余（") + m_figures.closingBank
                    + QStringLiteral("）与各银行账户结余之和（") + sum.toAmountText()
                    + QStringLiteral("）不一致，下期将以本期银行结余为银行初始余额、以各账户结余为各账户的初始余额。"),
                MessageFlag::IconExclamation, hintCaption);
    }
    // An answer other than Ok ends the attempt before closePeriod has been called.
    return m_prompter.message(
               QStringLiteral("结账后，本账期数据将不许变更（修改、删除、新增），建议在结账前对本期数据进"
                              "行备份，确认要进行结账吗？"),
               MessageFlag::OkCancel | MessageFlag::IconExclamation, QStringLiteral("结账提示"))
        == MessageAnswer::Ok;
}

void PeriodEndClosingWindow::onCloseAccountsClicked()
{
    const QDate start = m_startDateBox->date();
    const QDate end = m_endDateBox->date();
    if (start > end) {
        m_prompter.message(QStringLiteral("结账截止日期选择有误"), MessageFlag::IconStop, hintCaption);
        return;
    }
    // The values are matched to the fields of ClosingRequest by position. Several neighbours are
    // QStrings, so a swapped pair would still compile.
    const ClosingRequest request {m_state.runDirectory(), m_state.currentBookName, m_state.currentPeriodName, start,
        end, m_figures.closingCash, m_figures.closingBank, m_state.multiBankAccounts};
    // Comes before the questions, so the cashier is not asked to confirm a closing that would be
    // refused.
    if (const std::optional<QString> refusal = closingRefusal(request)) {
        m_prompter.message(*refusal, MessageFlag::IconStop, errorCaption);
        return;
    }
    // Read ahead of closePeriod, because a successful closing closes the live table. The value
    // serves the comparison in confirmClosing and later the state.
    const std::optional<QString> readBalances = closingBankBalancesOf(
        m_state.periodTable, PeriodSettings::ofPeriodPath(m_state.currentPeriodPath), m_state.multiBankAccounts);
    if (!readBalances) {
        m_prompter.message(QStringLiteral("银行账户的期末余额无法读取：") + m_state.periodTable.lastError(),
            MessageFlag::IconStop, errorCaption);
        return;
    }
    const QString bankBalances = *readBalances;
    if (!confirmClosing(bankBalances))
        return;

    m_adviceLabel->setText(QStringLiteral("当前正在期末数据处理。"));
    // closePeriod runs in this same thread and holds up the event loop, so the new text has to be
    // painted at once to be seen during the work.
    m_adviceLabel->repaint();
    const ClosingOutcome outcome = closePeriod(request, m_state.periodTable, m_prompter);
    // The advice is put back and the window stays open, so the cashier can try again.
    if (!outcome.closed) {
        m_adviceLabel->setText(shownText(advice));
        m_prompter.message(outcome.failure, MessageFlag::IconStop, errorCaption);
        return;
    }
    // Set after success only; a closing that was refused or failed leaves the earlier value.
    m_state.closingBankBalances = bankBalances;
    // An empty name is no failure: the book already listed another period or one named by the next
    // start.
    if (!outcome.nextPeriod.isEmpty()) {
        m_startDateBox->setEnabled(false);
        m_prompter.message(
            m_state.currentBookName + QStringLiteral("的") + outcome.nextPeriod + QStringLiteral("新期间创建成功！"),
            MessageFlag::IconInformation);
    }
    // The settings are looked up under closedPeriodName because the closing has given the folder
    // that name. The question is put even without a print function; the test after it then skips
    // the print.
    if (m_prompter.message(QStringLiteral("是否打印出纳报告单"), MessageFlag::YesNo | MessageFlag::IconQuestion,
            QStringLiteral("打印"))
            == MessageAnswer::Yes
        && m_printReport)
        m_printReport(
            RunPaths(m_state.runDirectory()).periodSettingsPath(m_state.currentBookName, outcome.closedPeriodName));
    // The period is closed by now, so these steps are shown and the flow still goes on to the
    // success message.
    if (!outcome.unfinished.isEmpty())
        m_prompter.message(QStringLiteral("本期间已结账，但以下步骤未能完成，下次启动程序时将再次进行：\n")
                + outcome.unfinished.join(u'\n'),
            MessageFlag::IconStop, errorCaption);
    m_adviceLabel->setText(QStringLiteral("期末结账成功，恭喜！开始新的期间账务处理！"));
    m_prompter.message(
        QStringLiteral("期末结账成功，恭喜！已结账的账期不允许对凭证修改、删除，也不允许增加新凭证，如发现"
                       "错误，可反结账。重新启动Tolvane系统，开始新的期间账务处理！"),
        MessageFlag::IconInformation, QStringLiteral("提示信息："));
    // Comes last, since the state still names the period just closed; work goes on after a
    // restart.
    m_state.endProgram();
}

void PeriodEndClosingWindow::onExitClicked()
{
    close();
}

} // namespace tolvane

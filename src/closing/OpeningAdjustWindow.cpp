/*
 * Shows the open period's opening balances in a dialog and lets the cashier change them. The
 * constructor builds the widgets, then fills them from the period's settings. Leaving an amount
 * box rewrites its text through typedAmountText, and the adjust button hands both texts to
 * adjustOpenings, which asks and stores. With several bank accounts the bank box is disabled and
 * takes its sum from the accounts window instead. The close button, Esc and the frame all end in
 * done(), which checks the stored openings once.
 */
#include "closing/OpeningAdjustWindow.h"

#include "app/AppState.h"
#include "books/BankAccountsWindow.h"
#include "books/JournalLink.h"
#include "closing/OpeningAdjustment.h"
#include "platform/Prompter.h"
#include "store/DateText.h"
#include "store/Money.h"
#include "store/PeriodSettings.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QLabel *labelFor(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setBuddy(buddy);
    return label;
}

QLineEdit *box(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setMinimumWidth(160);
    return edit;
}

} // namespace

OpeningAdjustWindow::OpeningAdjustWindow(AppState &state, JournalLink &journal, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_journal(journal)
{
    setModal(true);
    buildForm();
    onCreated();
}

void OpeningAdjustWindow::buildForm()
{
    setWindowTitle(QStringLiteral("期初调整"));

    m_bookBox = box("编辑框1", this);
    m_unitBox = box("单位编辑框", this);
    // Shown only: the adjustment writes nothing but the two balances.
    m_bookBox->setReadOnly(true);
    m_unitBox->setReadOnly(true);
    m_cashBox = box("上期现金结余编辑框", this);
    m_bankBox = box("上期银行结余编辑框", this);
    m_cashBox->installEventFilter(this);
    m_bankBox->installEventFilter(this);
    m_accountsButton = new QToolButton(this);
    m_accountsButton->setObjectName(QStringLiteral("多账户"));
    m_accountsButton->setText(QStringLiteral("银行多账户"));
    m_startDateBox = new QDateEdit(this);
    m_startDateBox->setObjectName(QStringLiteral("日期框1"));
    m_startDateBox->setDisplayFormat(dateTextDisplayFormat());
    m_startDateBox->setReadOnly(true);
    m_startDateBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_periodNumberBox = box("编辑框2", this);
    m_periodNumberBox->setMinimumWidth(0);
    m_periodNumberBox->setFixedWidth(48);

    m_adjustButton = new QPushButton(QStringLiteral("调  整"), this);
    m_adjustButton->setObjectName(QStringLiteral("调整按钮"));
    m_adjustButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("关  闭"), this);
    m_closeButton->setObjectName(QStringLiteral("按钮2"));
    // Otherwise the close button would become the default while it has the focus, and Enter would
    // close the window instead of adjusting.
    m_closeButton->setAutoDefault(false);

    auto *form = new QGridLayout;
    form->addWidget(labelFor("标签4", QStringLiteral("账套名称："), m_bookBox, this), 0, 0);
    form->addWidget(m_bookBox, 0, 1, 1, 2);
    form->addWidget(labelFor("标签5", QStringLiteral("单位名称："), m_unitBox, this), 1, 0);
    form->addWidget(m_unitBox, 1, 1, 1, 2);
    form->addWidget(labelFor("标签6", QStringLiteral("现金初额："), m_cashBox, this), 2, 0);
    form->addWidget(m_cashBox, 2, 1, 1, 2);
    form->addWidget(labelFor("标签7", QStringLiteral("银行初额："), m_bankBox, this), 3, 0);
    form->addWidget(m_bankBox, 3, 1);
    form->addWidget(m_accountsButton, 3, 2);
    form->addWidget(labelFor("标签8", QStringLiteral("开始日期："), m_startDateBox, this), 4, 0);
    form->addWidget(m_startDateBox, 4, 1, 1, 2);
    auto *period = new QHBoxLayout;
    period->addWidget(labelFor("标签2", QStringLiteral("第"), m_periodNumberBox, this));
    period->addWidget(m_periodNumberBox);
    auto *periodEnd = new QLabel(QStringLiteral("期"), this);
    periodEnd->setObjectName(QStringLiteral("标签1"));
    period->addWidget(periodEnd);
    period->addStretch();
    form->addLayout(period, 5, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_adjustButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_cashBox, m_bankBox);
    setTabOrder(m_bankBox, m_accountsButton);
    setTabOrder(m_accountsButton, m_adjustButton);
    setTabOrder(m_adjustButton, m_closeButton);

    connect(m_accountsButton, &QToolButton::clicked, this, &OpeningAdjustWindow::onBankAccountsClicked);
    connect(m_adjustButton, &QPushButton::clicked, this, &OpeningAdjustWindow::onAdjustClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &OpeningAdjustWindow::onCloseClicked);
}

void OpeningAdjustWindow::onCreated()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_state.currentPeriodPath);
    m_periodNumberBox->setEnabled(false);
    m_bookBox->setText(m_state.currentBookName);
    m_cashBox->setText(settings.text(PeriodSettings::openingCash).value_or(QString()));
    // With several accounts the bank opening is their sum, changed only through the accounts window.
    if (m_state.multiBankAccounts) {
        m_bankBox->setText(m_journal.previousBankBalanceText());
        // The disabled state is also a flag: onAdjustClicked passes isEnabled() on as whether the
        // bank amount was typed, so enabling this box elsewhere would subject the sum to the check
        // meant for typed amounts.
        m_bankBox->setEnabled(false);
    } else {
        m_bankBox->setText(settings.text(PeriodSettings::openingBank).value_or(QString()));
        m_accountsButton->setEnabled(false);
    }
    m_unitBox->setText(settings.text(PeriodSettings::unitName).value_or(QString()));
    // Without a stored start date the box keeps its own default date, which then says nothing
    // about the period.
    if (const std::optional<QDate> start = settings.date(PeriodSettings::startDate))
        m_startDateBox->setDate(*start);
    m_periodNumberBox->setText(settings.text(PeriodSettings::periodNumber).value_or(QString()));
    m_cashBox->setFocus();
}

bool OpeningAdjustWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_cashBox)
            onCashBalanceLostFocus();
        else if (watched == m_bankBox)
            onBankBalanceLostFocus();
    }
    // The event is only observed here: it goes on to the base class, so the box still handles its
    // own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// adjustOpenings compares texts, not amounts, so the box must hold the form typedAmountText gives;
// otherwise a mere difference in writing could count as a change.
void OpeningAdjustWindow::onCashBalanceLostFocus()
{
    m_cashBox->setText(typedAmountText(m_cashBox->text()));
}

void OpeningAdjustWindow::onBankBalanceLostFocus()
{
    m_bankBox->setText(typedAmountText(m_bankBox->text()));
}

void OpeningAdjustWindow::onBankAccountsClicked()
{
    // exec() blocks until the accounts window closes, and the callback changes only the box:
    // adjustOpenings compares the new sum and offers to store it once the adjust button is
    // pressed.
    BankAccountsWindow accounts(
        m_state, m_journal, [this](const QString &total) { m_bankBox->setText(total); }, this);
    accounts.exec();
}

// A true result means only that no amount was refused: the journal is reloaded even when both
// questions were declined or nothing had changed. The window stays open either way.
void OpeningAdjustWindow::onAdjustClicked()
{
    // The button may be pressed without the boxes losing the focus; what is compared and stored is the same.
    onCashBalanceLostFocus();
    onBankBalanceLostFocus();
    // With several accounts the bank box shows their sum, which is not typed.
    if (adjustOpenings(PeriodSettings::ofPeriodPath(m_state.currentPeriodPath), m_prompter, m_cashBox->text(),
            m_bankBox->text(), m_bankBox->isEnabled()))
        m_journal.reloadJournal();
}

// Esc is the close button, which reloads the journal; only the frame closes without a reload.
void OpeningAdjustWindow::keyPressEvent(QKeyEvent *event)
{
    // Left to QDialog, Esc would reject the dialog without passing through onCloseClicked. With a
    // modifier held, the key goes to the base class as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_closeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OpeningAdjustWindow::onCloseClicked()
{
    // close() reaches done() through the dialog's close handling, so a mismatch is reported and
    // the window hidden before the journal reloads.
    close();
    m_journal.reloadJournal();
}

// The check runs before the base class hides the dialog, so its message appears while the window
// is still there.
void OpeningAdjustWindow::done(int result)
{
    if (!m_closed) {
        // Set before the check, so that a second call arriving while the check runs does not start
        // it again.
        m_closed = true;
        onDestroyed();
    }
    QDialog::done(result);
}

// Reads the stored settings, not the boxes, so text that was typed but not adjusted plays no part.
// A mismatch is only reported; the window closes all the same.
void OpeningAdjustWindow::onDestroyed()
{
    const QString mismatch = bankOpeningMismatch(PeriodSettings::ofPeriodPath(m_state.currentPeriodPath));
    if (!mismatch.isEmpty())
        m_prompter.message(mismatch, MessageFlag::IconExclamation, QStringLiteral("提示"));
}

} // namespace tolvane

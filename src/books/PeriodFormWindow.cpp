/*
 * Supplies the widgets and shared behaviour of the dialogs that start a period. A derived window
 * calls the build methods, places the returned layouts and connects the buttons itself. After that
 * the event filter reacts when a box loses focus: amounts are reformatted, and a changed book name
 * brings in that book's bank total. The member widget pointers stay null until their build method
 * has run, so building has to come before any other use.
 */
#include "books/PeriodFormWindow.h"

#include "app/AppState.h"
#include "books/AddBankAccountWindow.h"
#include "books/BookCreation.h"
#include "platform/Clock.h"
#include "platform/QtForms.h"
#include "store/DateText.h"
#include "store/Money.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tolvane {

using namespace QtForms;

namespace {

// Replaces the typed text with the result of typedAmountText, so the box shows the amount in the
// form used elsewhere.
void formatAmountBox(QLineEdit *box)
{
    box->setText(typedAmountText(box->text()));
}

} // namespace

PeriodFormWindow::PeriodFormWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setModal(true);
}

// The widgets are children of the dialog at once, but the returned row has no parent yet; the
// caller must add it to a layout. The date starts at today by the state's clock, and periodNumber
// may be empty to leave the number to the user.
PeriodFormWindow::DateRow PeriodFormWindow::buildDateRow(const QString &labelText, const QString &periodNumber)
{
    auto *dateLabel = new QLabel(labelText, this);
    m_dateBox = new QDateEdit(m_state.clock().today(), this);
    m_dateBox->setObjectName(QStringLiteral("日期框1"));
    m_dateBox->setDisplayFormat(dateTextDisplayFormat());
    m_dateBox->setCalendarPopup(true);
    dateLabel->setBuddy(m_dateBox);
    auto *numberBefore = new QLabel(QStringLiteral("第"), this);
    m_periodNumberEdit = new QLineEdit(periodNumber, this);
    m_periodNumberEdit->setObjectName(QStringLiteral("编辑框2"));
    m_periodNumberEdit->setMaximumWidth(48);
    numberBefore->setBuddy(m_periodNumberEdit);
    auto *numberAfter = new QLabel(QStringLiteral("期"), this);

    auto *row = new QHBoxLayout;
    row->addWidget(m_dateBox, 1);
    row->addSpacing(12);
    row->addWidget(numberBefore);
    row->addWidget(m_periodNumberEdit);
    row->addWidget(numberAfter);
    return {dateLabel, row};
}

// The returned grid has no parent until the caller adds it to a layout. Column 2 is used only
// beside the bank box, for the accounts button.
QGridLayout *PeriodFormWindow::buildBalanceForm()
{
    auto *form = new QGridLayout;
    m_bookEdit = addLabelledLineEdit(form, 0, QStringLiteral("账套名称："), QStringLiteral("编辑框1"), this);
    m_unitEdit = addLabelledLineEdit(form, 1, QStringLiteral("单位名称："), QStringLiteral("单位编辑框"), this);
    m_cashEdit = addLabelledLineEdit(form, 2, QStringLiteral("现金初额："), QStringLiteral("上期现金结余编辑框"), this);
    m_bankEdit = addLabelledLineEdit(form, 3, QStringLiteral("银行初额："), QStringLiteral("上期银行结余编辑框"), this);
    m_bankAccountsButton = makeButton(QStringLiteral("银行多账户"), QStringLiteral("多账户"), this);
    form->addWidget(m_bankAccountsButton, 3, 2);
    // These three boxes are the ones eventFilter tells apart; a further box needs both a filter
    // here and a branch there.
    m_bookEdit->installEventFilter(this);
    m_cashEdit->installEventFilter(this);
    m_bankEdit->installEventFilter(this);
    return form;
}

QHBoxLayout *PeriodFormWindow::buildButtons(const QString &createText, const QString &createName)
{
    m_createButton = makeButton(createText, createName, this);
    m_closeButton = makeButton(QStringLiteral("关  闭"), QStringLiteral("按钮2"), this);
    m_createButton->setDefault(true);
    return centredButtonRow({m_createButton, m_closeButton});
}

bool PeriodFormWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_bookEdit)
            showBankAccountsTotal(); // the name may be one that accounts were entered for already
        else if (watched == m_cashEdit)
            onCashBalanceLostFocus();
        else if (watched == m_bankEdit)
            onBankBalanceLostFocus();
    }
    // The focus event is passed on rather than swallowed, so the box still does its own work on
    // losing focus.
    return QDialog::eventFilter(watched, event);
}

void PeriodFormWindow::onCashBalanceLostFocus()
{
    formatAmountBox(m_cashEdit);
}

void PeriodFormWindow::onBankBalanceLostFocus()
{
    formatAmountBox(m_bankEdit);
}

void PeriodFormWindow::openBankAccounts(const QString &book)
{
    // The callback writes into m_bankEdit through this. That is sound because exec() blocks until
    // the local window is done, so the dialog outlives the callback's use.
    AddBankAccountWindow window(
        m_state, book, [this](const QString &total) { m_bankEdit->setText(total); }, this);
    window.exec();
}

// The new period takes the book's accounts with their openings, so their total is its opening bank balance; it
// is changed through the accounts, not typed.
void PeriodFormWindow::showBankAccountsTotal()
{
    // Looks up the accounts by the current text of the book box, so that box must be filled before
    // the call.
    const BankAccountList accounts = newPeriodBankAccounts(m_state.runDirectory(), m_bookEdit->text());
    const bool fromAccounts = accounts.count() > 0;
    // With accounts of 100 and 50 the box shows their total of 150 and is locked. With no accounts
    // the text is left alone, whether typed or an earlier total, and the box becomes editable
    // again.
    if (fromAccounts)
        m_bankEdit->setText(accounts.total().toAmountText());
    m_bankEdit->setReadOnly(fromAccounts);
}

void PeriodFormWindow::onCloseClicked()
{
    // Ends the dialog with the rejected result; nothing is created.
    reject();
}

} // namespace tolvane

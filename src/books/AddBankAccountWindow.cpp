/*
 * Lets the user add and delete a book's bank accounts and reports their total to the opener. The
 * constructor builds the controls and then loads the stored list into them. A successful add is
 * saved at once, while a deletion stays in memory until the next successful add or the close
 * writes the list.
 */
#include "books/AddBankAccountWindow.h"

#include "app/AppState.h"
#include "platform/QtForms.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace tolvane {

using namespace QtForms;

AddBankAccountWindow::AddBankAccountWindow(
    AppState &state, const QString &book, TotalReceiver receiveTotal, QWidget *parent)
    : BankAccountFormWindow(state, std::move(receiveTotal), parent), m_store(state.runDirectory(), book)
{
    buildForm();
    // Has to follow buildForm, because the listing fills the combo boxes made there. It is called
    // here and not in the base constructor, since store() is pure virtual there and m_store does
    // not exist yet.
    onCreated();
}

void AddBankAccountWindow::buildForm()
{
    QGridLayout *form
        = makeAccountBoxes(QStringLiteral("添加银行账户"), QStringLiteral("银行组合框"), QStringLiteral("组合框1"));
    m_amountEdit->installEventFilter(this);

    m_addButton = makeButton(QStringLiteral("添  加"), QStringLiteral("添加银行账户按钮1"), this);
    m_deleteButton = makeButton(QStringLiteral("删  除"), QStringLiteral("按钮3"), this);
    m_closeButton = makeButton(QStringLiteral("关  闭"), QStringLiteral("按钮2"), this);
    m_addButton->setDefault(true);

    layOut(form, {m_addButton, m_deleteButton, m_closeButton});

    connect(m_addButton, &QPushButton::clicked, this, &AddBankAccountWindow::onAddClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &AddBankAccountWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &AddBankAccountWindow::onCloseClicked);
}

bool AddBankAccountWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amountEdit && event->type() == QEvent::FocusOut)
        onAmountLostFocus();
    // The focus event is passed on, so the edit box still does its own handling.
    return QDialog::eventFilter(watched, event);
}

void AddBankAccountWindow::onAmountLostFocus()
{
    m_amountEdit->setText(typedAmountText(m_amountEdit->text()));
}

void AddBankAccountWindow::onAddClicked()
{
    // Enter presses the add button without the amount box losing the focus; the amount is formatted the same.
    if (!m_amountEdit->text().isEmpty())
        onAmountLostFocus();
    addAccount(m_amountEdit->text());
}

void AddBankAccountWindow::onDeleteClicked()
{
    // Both lists lose the same account, or neither does, so names and amounts stay in step.
    const int index = m_nameCombo->currentIndex();
    // After each listing the index is -1, which removeAt refuses until an account is chosen.
    if (!m_nameCombo->currentText().isEmpty() && m_accounts.removeAt(index))
        showAccounts();
    m_amountEdit->clear();
}

void AddBankAccountWindow::done(int result)
{
    // QDialog ends accept, reject, Esc and the frame's close in done, so saving here covers each
    // of them, and a failure message appears while the window is still open.
    onDestroyed();
    QDialog::done(result);
}

void AddBankAccountWindow::onDestroyed()
{
    saveAccounts();
    sumNewBookBankAmounts();
}

void AddBankAccountWindow::sumNewBookBankAmounts()
{
    // The total is taken from the stored list, not from m_accounts, so after a failed save the
    // opener gets the sum of what is really kept.
    if (m_state.multiBankAccounts && m_receiveTotal)
        m_receiveTotal(m_store.load().total().toAmountText());
}

} // namespace tolvane

/*
 * Edits the bank accounts of the open period. Each button handler hands the typed values to a
 * shared account routine, and the list is shown again only when the routine reports a change.
 * Leaving the dialog by whatever route ends in done(), where saving, totalling and rebuilding the
 * journal run in that order.
 */
#include "books/BankAccountsWindow.h"

#include "app/AppState.h"
#include "books/JournalLink.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "store/ValueForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace tolvane {

// onCreated() is called here and not by the base constructor, because during base construction a
// call to store() would not reach this class's override and m_store would not exist yet.
BankAccountsWindow::BankAccountsWindow(
    AppState &state, JournalLink &journal, TotalReceiver receiveTotal, QWidget *parent)
    : BankAccountFormWindow(state, std::move(receiveTotal), parent), m_journal(journal),
      m_store(state.currentPeriodPath)
{
    buildForm();
    onCreated();
}

void BankAccountsWindow::buildForm()
{
    QGridLayout *form
        = makeAccountBoxes(QStringLiteral("银行账户管理"), QStringLiteral("银行组合框1"), QStringLiteral("组合框2"));

    m_addButton = QtForms::makeButton(QStringLiteral("添  加"), QStringLiteral("按钮1"), this);
    m_adjustButton = QtForms::makeButton(QStringLiteral("调  整"), QStringLiteral("按钮4"), this);
    m_deleteButton = QtForms::makeButton(QStringLiteral("删  除"), QStringLiteral("按钮3"), this);
    m_closeButton = QtForms::makeButton(QStringLiteral("关  闭"), QStringLiteral("按钮2"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter in
    // an input box could end up adjusting, deleting or closing.
    for (QPushButton *b : {m_adjustButton, m_deleteButton, m_closeButton})
        b->setAutoDefault(false);

    layOut(form, {m_addButton, m_adjustButton, m_deleteButton, m_closeButton});

    connect(m_addButton, &QPushButton::clicked, this, &BankAccountsWindow::onAddClicked);
    connect(m_adjustButton, &QPushButton::clicked, this, &BankAccountsWindow::onAdjustClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &BankAccountsWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &BankAccountsWindow::onCloseClicked);
}

void BankAccountsWindow::onAddClicked()
{
    addAccount(typedAccountAmount(m_amountEdit->text()));
}

void BankAccountsWindow::onAdjustClicked()
{
    // An empty box reads as no amount, which is stored as 0.00 like any text without a number.
    const QString typed = m_amountEdit->text();
    const QString amount = typed.isEmpty() ? Money().toAmountText() : typedAccountAmount(typed);
    if (amount != typed && isValidListItem(typed))
        m_amountEdit->setText(amount);
    // Any outcome but Adjusted leaves the amount in the box, so that it can be corrected and tried
    // again.
    if (adjustBankAccount(
            m_accounts, m_store, m_prompter, m_nameCombo->currentIndex(), m_nameCombo->currentText(), amount)
        != AdjustAccountOutcome::Adjusted)
        return;
    showAccounts();
    m_amountEdit->clear();
}

void BankAccountsWindow::onDeleteClicked()
{
    const DeleteAccountOutcome outcome = deleteBankAccount(m_accounts, m_prompter, m_nameCombo->currentIndex(),
        !m_nameCombo->currentText().isEmpty(), m_journal.bankTotals());
    if (outcome == DeleteAccountOutcome::Refused)
        return;
    // An outcome that is neither Refused nor Deleted still clears the amount but leaves the list
    // as shown.
    if (outcome == DeleteAccountOutcome::Deleted)
        showAccounts();
    m_amountEdit->clear();
}

void BankAccountsWindow::done(int result)
{
    if (!m_closed) {
        // Set before onDestroyed() runs, so that a done() arriving during the saving does not save
        // and rebuild a second time.
        m_closed = true;
        onDestroyed();
    }
    QDialog::done(result);
}

void BankAccountsWindow::onDestroyed()
{
    // Saving must come first: sumBankAccountAmounts() totals what it reads back from the store,
    // not m_accounts.
    saveAccounts();
    sumBankAccountAmounts();
    m_journal.rebuildFromOpenings();
}

// Whenever accounts are listed their opening amounts make the opening bank balance, also when fewer than two
// are left.
void BankAccountsWindow::sumBankAccountAmounts()
{
    const BankAccountList saved = m_store.load();
    // With no accounts left the receiver is not called at all, so it gets no zero total.
    if (saved.count() > 0 && m_receiveTotal)
        m_receiveTotal(saved.total().toAmountText());
}

} // namespace tolvane

#include "books/BankAccountsWindow.h"

#include "app/AppState.h"
#include "journal/JournalLink.h"
#include "platform/Prompter.h"
#include "store/ValueForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tolvane {

BankAccountsWindow::BankAccountsWindow(
    AppState &state, JournalLink &journal, TotalReceiver receiveTotal, QWidget *parent)
    : QDialog(parent), m_state(state), m_journal(journal), m_store(state.currentPeriodPath),
      m_receiveTotal(std::move(receiveTotal))
{
    setModal(true);
    buildForm();
    onCreated();
}

void BankAccountsWindow::buildForm()
{
    setWindowTitle(QStringLiteral("银行账户管理"));

    m_nameCombo = new QComboBox(this);
    m_nameCombo->setObjectName(QStringLiteral("银行组合框1"));
    m_nameCombo->setEditable(true);
    // Items come only through the add button and its rules, never from Enter in the box.
    m_nameCombo->setInsertPolicy(QComboBox::NoInsert);
    m_nameCombo->setMinimumWidth(180);
    m_nameCombo->setAccessibleName(QStringLiteral("银行账户"));

    m_amountCombo = new QComboBox(this);
    m_amountCombo->setObjectName(QStringLiteral("组合框2"));
    m_amountCombo->setEditable(true);
    m_amountCombo->setInsertPolicy(QComboBox::NoInsert);
    m_amountCombo->lineEdit()->setReadOnly(true);
    m_amountCombo->setAccessibleName(QStringLiteral("期初余额列表"));
    m_amountCombo->setMinimumWidth(120);

    auto *amountLabel = new QLabel(QStringLiteral("期初余额（元）："), this);
    m_amountEdit = new QLineEdit(this);
    m_amountEdit->setObjectName(QStringLiteral("编辑框1"));
    amountLabel->setBuddy(m_amountEdit);

    m_addButton = new QPushButton(QStringLiteral("添  加(&A)"), this);
    m_addButton->setObjectName(QStringLiteral("按钮1"));
    m_adjustButton = new QPushButton(QStringLiteral("调  整(&T)"), this);
    m_adjustButton->setObjectName(QStringLiteral("按钮4"));
    m_deleteButton = new QPushButton(QStringLiteral("删  除(&D)"), this);
    m_deleteButton->setObjectName(QStringLiteral("按钮3"));
    m_closeButton = new QPushButton(QStringLiteral("关  闭(&C)"), this);
    m_closeButton->setObjectName(QStringLiteral("按钮2"));
    for (QPushButton *b : {m_adjustButton, m_deleteButton, m_closeButton})
        b->setAutoDefault(false);
    m_addButton->setDefault(true);

    auto *form = new QGridLayout;
    form->addWidget(m_nameCombo, 0, 0, 1, 2);
    form->addWidget(m_amountCombo, 0, 2);
    form->addWidget(amountLabel, 1, 0);
    form->addWidget(m_amountEdit, 1, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_addButton, m_adjustButton, m_deleteButton, m_closeButton})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_nameCombo, m_amountCombo);
    setTabOrder(m_amountCombo, m_amountEdit);
    setTabOrder(m_amountEdit, m_addButton);
    setTabOrder(m_addButton, m_adjustButton);
    setTabOrder(m_adjustButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_closeButton);

    connect(m_nameCombo, &QComboBox::activated, this, &BankAccountsWindow::onAccountChosen);
    connect(m_addButton, &QPushButton::clicked, this, &BankAccountsWindow::onAddClicked);
    connect(m_adjustButton, &QPushButton::clicked, this, &BankAccountsWindow::onAdjustClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &BankAccountsWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &BankAccountsWindow::onCloseClicked);
}

void BankAccountsWindow::onCreated()
{
    m_accounts = m_store.load();
    showAccounts();
}

void BankAccountsWindow::showAccounts()
{
    m_nameCombo->clear();
    m_nameCombo->addItems(m_accounts.names());
    m_nameCombo->setCurrentIndex(-1);
    m_nameCombo->setEditText(QString());
    m_amountCombo->clear();
    m_amountCombo->addItems(m_accounts.openings());
    m_amountCombo->setCurrentIndex(-1);
    m_amountCombo->setEditText(QString());
}

void BankAccountsWindow::onAccountChosen(int index)
{
    m_amountEdit->setText(m_accounts.openingAt(index));
}

void BankAccountsWindow::onAddClicked()
{
    const QString opening = typedAccountAmount(m_amountEdit->text());
    m_amountCombo->setEditText(opening);
    switch (addBankAccount(m_accounts, m_store, m_state.prompter(), m_nameCombo->currentText(), opening)) {
    case AddAccountOutcome::Duplicate:
        m_nameCombo->setEditText(QString());
        return;
    case AddAccountOutcome::Added:
        showAccounts();
        m_state.multiBankAccounts = true;
        m_amountEdit->clear();
        return;
    case AddAccountOutcome::Refused:
    case AddAccountOutcome::Cancelled:
    case AddAccountOutcome::NotSaved:
        return;
    }
}

void BankAccountsWindow::onAdjustClicked()
{
    // An empty box reads as no amount, which is stored as 0.00 like any text without a number.
    const QString typed = m_amountEdit->text();
    const QString amount = typed.isEmpty() ? Money().toAmountText() : typedAccountAmount(typed);
    if (amount != typed && isValidListItem(typed))
        m_amountEdit->setText(amount);
    if (adjustBankAccount(
            m_accounts, m_store, m_state.prompter(), m_nameCombo->currentIndex(), m_nameCombo->currentText(), amount)
        != AdjustAccountOutcome::Adjusted)
        return;
    showAccounts();
    m_amountEdit->clear();
}

void BankAccountsWindow::onDeleteClicked()
{
    const DeleteAccountOutcome outcome = deleteBankAccount(m_accounts, m_state.prompter(), m_nameCombo->currentIndex(),
        !m_nameCombo->currentText().isEmpty(), m_journal.bankTotals());
    if (outcome == DeleteAccountOutcome::Refused)
        return;
    if (outcome == DeleteAccountOutcome::Deleted)
        showAccounts();
    m_amountEdit->clear();
}

void BankAccountsWindow::onCloseClicked()
{
    close();
}

void BankAccountsWindow::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        onDestroyed();
    }
    QDialog::done(result);
}

void BankAccountsWindow::onDestroyed()
{
    QString error;
    if (!m_store.save(m_accounts, &error))
        m_state.prompter().message(
            QStringLiteral("银行账户未能保存。\n") + error, MessageFlags::IconStop, QStringLiteral("错误"));
    sumBankAccountAmounts();
    m_journal.rebuildFromOpenings();
}

// Whenever accounts are listed their opening amounts make the opening bank balance, also when fewer than two
// are left.
void BankAccountsWindow::sumBankAccountAmounts()
{
    const BankAccountList saved = m_store.load();
    if (saved.count() > 0 && m_receiveTotal)
        m_receiveTotal(saved.total().toAmountText());
}

} // namespace tolvane

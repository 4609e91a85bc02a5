#include "books/AddBankAccountWindow.h"

#include "app/AppState.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tolvane {

using namespace QtForms;

AddBankAccountWindow::AddBankAccountWindow(
    AppState &state, const QString &book, TotalReceiver receiveTotal, QWidget *parent)
    : QDialog(parent), m_state(state), m_store(state.runDirectory(), book), m_receiveTotal(std::move(receiveTotal))
{
    setModal(true);
    buildForm();
    onCreated();
}

void AddBankAccountWindow::buildForm()
{
    setWindowTitle(QStringLiteral("添加银行账户"));

    m_nameCombo = new QComboBox(this);
    m_nameCombo->setObjectName(QStringLiteral("银行组合框"));
    m_nameCombo->setEditable(true);
    // Items come only through the add button and its rules, never from Enter in the box.
    m_nameCombo->setInsertPolicy(QComboBox::NoInsert);
    m_nameCombo->setMinimumWidth(180);
    m_nameCombo->setAccessibleName(QStringLiteral("银行账户"));

    m_amountCombo = new QComboBox(this);
    m_amountCombo->setObjectName(QStringLiteral("组合框1"));
    m_amountCombo->setEditable(true);
    m_amountCombo->setInsertPolicy(QComboBox::NoInsert);
    m_amountCombo->lineEdit()->setReadOnly(true);
    m_amountCombo->setAccessibleName(QStringLiteral("期初余额列表"));
    m_amountCombo->setMinimumWidth(120);

    auto *amountLabel = new QLabel(QStringLiteral("期初余额（元）："), this);
    m_amountEdit = new QLineEdit(this);
    m_amountEdit->setObjectName(QStringLiteral("编辑框1"));
    amountLabel->setBuddy(m_amountEdit);
    m_amountEdit->installEventFilter(this);

    m_addButton = makeButton(QStringLiteral("添  加(&A)"), QStringLiteral("添加银行账户按钮1"), this);
    m_deleteButton = makeButton(QStringLiteral("删  除(&D)"), QStringLiteral("按钮3"), this);
    m_closeButton = makeButton(QStringLiteral("关  闭(&C)"), QStringLiteral("按钮2"), this);
    m_addButton->setDefault(true);

    auto *form = new QGridLayout;
    form->addWidget(m_nameCombo, 0, 0, 1, 2);
    form->addWidget(m_amountCombo, 0, 2);
    form->addWidget(amountLabel, 1, 0);
    form->addWidget(m_amountEdit, 1, 1, 1, 2);

    QVBoxLayout *layout = fixedSizeColumn(this, QMargins(20, 18, 20, 14));
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_addButton, m_deleteButton, m_closeButton}));

    chainTabOrder({m_nameCombo, m_amountCombo, m_amountEdit, m_addButton, m_deleteButton, m_closeButton});

    connect(m_nameCombo, &QComboBox::activated, this, &AddBankAccountWindow::onAccountChosen);
    connect(m_addButton, &QPushButton::clicked, this, &AddBankAccountWindow::onAddClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &AddBankAccountWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &AddBankAccountWindow::onCloseClicked);
}

void AddBankAccountWindow::onCreated()
{
    m_accounts = m_store.load();
    showAccounts();
}

void AddBankAccountWindow::showAccounts()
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

bool AddBankAccountWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amountEdit && event->type() == QEvent::FocusOut)
        onAmountLostFocus();
    return QDialog::eventFilter(watched, event);
}

void AddBankAccountWindow::onAmountLostFocus()
{
    m_amountEdit->setText(Money::parse(m_amountEdit->text()).toAmountText());
}

void AddBankAccountWindow::onAccountChosen(int index)
{
    m_amountEdit->setText(m_accounts.openingAt(index));
}

void AddBankAccountWindow::onAddClicked()
{
    // Enter presses the add button without the amount box losing the focus; the amount is formatted the same.
    if (!m_amountEdit->text().isEmpty())
        onAmountLostFocus();
    const QString opening = m_amountEdit->text();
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

void AddBankAccountWindow::onDeleteClicked()
{
    // Both lists lose the same account, or neither does, so names and amounts stay in step.
    const int index = m_nameCombo->currentIndex();
    if (!m_nameCombo->currentText().isEmpty() && m_accounts.removeAt(index))
        showAccounts();
    m_amountEdit->clear();
}

void AddBankAccountWindow::onCloseClicked()
{
    close();
}

void AddBankAccountWindow::done(int result)
{
    onDestroyed();
    QDialog::done(result);
}

void AddBankAccountWindow::onDestroyed()
{
    QString error;
    if (!m_store.save(m_accounts, &error))
        m_state.prompter().message(
            QStringLiteral("银行账户未能保存。\n") + error, MessageFlags::IconStop, QStringLiteral("错误"));
    sumNewBookBankAmounts();
}

void AddBankAccountWindow::sumNewBookBankAmounts()
{
    if (m_state.multiBankAccounts && m_receiveTotal)
        m_receiveTotal(m_store.load().total().toAmountText());
}

} // namespace tolvane

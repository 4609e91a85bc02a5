/*
 * Provides the controls and the list handling for windows that edit bank accounts, while a derived
 * class supplies the store. A derived constructor calls makeAccountBoxes, then layOut with its
 * buttons, then onCreated. From then on m_accounts is the working list and the two combo boxes are
 * refilled from it after a change. addAccount saves through the store at once, and saveAccounts
 * writes whatever still differs.
 */
#include "books/BankAccountFormWindow.h"

#include "app/AppState.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tolvane {

BankAccountFormWindow::BankAccountFormWindow(AppState &state, TotalReceiver receiveTotal, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_receiveTotal(std::move(receiveTotal))
{
    setModal(true);
}

QGridLayout *BankAccountFormWindow::makeAccountBoxes(
    const QString &title, const QString &nameObjectName, const QString &amountObjectName)
{
    setWindowTitle(title);

    // Items come only through the add button and its rules; a name is stored as typed.
    m_nameCombo = QtForms::makeTypedTextCombo(nameObjectName, this);
    m_nameCombo->setMinimumWidth(180);
    m_nameCombo->setAccessibleName(QStringLiteral("银行账户"));
    // The edit field inside the box is a control of its own to assistive technology.
    m_nameCombo->lineEdit()->setAccessibleName(m_nameCombo->accessibleName());

    m_amountCombo = new QComboBox(this);
    m_amountCombo->setObjectName(amountObjectName);
    m_amountCombo->setEditable(true);
    m_amountCombo->setInsertPolicy(QComboBox::NoInsert);
    // The amounts can be looked through but not typed here; a new amount goes into m_amountEdit.
    m_amountCombo->lineEdit()->setReadOnly(true);
    m_amountCombo->setAccessibleName(QStringLiteral("期初余额列表"));
    m_amountCombo->lineEdit()->setAccessibleName(m_amountCombo->accessibleName());
    m_amountCombo->setMinimumWidth(120);

    auto *amountLabel = new QLabel(QStringLiteral("期初余额（元）："), this);
    m_amountEdit = new QLineEdit(this);
    m_amountEdit->setObjectName(QStringLiteral("编辑框1"));
    amountLabel->setBuddy(m_amountEdit);

    auto *form = new QGridLayout;
    form->addWidget(m_nameCombo, 0, 0, 1, 2);
    form->addWidget(m_amountCombo, 0, 2);
    form->addWidget(amountLabel, 1, 0);
    form->addWidget(m_amountEdit, 1, 1, 1, 2);

    // activated is emitted only for a choice by the user, so refilling the lists in showAccounts
    // does not overwrite the amount box.
    connect(m_nameCombo, &QComboBox::activated, this, &BankAccountFormWindow::onAccountChosen);
    return form;
}

// The grid's boxes must have been made by makeAccountBoxes, because the tab order starts with
// them.
void BankAccountFormWindow::layOut(QGridLayout *form, std::initializer_list<QPushButton *> buttons)
{
    QVBoxLayout *layout = QtForms::fixedSizeColumn(this, QMargins(20, 18, 20, 14));
    layout->addLayout(form);
    layout->addLayout(QtForms::centredButtonRow(buttons));

    QtForms::chainTabOrder({m_nameCombo, m_amountCombo, m_amountEdit});
    // Each button is chained to the one before it, the first to the amount box, so the order holds
    // for a varying number of buttons.
    QWidget *previous = m_amountEdit;
    for (QPushButton *button : buttons) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void BankAccountFormWindow::onCreated()
{
    // Calls the derived class's store(), so it may run only once that class has built its store.
    m_accounts = store().load();
    showAccounts();
}

void BankAccountFormWindow::showAccounts()
{
    m_nameCombo->clear();
    m_nameCombo->addItems(m_accounts.names());
    // Filling an empty combo box makes its first item current. Index -1 and an empty text undo
    // that, so the first account does not look like something typed in.
    m_nameCombo->setCurrentIndex(-1);
    m_nameCombo->setEditText(QString());
    m_amountCombo->clear();
    m_amountCombo->addItems(m_accounts.openings());
    m_amountCombo->setCurrentIndex(-1);
    m_amountCombo->setEditText(QString());
}

void BankAccountFormWindow::onAccountChosen(int index)
{
    // An account without a stored amount shows as 0.00.
    m_amountEdit->setText(m_accounts.openingAt(index));
}

void BankAccountFormWindow::addAccount(const QString &opening)
{
    // Shows the amount being added beside its name; after a success showAccounts empties it again.
    m_amountCombo->setEditText(opening);
    switch (addBankAccount(m_accounts, store(), m_prompter, m_nameCombo->currentText(), opening)) {
    case AddAccountOutcome::Duplicate:
        // Only the name is emptied; the amount stays for another try under a different name.
        m_nameCombo->setEditText(QString());
        return;
    case AddAccountOutcome::Added:
        showAccounts();
        // Tells the rest of the program that separate accounts are in use; AddBankAccountWindow
        // reports a total only when this is set.
        m_state.multiBankAccounts = true;
        m_amountEdit->clear();
        return;
    case AddAccountOutcome::Refused:
    // After these outcomes the typed texts stay, so the user can correct them or try again.
    case AddAccountOutcome::Cancelled:
    case AddAccountOutcome::NotSaved:
        return;
    }
}

void BankAccountFormWindow::onCloseClicked()
{
    close();
}

void BankAccountFormWindow::saveAccounts()
{
    // Lists as stored leave the file alone: for a book not created yet there is not even a folder to make.
    if (m_accounts == store().load())
        return;
    QString error;
    // A failure is only reported and does not keep the window from closing.
    if (!store().save(m_accounts, &error))
        m_prompter.message(
            QStringLiteral("银行账户未能保存。\n") + error, MessageFlag::IconStop, QStringLiteral("错误"));
}

} // namespace tolvane

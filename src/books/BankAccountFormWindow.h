#pragma once

#include "books/BankAccountList.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <functional>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;

// What the two bank account windows share: the names and amounts lists with the amount box above a row of
// buttons, the listing, the add and the save on close. Where the lists are kept is the window's own.
class BankAccountFormWindow : public QDialog
{
    Q_OBJECT
public:
    // Receives the total as an amount text for the opener's opening bank balance box.
    using TotalReceiver = std::function<void(const QString &total)>;

protected:
    BankAccountFormWindow(AppState &state, TotalReceiver receiveTotal, QWidget *parent);

    virtual const BankAccountStore &store() const = 0;

    // Makes the two lists and the amount box; the grid holds them.
    QGridLayout *makeAccountBoxes(const QString &title, const QString &nameObjectName, const QString &amountObjectName);
    // Lays the grid out above the buttons; tab goes through the boxes, then the buttons in the order given.
    void layOut(QGridLayout *form, std::initializer_list<QPushButton *> buttons);

    void onCreated();
    void onAccountChosen(int index);
    void onCloseClicked();
    void showAccounts();
    // The add button's work once the opening amount is read from the box.
    void addAccount(const QString &opening);
    // Saves the lists unless they are as stored; a failure is said.
    void saveAccounts();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    TotalReceiver m_receiveTotal;
    BankAccountList m_accounts;
    QComboBox *m_nameCombo = nullptr;
    QComboBox *m_amountCombo = nullptr;
    QLineEdit *m_amountEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

#pragma once

#include "books/BankAccountList.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;

// "添加银行账户": the bank accounts entered while a book or a period is being created, kept in the book's
// settings. Modal; every close saves the lists and hands the total of the opening amounts to the opener.
class AddBankAccountWindow : public QDialog
{
    Q_OBJECT
public:
    // Receives the total as an amount text for the opener's opening bank balance box.
    using TotalReceiver = std::function<void(const QString &total)>;

    AddBankAccountWindow(AppState &state, const QString &book, TotalReceiver receiveTotal, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onCreated();
    void onAmountLostFocus();
    void onAccountChosen(int index);
    void onAddClicked();
    void onDeleteClicked();
    void onCloseClicked();
    void onDestroyed();
    void sumNewBookBankAmounts();
    void showAccounts();

    AppState &m_state;
    BookBankAccounts m_store;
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

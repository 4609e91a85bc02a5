#pragma once

#include "books/BankAccountFormWindow.h"

namespace tolvane {

// "添加银行账户": the bank accounts entered while a book or a period is being created, kept in the book's
// settings. Modal; every close saves the lists and hands the total of the opening amounts to the opener.
class AddBankAccountWindow : public BankAccountFormWindow
{
    Q_OBJECT
public:
    AddBankAccountWindow(AppState &state, const QString &book, TotalReceiver receiveTotal, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    const BankAccountStore &store() const override { return m_store; }

private:
    void buildForm();
    void onAmountLostFocus();
    void onAddClicked();
    void onDeleteClicked();
    void onDestroyed();
    void sumNewBookBankAmounts();

    BookBankAccounts m_store;
};

} // namespace tolvane

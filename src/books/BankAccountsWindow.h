#pragma once

#include "books/PeriodBankAccounts.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;
class JournalLink;

// "银行账户管理": the bank accounts of the open period. Modal; every close saves the lists, hands the total of
// the opening amounts to the opener and has the journal rebuilt and reloaded from them.
class BankAccountsWindow : public QDialog
{
    Q_OBJECT
public:
    // Receives the total as an amount text for the opener's opening bank balance box.
    using TotalReceiver = std::function<void(const QString &total)>;

    BankAccountsWindow(AppState &state, JournalLink &journal, TotalReceiver receiveTotal, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void buildForm();
    void onCreated();
    void onAccountChosen(int index);
    void onAddClicked();
    void onAdjustClicked();
    void onDeleteClicked();
    void onCloseClicked();
    void onDestroyed();
    void sumBankAccountAmounts();
    void showAccounts();

    AppState &m_state;
    JournalLink &m_journal;
    PeriodBankAccounts m_store;
    TotalReceiver m_receiveTotal;
    BankAccountList m_accounts;
    bool m_closed = false;
    QComboBox *m_nameCombo = nullptr;
    QComboBox *m_amountCombo = nullptr;
    QLineEdit *m_amountEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_adjustButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

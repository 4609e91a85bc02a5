#pragma once

#include "books/BankAccountFormWindow.h"
#include "books/PeriodBankAccounts.h"

namespace tolvane {

class JournalLink;

// "银行账户管理": the bank accounts of the open period. Modal; every close saves the lists, hands the total of
// the opening amounts to the opener and has the journal rebuilt and reloaded from them.
class BankAccountsWindow : public BankAccountFormWindow
{
    Q_OBJECT
public:
    BankAccountsWindow(AppState &state, JournalLink &journal, TotalReceiver receiveTotal, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    const BankAccountStore &store() const override { return m_store; }

private:
    void buildForm();
    void onAddClicked();
    void onAdjustClicked();
    void onDeleteClicked();
    void onDestroyed();
    void sumBankAccountAmounts();

    JournalLink &m_journal;
    PeriodBankAccounts m_store;
    bool m_closed = false;
    QPushButton *m_adjustButton = nullptr;
};

} // namespace tolvane

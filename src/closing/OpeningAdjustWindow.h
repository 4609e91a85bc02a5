#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tolvane {

class AppState;
class JournalLink;

// "期初调整": the open period's opening cash and bank balances, each stored after its own question; with
// several bank accounts the bank one is the sum of the accounts' opening amounts, edited in the accounts
// window reached from here. Modal over the journal.
class OpeningAdjustWindow : public QDialog
{
    Q_OBJECT
public:
    OpeningAdjustWindow(AppState &state, JournalLink &journal, QWidget *parent = nullptr);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void onCreated();
    void onCashBalanceLostFocus();
    void onBankBalanceLostFocus();
    void onBankAccountsClicked();
    void onAdjustClicked();
    void onCloseClicked();
    void onDestroyed();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    JournalLink &m_journal;
    bool m_closed = false;
    QLineEdit *m_bookBox = nullptr;
    QLineEdit *m_unitBox = nullptr;
    QLineEdit *m_cashBox = nullptr;
    QLineEdit *m_bankBox = nullptr; // openingBankBalanceBox
    QToolButton *m_accountsButton = nullptr;
    QDateEdit *m_startDateBox = nullptr;
    QLineEdit *m_periodNumberBox = nullptr;
    QPushButton *m_adjustButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

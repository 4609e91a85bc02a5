#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;

// The form that the new-book and new-period windows share: book, unit, the two opening balances, the
// bank accounts button, the start date with its period number, and the create and close buttons.
class PeriodFormWindow : public QDialog
{
    Q_OBJECT
protected:
    PeriodFormWindow(AppState &state, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

    struct DateRow
    {
        QLabel *label;
        QHBoxLayout *row;
    };
    // The date box and "第 … 期" after it; the caller places the date's label.
    DateRow buildDateRow(const QString &labelText, const QString &periodNumber);
    // Book, unit, cash and bank in rows 0 to 3, the bank accounts button beside the bank box.
    QGridLayout *buildBalanceForm();
    // The create and close buttons, centred; the create button is the default.
    QHBoxLayout *buildButtons(const QString &createText, const QString &createName);
    // Lets the cashier enter the bank accounts of the book; their total becomes the bank opening.
    void openBankAccounts(const QString &book);
    // While the book named has bank accounts, the bank opening is their total and is not typed.
    void showBankAccountsTotal();

    void onCashBalanceLostFocus();
    void onBankBalanceLostFocus();
    void onCloseClicked();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QLineEdit *m_bookEdit = nullptr;
    QLineEdit *m_unitEdit = nullptr;
    QLineEdit *m_cashEdit = nullptr;
    QLineEdit *m_bankEdit = nullptr;
    QDateEdit *m_dateBox = nullptr;
    QLineEdit *m_periodNumberEdit = nullptr;
    QPushButton *m_bankAccountsButton = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

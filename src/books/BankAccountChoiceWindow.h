#pragma once

#include "platform/Prompter.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolvane {

class AppState;

// "银行账户选择": one row per bank account of the open period with its current balance and a tick box; the
// ticked account is confirmed by a question.
class BankAccountChoiceWindow : public QDialog
{
    Q_OBJECT
public:
    // names and balances of the accounts 1..n in order.
    BankAccountChoiceWindow(
        AppState &state, const QStringList &names, const QStringList &balances, QWidget *parent = nullptr);

    // Runs the window modally; the confirmed account number 1..7, or nothing when cancelled or closed.
    static std::optional<int> choose(
        AppState &state, const QStringList &names, const QStringList &balances, QWidget *parent);

    std::optional<int> chosenAccount() const { return m_chosen; }

private:
    void onCreated(const QStringList &names, const QStringList &balances);
    void onOkClicked();
    void onCancelClicked();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QList<QLineEdit *> m_nameBoxes;
    QList<QRadioButton *> m_ticks;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    std::optional<int> m_chosen;
};

} // namespace tolvane

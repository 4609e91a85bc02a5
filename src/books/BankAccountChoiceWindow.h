#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

namespace tolvane {

class AppState;

// "银行账户选择": one row per bank account of the open period with its current balance and a tick box.
class BankAccountChoiceWindow : public QDialog
{
    Q_OBJECT
public:
    BankAccountChoiceWindow(AppState &state, const QStringList &names, const QStringList &balances,
                            QWidget *parent = nullptr);

    // Runs the window modally; the confirmed account number 1..7, or nothing when cancelled or closed.
    static std::optional<int> choose(AppState &state, const QStringList &names, const QStringList &balances,
                                     QWidget *parent);

private:
    AppState &m_state;
};

} // namespace tolvane

#include "books/BankAccountChoiceWindow.h"

namespace tolvane {

BankAccountChoiceWindow::BankAccountChoiceWindow(AppState &state, const QStringList &, const QStringList &,
                                                 QWidget *parent)
    : QDialog(parent), m_state(state)
{
}

std::optional<int> BankAccountChoiceWindow::choose(AppState &, const QStringList &, const QStringList &, QWidget *)
{
    return std::nullopt;
}

} // namespace tolvane

#include "books/NewPeriodWindow.h"

namespace tolvane {

NewPeriodWindow::NewPeriodWindow(AppState &state, const QString &book, QWidget *parent)
    : QDialog(parent), m_state(state)
{
}

} // namespace tolvane

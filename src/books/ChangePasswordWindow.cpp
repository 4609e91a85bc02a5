#include "books/ChangePasswordWindow.h"

namespace tolvane {

ChangePasswordWindow::ChangePasswordWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {}

void ChangePasswordWindow::run(AppState &state, QWidget *parent)
{
    ChangePasswordWindow window(state, parent);
    window.exec();
}

} // namespace tolvane

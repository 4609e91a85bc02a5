#include "books/AddUserWindow.h"

namespace tolvane {

AddUserWindow::AddUserWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {}

void AddUserWindow::run(AppState &state, QWidget *parent)
{
    AddUserWindow window(state, parent);
    window.exec();
}

} // namespace tolvane

#include "books/DeleteUserWindow.h"

namespace tolvane {

DeleteUserWindow::DeleteUserWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {}

void DeleteUserWindow::run(AppState &state, QWidget *parent)
{
    DeleteUserWindow window(state, parent);
    window.exec();
}

} // namespace tolvane

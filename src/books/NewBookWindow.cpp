#include "books/NewBookWindow.h"

namespace tolvane {

NewBookWindow::NewBookWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state) {}

} // namespace tolvane

#include "journal/JournalWindow.h"

namespace tolvane {

JournalWindow::JournalWindow(AppState &state, QWidget *parent) : QMainWindow(parent), m_state(state)
{
    setWindowTitle(QStringLiteral(" Tolvane"));
}

} // namespace tolvane

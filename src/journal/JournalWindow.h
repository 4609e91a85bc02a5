#pragma once

#include <QMainWindow>

namespace tolvane {

class AppState;

// The main window while a period is open.
class JournalWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit JournalWindow(AppState &state, QWidget *parent = nullptr);

private:
    AppState &m_state;
};

} // namespace tolvane

#pragma once

#include <QDialog>

namespace tolvane {

class AppState;

class AddUserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AddUserWindow(AppState &state, QWidget *parent = nullptr);
    static void run(AppState &state, QWidget *parent);
private:
    AppState &m_state;
};

} // namespace tolvane

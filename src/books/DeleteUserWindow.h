#pragma once

#include <QDialog>

namespace tolvane {

class AppState;

class DeleteUserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DeleteUserWindow(AppState &state, QWidget *parent = nullptr);
    static void run(AppState &state, QWidget *parent);
private:
    AppState &m_state;
};

} // namespace tolvane

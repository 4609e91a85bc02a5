#pragma once

#include "books/UserFormWindow.h"

namespace tolvane {

enum class UserFormBox;

// Adds users one after another; only the administrator opens it (the chooser checks).
class AddUserWindow : public UserFormWindow
{
    Q_OBJECT
public:
    explicit AddUserWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window modally over the parent until it is closed.
    static void run(AppState &state, QWidget *parent);

private:
    void buildForm();
    void onOkClicked();
    void focusBox(UserFormBox box, bool selectText);

    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
};

} // namespace tolvane

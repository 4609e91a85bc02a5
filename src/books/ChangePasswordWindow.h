#pragma once

#include "books/UserFormWindow.h"

namespace tolvane {

enum class UserFormBox;

// Changes the signed-in user's own password.
class ChangePasswordWindow : public UserFormWindow
{
    Q_OBJECT
public:
    explicit ChangePasswordWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window modally over the parent until it is closed.
    static void run(AppState &state, QWidget *parent);

private:
    void buildForm();
    void onCreated();
    void onOldPasswordChanged();
    void onOkClicked();
    void focusBox(UserFormBox box, bool selectText);

    QString m_storedPasswordDigest; // the signed-in user's hash as the window opened
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_oldPasswordEdit = nullptr;
    QLineEdit *m_newPasswordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
};

} // namespace tolvane

#pragma once

#include "books/UserFormWindow.h"

class QTimer;

namespace tolvane {

enum class UserFormBox;

// Changes the signed-in user's own password.
class ChangePasswordWindow : public UserFormWindow
{
    Q_OBJECT
public:
    explicit ChangePasswordWindow(AppState &state, QWidget *parent = nullptr);
    ~ChangePasswordWindow() override;

    // Shows the window modally over the parent until it is closed.
    static void run(AppState &state, QWidget *parent);

protected:
    // Tab and Backtab run a check that still waits first: the boxes it opens are where the focus goes next.
    bool focusNextPrevChild(bool next) override;

private:
    void buildForm();
    void onCreated();
    void onOldPasswordChanged();
    // Enables the new and the confirmation box exactly when the old password box holds the password.
    void checkOldPassword();
    // Runs the check that waits for a pause in typing, if one does.
    void checkPendingOldPassword();
    void onOkClicked();
    void focusBox(UserFormBox box, bool selectText);

    QString m_storedPasswordDigest; // the signed-in user's hash as the window opened
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_oldPasswordEdit = nullptr;
    QLineEdit *m_newPasswordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
    // A check takes a noticeable time (a password hash), so it waits until typing pauses.
    QTimer *m_checkTimer = nullptr;
};

} // namespace tolvane

#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;
enum class UserFormBox;

// Changes the signed-in user's own password.
class ChangePasswordWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePasswordWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window modally over the parent until it is closed.
    static void run(AppState &state, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildForm();
    void onCreated();
    void onOldPasswordChanged();
    void onOkClicked();
    void onCancelClicked();
    void focusBox(UserFormBox box, bool selectText);
    void makeDefault(QPushButton *button);

    AppState &m_state;
    QString m_storedPasswordDigest; // the signed-in user's hash as the window opened
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_oldPasswordEdit = nullptr;
    QLineEdit *m_newPasswordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace tolvane

#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tolvane {

class AppState;

// The sign-in window. It deletes itself when closed. As the first window it shows itself and ends the
// program when closed without the chooser loaded; the chooser's "重登录" opens it modally through
// openForReLogin while the chooser stays loaded.
class SignInWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { FirstStart, ReLogin };

    explicit SignInWindow(AppState &state, Mode mode = Mode::FirstStart, QWidget *parent = nullptr);

    static void openForReLogin(AppState &state, QWidget *chooser);

public slots:
    void onTimer();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildForm();
    void onCreated();
    void onSignInClicked();
    void onUserChosen();
    void onCancelClicked();
    void onCanClose();
    void onPasswordGotFocus();
    void onUserGotFocus();
    void onSignInGotFocus();
    void onCancelGotFocus();
    void showRememberedPassword();
    void makeDefault(QPushButton *button);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    Mode m_mode;
    QComboBox *m_userCombo = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_rememberBox = nullptr;
    QPushButton *m_signInButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_initialPasswordLabel = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace tolvane

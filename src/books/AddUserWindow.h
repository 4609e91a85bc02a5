#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;
enum class UserFormBox;

// Adds users one after another; only the administrator opens it (the chooser checks).
class AddUserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AddUserWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window modally over the parent until it is closed.
    static void run(AppState &state, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildForm();
    void onOkClicked();
    void onCancelClicked();
    void focusBox(UserFormBox box, bool selectText);
    void makeDefault(QPushButton *button);

    AppState &m_state;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_confirmationEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace tolvane

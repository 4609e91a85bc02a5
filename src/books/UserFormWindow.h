#pragma once

#include "platform/Prompter.h"

#include <QDialog>
#include <QLineEdit>

class QGridLayout;
class QPushButton;

namespace tolvane {

class AppState;

// What the add-user and change-password windows share: labelled boxes above 确定 and 取消, and a default
// button that follows the focus (取消 while it has the focus, 确定 otherwise).
class UserFormWindow : public QDialog
{
    Q_OBJECT
protected:
    UserFormWindow(AppState &state, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

    // A labelled box in the next row of the form.
    QLineEdit *addBox(QGridLayout *form, const QString &labelName, const QString &labelText, const QString &boxName,
        QLineEdit::EchoMode echo);
    // Makes 确定 and 取消 and lays the form out above them.
    void layOut(QGridLayout *form);

    void onCancelClicked();
    void makeDefault(QPushButton *button);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace tolvane

#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace tolvane {

class AppState;

// Deletes users other than the administrator; only the administrator opens it (the chooser checks).
class DeleteUserWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DeleteUserWindow(AppState &state, QWidget *parent = nullptr);

    // Shows the window modally over the parent until it is closed; with no user to delete it only says so.
    static void run(AppState &state, QWidget *parent);

    // Whether the window closed as it opened, there being no user to delete.
    bool closedAtOnce() const { return m_closedAtOnce; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildForm();
    void onCreated();
    void onDeleteClicked();
    void onCancelClicked();
    void makeDefault(QPushButton *button);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QComboBox *m_userCombo = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_closedAtOnce = false;
};

} // namespace tolvane

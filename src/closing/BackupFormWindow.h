#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QPushButton;

namespace tolvane {

class AppState;

// The form that the backup and the restore windows share: the group "当前账套，本期账务" with its one line of
// text, the action button (the default) and the button that closes the window.
class BackupFormWindow : public QDialog
{
    Q_OBJECT
public:
    struct Texts
    {
        QString caption;
        QString label;
        QString action;
        QString actionName;
        QString close;
    };

protected:
    BackupFormWindow(AppState &state, const Texts &texts, QWidget *parent);
    // Runs when the action button is clicked.
    virtual void onActionClicked() = 0;

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QPushButton *m_actionButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

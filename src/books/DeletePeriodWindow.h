#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QPushButton;

namespace tolvane {

class AppState;

// Shows the settings of one period of a book and deletes its table file. Run modally by the chooser.
class DeletePeriodWindow : public QDialog
{
    Q_OBJECT
public:
    DeletePeriodWindow(AppState &state, QString book, QString period, QWidget *parent = nullptr);

signals:
    // A deletion was tried, whether or not the file went: the periods on disk may have changed.
    void deletionTried();

private:
    void buildForm();
    void onCreated();
    void onDeleteClicked();
    void onCloseClicked();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    const QString m_book;
    const QString m_period;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

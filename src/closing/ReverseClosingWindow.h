#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace tolvane {

class AppState;

// "反结账": brings the latest closed period of the open book back as an open period and ends the program
// for a restart. Modal over the journal.
class ReverseClosingWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReverseClosingWindow(AppState &state, QWidget *parent = nullptr);

    // The archive file name chosen when the window opened, "" when the book has none.
    const QString &latestClosedArchive() const { return m_latestClosedArchive; }

public slots:
    void onReverseClosingClicked();
    void onCancelClicked();

private:
    void buildForm();
    void onCreated();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    QString m_latestClosedArchive;

    QLabel *m_bookLabel = nullptr;
    QLabel *m_periodLabel = nullptr;
    QPushButton *m_reverseButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace tolvane

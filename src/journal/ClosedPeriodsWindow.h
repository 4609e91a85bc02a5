#pragma once

#include "platform/Prompter.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace tolvane {

class AppState;

// "结账期间": the closed periods of the open book; the ticked ones are printed in one job, each as its
// public notice followed by every page of its journal. Each period is read from its archive, opened only
// to be read, and its settings folder: the open period's journal is not touched. Modal over the journal,
// whose view is reloaded when the window closes.
class ClosedPeriodsWindow : public QDialog
{
    Q_OBJECT
public:
    // The pages are printed with the journal's rows per page.
    ClosedPeriodsWindow(
        AppState &state, int journalPageSize, std::function<void()> reloadJournal, QWidget *parent = nullptr);
    ~ClosedPeriodsWindow() override;

public slots:
    void onPrintClicked();
    void onCloseClicked();

private:
    void buildForm();
    void onCreated();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    int m_journalPageSize;
    std::function<void()> m_reloadJournal;
    QString m_closedPeriodsFolder;

    QListWidget *m_periodList = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

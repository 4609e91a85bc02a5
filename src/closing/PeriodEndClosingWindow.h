#pragma once

#include "closing/CashierReport.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;

namespace tolvane {

class AppState;

// "期末结账": closes the open period over the range shown, carrying the cashier report's closing balances
// into the next period, offers the report's print and ends the program. Modal over the cashier report.
class PeriodEndClosingWindow : public QDialog
{
    Q_OBJECT
public:
    // printReport prints the cashier report with the settings at the path given (the closed period's).
    PeriodEndClosingWindow(AppState &state, const CashierFigures &figures,
        std::function<void(const QString &settingsPath)> printReport, QWidget *parent = nullptr);

public slots:
    void onEndDateChanged();
    void onCloseAccountsClicked();
    void onExitClicked();

private:
    void buildForm();
    void onCreated();
    bool confirmClosing(const QString &bankBalances);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    CashierFigures m_figures;
    std::function<void(const QString &)> m_printReport;

    QDateEdit *m_startDateBox = nullptr;
    QDateEdit *m_endDateBox = nullptr;
    QLabel *m_periodNumberLabel = nullptr;
    QLabel *m_openCountLabel = nullptr;
    QLabel *m_adviceLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_exitButton = nullptr;
};

} // namespace tolvane

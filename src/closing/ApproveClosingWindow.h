#pragma once

#include "closing/CashierReport.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolvane {

class AppState;

// What the cashier report takes from the open journal: its instant report's four totals as the journal
// shows them, and a way to show the kind of the last entry counted in the journal's kind box (without the
// box's own handler).
struct CashierReportJournal
{
    QString cashIn;
    QString bankIn;
    QString cashOut;
    QString bankOut;
    std::function<void(int kind)> showCountedKind;
};

// "核准结账": the cashier report of the open period with its figures, which the cashier may correct, and
// either its print or, once the figures agree with the accountant's, the period-end closing. Modal over the
// journal.
class ApproveClosingWindow : public QDialog
{
    Q_OBJECT
public:
    ApproveClosingWindow(AppState &state, CashierReportJournal journal, QWidget *parent = nullptr);

    const CashierFigures &figures() const { return m_figures; }
    // Fills the report from its template with the unit and the reported range of the given settings, and
    // prints it; what fails is shown. False when nothing was printed.
    bool printCashierReport(const QString &settingsPath);

public slots:
    void onCashIncomeLostFocus();
    void onBankIncomeLostFocus();
    void onCashExpenseLostFocus();
    void onBankExpenseLostFocus();
    void onEndDateChanged();
    void onOkClicked();
    void onCancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onCreated();
    void recomputeCashierReport();
    void showFigures();
    void takeTypedFigures();
    void rewriteAmountBox(QLineEdit *box);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    CashierReportJournal m_journal;
    CashierFigures m_figures;
    KindCounts m_counts;

    QDateEdit *m_startDateBox = nullptr;
    QDateEdit *m_endDateBox = nullptr;
    QLineEdit *m_openingCashBox = nullptr;
    QLineEdit *m_openingBankBox = nullptr;
    QLineEdit *m_cashInBox = nullptr;
    QLineEdit *m_bankInBox = nullptr;
    QLineEdit *m_cashTotalBox = nullptr;
    QLineEdit *m_bankTotalBox = nullptr;
    QLineEdit *m_cashOutBox = nullptr;
    QLineEdit *m_bankOutBox = nullptr;
    QLineEdit *m_closingCashBox = nullptr;
    QLineEdit *m_closingBankBox = nullptr;
    QRadioButton *m_printChoice = nullptr;
    QRadioButton *m_closeChoice = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace tolvane

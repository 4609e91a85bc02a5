#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;

// "新建期间": a further period of a book. Modal; it closes once the period is created.
class NewPeriodWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NewPeriodWindow(AppState &state, const QString &book, QWidget *parent = nullptr);

signals:
    // The period's table, folder and settings exist.
    void periodCreated(const QString &period);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onCreated(const QString &book);
    void onCreateClicked();
    void onCashBalanceLostFocus();
    void onBankBalanceLostFocus();
    void onBankAccountsClicked();
    void onCloseClicked();

    AppState &m_state;
    QLineEdit *m_bookEdit = nullptr;
    QLineEdit *m_unitEdit = nullptr;
    QLineEdit *m_cashEdit = nullptr;
    QLineEdit *m_bankEdit = nullptr;
    QDateEdit *m_dateBox = nullptr;
    QLineEdit *m_periodNumberEdit = nullptr;
    QPushButton *m_bankAccountsButton = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

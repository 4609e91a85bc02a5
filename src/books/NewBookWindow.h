#pragma once

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tolvane {

class AppState;

// "新建账套": a new account book with its first period. Modal; it stays open for a further book when the
// cashier wants one.
class NewBookWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NewBookWindow(AppState &state, QWidget *parent = nullptr);

signals:
    // The book exists on disk.
    void bookCreated(const QString &book);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onCreateClicked();
    void onShown();
    void onCashBalanceLostFocus();
    void onBankBalanceLostFocus();
    void onBankAccountsClicked();
    void onCloseClicked();
    QString periodName() const;

    AppState &m_state;
    QDateEdit *m_dateBox = nullptr;
    QLineEdit *m_periodNumberEdit = nullptr;
    QLineEdit *m_bookEdit = nullptr;
    QLineEdit *m_unitEdit = nullptr;
    QLineEdit *m_cashEdit = nullptr;
    QLineEdit *m_bankEdit = nullptr;
    QPushButton *m_bankAccountsButton = nullptr;
    QPushButton *m_createButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace tolvane

#pragma once

#include "books/PeriodFormWindow.h"

namespace tolvane {

// "新建账套": a new account book with its first period. Modal; it stays open for a further book when the
// cashier wants one.
class NewBookWindow : public PeriodFormWindow
{
    Q_OBJECT
public:
    explicit NewBookWindow(AppState &state, QWidget *parent = nullptr);

signals:
    // The book exists on disk.
    void bookCreated(const QString &book);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void onCreateClicked();
    void onShown();
    void onBankAccountsClicked();
    QString periodName() const;
};

} // namespace tolvane

#pragma once

#include "books/PeriodFormWindow.h"

namespace tolvane {

// "新建期间": a further period of a book. Modal; it closes once the period is created.
class NewPeriodWindow : public PeriodFormWindow
{
    Q_OBJECT
public:
    explicit NewPeriodWindow(AppState &state, const QString &book, QWidget *parent = nullptr);

signals:
    // The period's table, folder and settings exist.
    void periodCreated(const QString &period);

private:
    void buildForm();
    void onCreated(const QString &book);
    void onCreateClicked();
    void onBankAccountsClicked();
};

} // namespace tolvane

#pragma once

#include <QDialog>

namespace tolvane {

class AppState;

class NewPeriodWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NewPeriodWindow(AppState &state, const QString &book, QWidget *parent = nullptr);
signals:
    void periodCreated(const QString &period);
private:
    AppState &m_state;
};

} // namespace tolvane

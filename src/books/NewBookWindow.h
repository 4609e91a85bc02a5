#pragma once

#include <QDialog>

namespace tolvane {

class AppState;

class NewBookWindow : public QDialog
{
    Q_OBJECT
public:
    explicit NewBookWindow(AppState &state, QWidget *parent = nullptr);
signals:
    void bookCreated(const QString &book);
private:
    AppState &m_state;
};

} // namespace tolvane

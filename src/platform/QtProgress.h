#pragma once

#include "platform/Progress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace tolvane {

// A progress dialog with a cancel button over the window that runs the operation. It shows only once the
// operation has run for half a second, and it is modal to the whole program, so that nothing can change what
// the operation reads while it runs.
class QtProgress final : public Progress
{
public:
    explicit QtProgress(QWidget *window);
    ~QtProgress() override;
    QtProgress(const QtProgress &) = delete;
    QtProgress &operator=(const QtProgress &) = delete;

    void start(const QString &label, qint64 total) override;
    bool advance(qint64 done) override;
    void finish() override;

private:
    QWidget *m_window;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    qint64 m_total = 0;
};

} // namespace tolvane

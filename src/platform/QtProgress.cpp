/*
 * Shows a long operation's progress in a dialog created by start, updated by advance and deleted
 * by finish or the destructor. The guarded pointer turns null on deletion, so a repeated finish
 * does nothing and advance without a dialog returns true.
 */
#include "platform/QtProgress.h"

#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace tolvane {

namespace {

constexpr int showAfterMs = 500;
constexpr int updateEveryMs = 50; // each update lets the dialog paint and take the cancel

int progressValue(qint64 value)
{
    // The dialog counts in int, so a total of 3000000000 is shown as 2147483647.
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

QtProgress::QtProgress(QWidget *window) : m_window(window) { }

QtProgress::~QtProgress()
{
    delete m_dialog.data();
}

void QtProgress::start(const QString &label, qint64 total)
{
    delete m_dialog.data();
    m_total = total;
    m_dialog = new QProgressDialog(label, QStringLiteral("取消"), 0, progressValue(total), m_window);
    m_dialog->setObjectName(QStringLiteral("进度"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(showAfterMs);
    // Otherwise reaching the total would reset and hide the dialog before finish.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setValue(0);
    m_sinceUpdate.start();
}

bool QtProgress::advance(qint64 done)
{
    if (!m_dialog)
        return true;
    // Limits the cost of frequent calls, but lets the last step through at once.
    if (m_sinceUpdate.elapsed() >= updateEveryMs || done >= m_total) {
        m_dialog->setValue(progressValue(std::min(done, m_total)));
        m_sinceUpdate.restart();
    }
    return !m_dialog->wasCanceled();
}

void QtProgress::finish()
{
    delete m_dialog.data();
}

} // namespace tolvane

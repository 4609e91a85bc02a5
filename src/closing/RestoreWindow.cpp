/*
 * Gives the shared backup form its restore captions and, when its action button is clicked, runs
 * the period restore with a file chooser tied to this window, which accepts only on success.
 */
#include "closing/RestoreWindow.h"

#include "app/AppState.h"
#include "closing/PeriodBackup.h"
#include "platform/FileChooser.h"

namespace tolvane {

RestoreWindow::RestoreWindow(AppState &state, QWidget *parent)
    : BackupFormWindow(state,
        {QStringLiteral("恢复窗口"), QStringLiteral("“提示：恢复将会覆盖当前数据！”"), QStringLiteral("恢  复"),
            QStringLiteral("恢复按钮"), QStringLiteral("取  消")},
        parent)
{
}

void RestoreWindow::onRestoreClicked()
{
    WindowFileChooser files(m_state.fileChooser(), this);
    if (restorePeriod(m_state, m_prompter, files))
        accept();
}

} // namespace tolvane

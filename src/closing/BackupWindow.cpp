/*
 * Supplies the backup texts to the shared form and runs the period backup from its action button.
 */
#include "closing/BackupWindow.h"

#include "app/AppState.h"
#include "closing/PeriodBackup.h"
#include "platform/FileChooser.h"

namespace tolvane {

BackupWindow::BackupWindow(AppState &state, QWidget *parent)
    : BackupFormWindow(state,
        {QStringLiteral("备份窗口"), QStringLiteral("账务数据备份。"), QStringLiteral("备  份"),
            QStringLiteral("备份按钮"), QStringLiteral("关  闭")},
        parent)
{
}

void BackupWindow::onBackupClicked()
{
    WindowFileChooser files(m_state.fileChooser(), this);
    // When backupPeriod() returns false the window stays open, so the user can try again or close
    // it.
    if (backupPeriod(m_state, m_prompter, files))
        accept();
}

} // namespace tolvane

#pragma once

#include "closing/BackupFormWindow.h"

namespace tolvane {

// "备份窗口": saves the open period as a pair of backup files. Run modally by the journal.
class BackupWindow : public BackupFormWindow
{
    Q_OBJECT
public:
    explicit BackupWindow(AppState &state, QWidget *parent = nullptr);

    void onBackupClicked();

private:
    void onActionClicked() override { onBackupClicked(); }
};

} // namespace tolvane

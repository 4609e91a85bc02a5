#pragma once

#include "closing/BackupFormWindow.h"

namespace tolvane {

// "恢复窗口": puts a backup pair of the open period in place of its data; the program then ends for a
// restart. Run modally by the journal.
class RestoreWindow : public BackupFormWindow
{
    Q_OBJECT
public:
    explicit RestoreWindow(AppState &state, QWidget *parent = nullptr);

    void onRestoreClicked();

private:
    void onActionClicked() override { onRestoreClicked(); }
};

} // namespace tolvane

#pragma once

#include <QDialog>

namespace tolvane {

// "经验分享": five tips for working with the journal. Modal.
class TipsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TipsWindow(QWidget *parent = nullptr);

    static QString tips();
};

} // namespace tolvane

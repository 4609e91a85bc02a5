#pragma once

#include "platform/QtPictureBox.h"

#include <QDialog>

class QHBoxLayout;

namespace tolvane {

// The frame of the pictures windows: a modal window without caption, the large picture box 图片框1 above a
// row for the window's labels and buttons, and the handlers of the box's three display modes.
class QtPicturesDialog : public QDialog
{
    Q_OBJECT
public:
    using DisplayMode = QtPictureBox::Mode;

    DisplayMode displayMode() const { return m_pictureBox->mode(); }

public slots:
    void onTopLeftClicked();
    void onScaleClicked();
    void onCentreClicked();

protected:
    explicit QtPicturesDialog(QWidget *parent);

    QtPictureBox *pictureBox() const { return m_pictureBox; }
    QHBoxLayout *controlRow() const { return m_controlRow; }

private:
    QtPictureBox *m_pictureBox = nullptr;
    QHBoxLayout *m_controlRow = nullptr;
};

} // namespace tolvane

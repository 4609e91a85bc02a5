/*
 * Lays out the shared frame of the pictures windows and passes the display mode clicks on to the
 * picture box, which holds the current mode itself.
 */
#include "platform/QtPicturesDialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tolvane {

QtPicturesDialog::QtPicturesDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString()); // the window has no caption
    setModal(true);
    auto *column = new QVBoxLayout(this);
    m_pictureBox = new QtPictureBox(this);
    m_pictureBox->setObjectName(QStringLiteral("图片框1"));
    m_pictureBox->setAccessibleName(QStringLiteral("凭证图片"));
    // The stretch of 1 gives extra height to the picture; the control row starts empty, for
    // derived windows to fill.
    column->addWidget(m_pictureBox, 1);
    m_controlRow = new QHBoxLayout;
    column->addLayout(m_controlRow);
}

void QtPicturesDialog::onTopLeftClicked()
{
    m_pictureBox->setMode(DisplayMode::TopLeft);
}

void QtPicturesDialog::onScaleClicked()
{
    m_pictureBox->setMode(DisplayMode::Scaled);
}

void QtPicturesDialog::onCentreClicked()
{
    m_pictureBox->setMode(DisplayMode::Centred);
}

} // namespace tolvane

/*
 * Keeps the decoded picture at full size and derives the displayed pixmap from it whenever the
 * picture or the mode changes, or the box is resized in scaled mode.
 */
#include "platform/QtPictureBox.h"

#include <QPixmap>

namespace tolvane {

QtPictureBox::QtPictureBox(QWidget *parent) : QLabel(parent)
{
    setMinimumSize(728, 368);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFrameShape(QFrame::StyledPanel);
}

void QtPictureBox::showPicture(const QByteArray &bytes)
{
    m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    render();
}

void QtPictureBox::setMode(Mode mode)
{
    m_mode = mode;
    render();
}

void QtPictureBox::render()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(m_image);
    // Scaling starts from m_image each time, so repeated resizing loses no quality. A 1000 x 500
    // picture in a 400 x 400 area becomes 400 x 200.
    if (m_mode == Mode::Scaled)
        pixmap = pixmap.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setAlignment(m_mode == Mode::TopLeft ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    setPixmap(pixmap);
}

void QtPictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_mode == Mode::Scaled)
        render();
}

} // namespace tolvane

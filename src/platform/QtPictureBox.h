#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

namespace tolvane {

// The large picture box of the pictures windows: one picture, shown from its top left corner, scaled to
// the box or centred in it.
class QtPictureBox : public QLabel
{
public:
    enum class Mode { TopLeft = 0, Scaled = 1, Centred = 2 };

    explicit QtPictureBox(QWidget *parent);

    // An empty box for no bytes, and for bytes that are no picture.
    void showPicture(const QByteArray &bytes);
    const QImage &image() const { return m_image; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();

    QImage m_image;
    Mode m_mode = Mode::TopLeft;
};

} // namespace tolvane

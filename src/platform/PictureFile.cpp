/*
 * Reads a chosen picture and tries to decode it, returning either its bytes or the reason for
 * refusing it.
 */
#include "platform/PictureFile.h"

#include <QFile>
#include <QImage>

namespace tolvane::PictureFile {

QString fileFilter()
{
    return QStringLiteral("图像文件(*..)|*.jpg;*.bmp;*.gif;*.png|所有文件(*.*)|*.*");
}

Loaded load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("无法读取图片文件“%1”：%2").arg(path, file.errorString())};
    if (file.size() > maxBytes)
        return {{}, QStringLiteral("图片文件“%1”大于20MB，不能添加。").arg(path)};
    // Asks for one byte more than allowed, so a file that has grown since the size check shows
    // itself by exceeding maxBytes, without being read whole.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("无法读取图片文件“%1”：%2").arg(path, file.errorString())};
    if (bytes.size() > maxBytes)
        return {{}, QStringLiteral("图片文件“%1”大于20MB，不能添加。").arg(path)};
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull())
        return {{}, QStringLiteral("文件“%1”不是可以显示的图片，不能添加。").arg(path)};
    return {bytes, {}};
}

} // namespace tolvane::PictureFile

#pragma once

#include "FileBytes.h"
#include "platform/PictureFile.h"

#include <QImage>
#include <QString>
#include <QTest>

namespace tolvane::test {

// A small picture file made by the test, in the format given ("PNG", "JPG", "BMP").
inline QString makePicture(const QString &folder, const QString &name, const char *format, QRgb colour = 0xff2080c0)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    if (!image.save(path, format))
        qWarning("the test picture could not be written");
    return path;
}

// The files a pictures window refuses to add, as rows of a test table: the file's name below the test's
// folder ("" for a cancelled dialog) and a part of the message that refuses it ("" for none).
inline void refusedPictureRows()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("cannot be read") << QStringLiteral("没有.png") << QStringLiteral("无法读取图片文件");
    QTest::newRow("not a picture") << QStringLiteral("文字.png") << QStringLiteral("不是可以显示的图片，不能添加。");
    QTest::newRow("larger than 20 MB") << QStringLiteral("大.bmp") << QStringLiteral("大于20MB，不能添加。");
}
// The file of such a row, made in the folder; "" for the cancelled dialog.
inline QString makeRefusedPicture(const QString &folder, const QString &file)
{
    if (file.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + file;
    if (file == u"文字.png")
        writeBytes(path, "这不是图片");
    if (file == u"大.bmp")
        writeBytes(path, fileBytes(makePicture(folder, file, "BMP")) + QByteArray(PictureFile::maxBytes, '\0'));
    return path;
}

} // namespace tolvane::test

#pragma once

#include "FileBytes.h"
#include "platform/PictureFile.h"

#include <QFile>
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
// folder ("" for a cancelled dialog) and the message that refuses it ("" for none), with %1 for the file's
// path and %2 for the system's reason why it cannot be read (see refusalOf).
inline void refusedPictureRows()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString() << QString();
    QTest::newRow("cannot be read") << QStringLiteral("没有.png") << QStringLiteral("无法读取图片文件“%1”：%2");
    QTest::newRow("not a picture") << QStringLiteral("文字.png")
                                   << QStringLiteral("文件“%1”不是可以显示的图片，不能添加。");
    QTest::newRow("larger than 20 MB") << QStringLiteral("大.bmp")
                                       << QStringLiteral("图片文件“%1”大于20MB，不能添加。");
}
// The whole message of such a row for the file at path.
inline QString refusalOf(const QString &message, const QString &path)
{
    if (!message.contains(QLatin1String("%2")))
        return message.arg(path);
    QFile probe(path);
    return message.arg(path, probe.open(QIODevice::ReadOnly) ? QString() : probe.errorString());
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

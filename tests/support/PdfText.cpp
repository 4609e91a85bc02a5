#include "PdfText.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

namespace tolvane::test {

namespace {

QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" could not read ") + arguments.join(QLatin1Char(' '))
                         + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError())),
            __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Noto CJK draws a radical and the ideograph it looks like with one glyph, and the PDF text layer names each
// shared glyph by its lowest code point: the radical. Read back, the text says what was printed only once
// the radicals are the ideographs again: the Kangxi radicals have compatibility forms, those of the
// supplement are found by their glyph.
QString withIdeographs(QString text)
{
    static const QHash<char16_t, char16_t> supplement = [] {
        QHash<char16_t, char16_t> result;
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return result;
        const QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Serif CJK SC")));
        QHash<quint32, char16_t> ideographs;
        for (char16_t c = 0x9fff; c >= 0x4e00; --c)
            ideographs.insert(font.glyphIndexesForString(QString(QChar(c))).value(0), c);
        for (char16_t c = 0x2e80; c <= 0x2eff; ++c) {
            const quint32 glyph = font.glyphIndexesForString(QString(QChar(c))).value(0);
            if (glyph != 0 && ideographs.contains(glyph))
                result.insert(c, ideographs.value(glyph));
        }
        return result;
    }();
    for (QChar &c : text) {
        if (c.unicode() >= 0x2f00 && c.unicode() <= 0x2fdf)
            c = QString(c).normalized(QString::NormalizationForm_KC).at(0);
        else
            c = QChar(supplement.value(c.unicode(), c.unicode()));
    }
    return text;
}

QStringList pageArguments(int page)
{
    return page > 0
        ? QStringList {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)}
        : QStringList {};
}

} // namespace

QString pdfText(const QString &path, int page)
{
    const QStringList options {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    return withIdeographs(
        runTool(QStringLiteral("pdftotext"), pageArguments(page) + options + QStringList {path, QStringLiteral("-")}));
}

int pdfPageCount(const QString &path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

bool pdfPageIsLandscape(const QString &path, int page)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), pageArguments(page) + QStringList {path});
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
}

} // namespace tolvane::test

/*
 * Gives the fuzz targets and the seed writer a shared process set-up, a temporary folder and a
 * layout for packing two files into one input. A workbook input passes through writeInput() into
 * workFolder(), is read from there, and traps if the result contradicts itself. splitTwo() undoes
 * joinTwo().
 */
#include "FuzzSupport.h"

#include "platform/PlatformContext.h"
#include "platform/SpreadsheetReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

namespace tolvane::fuzz {

void startProcess()
{
    // Statics are built on the first call only, so a target may call this for every input. argc
    // and argv are static too, because QCoreApplication keeps referring to them.
    static const PlatformContext platform;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static const QCoreApplication app(argc, argv);
}

QTemporaryDir &workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString writeInput(const QString &name, const QByteArray &bytes)
{
    const QString path = workFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fuzz input");
    return path;
}

TwoParts splitTwo(const QByteArray &input)
{
    // Too short for a length: the whole input becomes the first part and the second stays empty.
    if (input.size() < 4)
        return {input, {}};
    // The length is cut to the bytes present: 10 bytes that claim 100 give a first part of 6 and
    // an empty second.
    const qsizetype length = qMin(qsizetype(qFromLittleEndian<quint32>(input.constData())), input.size() - 4);
    return {input.mid(4, length), input.mid(4 + length)};
}

QByteArray joinTwo(const QByteArray &first, const QByteArray &second)
{
    QByteArray length(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(first.size()), length.data());
    return length + first + second;
}

void readWorkbook(const QString &name, const uint8_t *data, size_t size)
{
    startProcess();
    const SheetCells sheet = readFirstSheet(writeInput(name, bytesOf(data, size)));
    if (!sheet.error.isEmpty() && !sheet.rows.isEmpty())
        __builtin_trap();
    for (const QStringList &row : sheet.rows)
        if (row.size() != sheet.rows.first().size())
            __builtin_trap();
}

} // namespace tolvane::fuzz

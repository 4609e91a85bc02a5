#include "platform/SpreadsheetReader.h"

#include "platform/CompoundFileCheck.h"
#include "platform/ZipArchive.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tolvane {

namespace {

// No part of a ledger sheet comes near this; a larger one is a trap.
constexpr qint64 largestPart = qint64(256) << 20;
constexpr int largestColumn = 16384;
// A ledger sheet holds some thousands of rows of a dozen cells. A few cells far apart in a small file would
// make a sheet of billions: every row is as long as the longest.
constexpr qint64 mostCells = qint64(1) << 22;

QString damaged(const QString &path)
{
    return QStringLiteral("“") + QFileInfo(path).fileName() + QStringLiteral("”不是可以读取的电子表格文件。");
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

void evenRows(QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = qMax(width, row.size());
    for (QStringList &row : rows)
        while (row.size() < width)
            row.append(QString());
}

// The .xls library trusts the lengths in a workbook's directory: one that is damaged is refused before it.
bool xlsDirectoryIsSound(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() <= largestPart && compoundDirectoryIsSound(file.readAll());
}

// The first sheet's cells as the library reads them, or nothing when it refuses the file. This runs in a
// child process of the program, forked from it while other threads may hold locks: it does nothing but call
// the library and build the cells in plain memory (no files of Qt's, no messages, no locks).
std::optional<QList<QStringList>> xlsCells(const char *localPath)
{
    const void *handle = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_open(localPath, &handle) != FREEXL_OK)
        return std::nullopt; // no handle to close
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK
        || qint64(rows) * qMax<qint64>(columns, 1) > mostCells) {
        freexl_close(handle);
        return std::nullopt;
    }
    QList<QStringList> cells;
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                freexl_close(handle);
                return std::nullopt;
            }
            switch (cell.type) {
            case FREEXL_CELL_INT:
                row.append(QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                row.append(numberText(cell.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row.append(QString::fromUtf8(cell.value.text_value));
                break;
            default:
                row.append(QString());
            }
        }
        cells.append(row);
    }
    freexl_close(handle);
    return cells;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// The .xls library reads past its buffers on some damaged files, and can fall over doing it: it reads in a
// child process of its own, which hands the cells over whole or not at all, so that such a file is refused
// like any other damaged one and the program goes on.
SheetCells readXls(const QString &path)
{
    if (!xlsDirectoryIsSound(path))
        return {damaged(path), {}};
    const QByteArray localPath = QFile::encodeName(path);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {damaged(path), {}};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // A fault of the library ends this process and nothing else: no crash handler of the program's (or of
        // a checking tool's) runs here in its name.
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            ::signal(fault, SIG_DFL);
        const std::optional<QList<QStringList>> cells = xlsCells(localPath.constData());
        if (!cells)
            ::_exit(2);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << *cells;
        ::_exit(writeAll(pipeEnds[1], bytes) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    const QByteArray bytes = child > 0 ? readAll(pipeEnds[0]) : QByteArray();
    ::close(pipeEnds[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {damaged(path), {}};
    SheetCells sheet;
    QDataStream in(bytes);
    in >> sheet.rows;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return {damaged(path), {}};
    return sheet;
}

// "A1" -> 0, "C7" -> 2; -1 without letters.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters ? column - 1 : -1;
}

// The texts of the <t> elements inside the element the reader stands on, joined (rich text has several).
QString innerTexts(QXmlStreamReader &xml)
{
    QString text;
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    for (QXmlStreamReader xml(bytes); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(innerTexts(xml));
    return strings;
}

// The part of the first sheet: the first <sheet> of the workbook, through the workbook's relations.
QString firstSheetPart(ZipReader &zip)
{
    const std::optional<QByteArray> workbook = zip.read(QStringLiteral("xl/workbook.xml"), largestPart);
    const std::optional<QByteArray> relations = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), largestPart);
    if (!workbook || !relations)
        return QString();
    QString id;
    for (QXmlStreamReader xml(*workbook); !xml.atEnd() && id.isEmpty();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    for (QXmlStreamReader xml(*relations); !xml.atEnd();)
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship")
            && xml.attributes().value(QLatin1String("Id")) == id) {
            const QString target = xml.attributes().value(QLatin1String("Target")).toString();
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    return QString();
}

SheetCells readXlsx(const QString &path)
{
    ZipReader zip(path);
    const QString part = zip.isOpen() ? firstSheetPart(zip) : QString();
    const std::optional<QByteArray> bytes = part.isEmpty() ? std::nullopt : zip.read(part, largestPart);
    if (!bytes)
        return {damaged(path), {}};
    const QStringList strings
        = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml"), largestPart).value_or(QByteArray()));

    SheetCells sheet;
    qint64 width = 0;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView reference = attributes.value(QLatin1String("r"));
        qsizetype digits = 0;
        while (digits < reference.size() && !reference.at(digits).isDigit())
            ++digits;
        const int row = reference.mid(digits).toInt() - 1;
        const int column = columnOf(reference);
        const QString type = attributes.value(QLatin1String("t")).toString();
        QString value;
        QString inlineText;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                inlineText = innerTexts(xml);
            else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
        }
        if (row < 0 || row >= 1048576 || column < 0 || column >= largestColumn)
            return {damaged(path), {}};
        width = qMax(width, column + 1);
        if (qint64(qMax(sheet.rows.size(), qsizetype(row) + 1)) * width > mostCells)
            return {damaged(path), {}};
        QString text = value;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= strings.size())
                return {damaged(path), {}};
            text = strings.at(index);
        } else if (type == QLatin1String("inlineStr")) {
            text = inlineText;
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (ok)
                text = numberText(number);
        }
        while (sheet.rows.size() <= row)
            sheet.rows.append(QStringList());
        QStringList &cells = sheet.rows[row];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
    }
    if (xml.hasError())
        return {damaged(path), {}};
    return sheet;
}

} // namespace

SheetCells readFirstSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {damaged(path), {}};
    const QByteArray magic = file.read(4);
    file.close();
    SheetCells sheet = magic.startsWith("PK") ? readXlsx(path) : readXls(path);
    evenRows(sheet.rows);
    return sheet;
}

} // namespace tolvane

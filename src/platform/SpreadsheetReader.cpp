#include "platform/SpreadsheetReader.h"

#include "platform/CompoundFileCheck.h"
#include "platform/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>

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

SheetCells readXls(const QString &path)
{
    SheetCells sheet;
    if (!xlsDirectoryIsSound(path)) {
        sheet.error = damaged(path);
        return sheet;
    }
    const void *handle = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK
        || freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK
        || qint64(rows) * qMax<qint64>(columns, 1) > mostCells) {
        freexl_close(handle);
        sheet.error = damaged(path);
        return sheet;
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                freexl_close(handle);
                return {damaged(path), {}};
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
        sheet.rows.append(row);
    }
    freexl_close(handle);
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

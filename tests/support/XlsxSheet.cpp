/*
 * Reads the first worksheet of an .xlsx file into rows of text that a test can compare.
 * readXlsxSheet opens the ZIP archive, loads the shared strings first because cells refer to them
 * by index, and then goes through the sheet's c elements once. Failures are reported in the
 * result's error, and cells read before one stay in the result.
 */
#include "XlsxSheet.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

#include <zip.h>

namespace tolvane::test {

namespace {

// Owns the archive handle, which is null when opening failed; readXlsxSheet checks that before it
// asks for an entry.
struct ZipReader
{
    zip_t *archive = nullptr;
    explicit ZipReader(const QString &path)
    {
        int error = 0;
        archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~ZipReader()
    {
        // Discarding closes the archive without writing anything back.
        if (archive)
            zip_discard(archive);
    }
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // The entry's bytes; nothing when the archive has no such entry.
    std::optional<QByteArray> entry(const char *name) const
    {
        zip_stat_t stat;
        if (zip_stat(archive, name, 0, &stat) != 0)
            return std::nullopt;
        zip_file_t *file = zip_fopen(archive, name, 0);
        if (!file)
            return std::nullopt;
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // A short or failed read counts as no entry, so a caller never parses half a file.
        if (read != zip_int64_t(stat.size))
            return std::nullopt;
        return bytes;
    }
};

// A cell's text as a spreadsheet program reads it: "_xHHHH_" stands for the character HHHH (how a file
// holds characters that XML cannot, and "_x005F_" for a "_" that begins such a form).
QString unescaped(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString result;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Copies the text between the forms unchanged. Matches do not overlap, so "_x005F_x0041_"
        // becomes "_x0041_" and not "_A": the first match uses up the underscore that the second
        // form would need.
        result += QStringView(text).mid(at, match.capturedStart() - at);
        result += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        at = match.capturedEnd();
    }
    return result + QStringView(text).mid(at);
}

// The text of the <si> or <is> element the reader stands on: its <t>, or those of its runs, up to its end.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // The element itself counts as the first level. readElementText and skipCurrentElement consume
    // their own end tags, so just the other elements, such as runs, change the depth.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"t")
                text += xml.readElementText();
            else if (xml.name() == u"rPh") // a phonetic hint, not the text
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return unescaped(text);
}

QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

// Counted from 0: "B12" gives 11. Without a row number, or with row 0, the result is -1.
int rowIndex(const QString &reference)
{
    qsizetype i = 0;
    while (i < reference.size() && reference[i].isLetter())
        ++i;
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    return ok ? row - 1 : -1;
}

} // namespace

// Letters are digits from 1 to 26, so "Z" gives 25 and "AA" gives 1 * 26 + 1 - 1 = 26. Without
// leading letters the result is -1.
int xlsxColumnIndex(const QString &reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i)
        column = column * 26 + (reference[i].toUpper().unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

XlsxSheet readXlsxSheet(const QString &path)
{
    XlsxSheet sheet;
    const ZipReader zip(path);
    if (!zip.archive) {
        sheet.error = QStringLiteral("not a ZIP archive");
        return sheet;
    }
    const std::optional<QByteArray> worksheet = zip.entry("xl/worksheets/sheet1.xml");
    if (!worksheet) {
        sheet.error = QStringLiteral("no first sheet");
        return sheet;
    }
    // With no shared strings entry the list is empty, and inline texts can still be read.
    const QStringList shared = sharedStrings(zip.entry("xl/sharedStrings.xml").value_or(QByteArray()));

    QXmlStreamReader xml(*worksheet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"c")
            continue;
        const QString reference = xml.attributes().value(QLatin1String("r")).toString();
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        QString text;
        bool formula = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"is") {
                text = stringItem(xml);
            } else if (xml.name() == u"v") {
                const QString value = xml.readElementText();
                // An index outside the list gives an empty text, not an error.
                text = type == u"s" ? shared.value(value.toInt()) : value;
            } else {
                formula = formula || xml.name() == u"f";
                xml.skipCurrentElement();
            }
        }
        const int row = rowIndex(reference);
        const int column = xlsxColumnIndex(reference);
        if (row < 0 || column < 0) {
            sheet.error = QStringLiteral("a cell without a reference");
            return sheet;
        }
        // Numbers, formulas and other kinds are listed here, but their text is stored all the
        // same: a plain 5 in B2 adds "B2" to the list and "5" to the row.
        if (formula || (type != u"s" && type != u"inlineStr"))
            sheet.nonTextCells << reference;
        // Cells may be absent from the file, so rows and columns grow as needed and can differ in
        // length: C2 alone gives an empty first row and a second row of three texts. cellCount
        // leaves the fillers out.
        while (sheet.rows.size() <= row)
            sheet.rows.append(QStringList());
        QStringList &cells = sheet.rows[row];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
        ++sheet.cellCount;
    }
    // Malformed XML also ends the loop, so this is what tells a broken sheet from a finished one.
    if (xml.hasError())
        sheet.error = xml.errorString();
    return sheet;
}

} // namespace tolvane::test

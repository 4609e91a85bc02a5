// The .grd report template: a JSON object, written to be read and edited by a person (README, "Report
// templates"). Every key but "format", "rows" and "columns" may be left out.
//
//   "format": "tolvane-grid 1"
//   "rows", "columns": the grid's size
//   "columnWidths", "rowHeights": {"1": 250, "2-3": 300}: a column or row, or a range of them, to a length
//   "cells": {"1,1": "出纳报告单"}: "row,column" to the cell's text ("\r\n" breaks a line)
//   "merges": ["1,1,1,4"]: "row,column,rows,columns" blocks, each printed as one cell
//   "areas": [{"block": "3,1,6,4", "size": 36, "style": 0, "align": 5, "borders": 63}]: styling of blocks,
//            in order, as the GridReport operations of the same names apply it
//   "headingRows": "3" or "2-3": the rows repeated at the top of every further page
//   "page": {"orientation": 0, "topMargin": 200, ...}: page settings by the names of PageSettings' fields
#include "platform/GridReport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace tolvane {

namespace {

// 1,048,576 bytes. A file of exactly this size still passes. Only loadGridTemplate measures
// against it, so text handed straight to loadGridTemplateText is not limited here.
constexpr qint64 largestTemplate = 1 << 20;
constexpr int mostRows = 10000;
constexpr int mostColumns = 200;
constexpr int largestLength = 100000; // ten metres, in tenths of a millimetre

// The order is part of the meaning: readPage turns index i into field number i + 1 for
// PageSettings::setField, so "scaling" is field 1 and "rowsPerPage" is field 19. Moving a name
// would send its setting to another field without any error.
const char *const pageFieldNames[PageSettings::fieldCount] = {"scaling", "orientation", "topMargin", "bottomMargin",
    "leftMargin", "rightMargin", "pageNumbers", "paper", "centreHorizontally", "centreVertically", "defaultTextSize",
    "repeatHeadings", "cellPadding", "lineWidth", "field15", "field16", "field17", "gridLines", "rowsPerPage"};

// Reads the template into a grid, or says what is wrong with it.
class TemplateReader
{
public:
    // Keeps a reference and no copy, so the grid must outlive the reader.
    TemplateReader(GridReport &grid) : m_grid(grid) { }

    // Returns "" on success, otherwise the reason for the first problem met. Parts applied before
    // that problem stay in the grid, so the caller has to reset it after a failure. Top-level keys
    // that are not asked for here are passed over in silence, unlike unknown keys inside "areas"
    // and "page".
    QString read(const QJsonObject &root)
    {
        if (root.value(QLatin1String("format")).toString() != QLatin1String("tolvane-grid 1"))
            return QStringLiteral("它不是本程序的报表模板（缺少 \"format\": \"tolvane-grid 1\"）");
        // A missing key gives an undefined value, which whole() refuses, and this is what makes
        // both keys compulsory. Zero is accepted.
        const std::optional<int> rows = whole(root.value(QLatin1String("rows")), 0, mostRows);
        const std::optional<int> columns = whole(root.value(QLatin1String("columns")), 0, mostColumns);
        if (!rows || !columns)
            return QStringLiteral("\"rows\" 或 \"columns\" 不是合适的整数");
        // Must come before the parts: their readers check rows, columns and blocks against the
        // size the grid has now.
        m_grid.resetGrid(*rows, *columns);

        // Each part may be left out; one that is there must be of its kind.
        using Reader = QString (TemplateReader::*)(const QJsonValue &);
        // The parts are applied in the order of this table, whatever their order in the file.
        const struct
        {
            const char *key;
            QJsonValue::Type kind;
            Reader read;
        } parts[] = {{"columnWidths", QJsonValue::Object, &TemplateReader::readColumnWidths},
            {"rowHeights", QJsonValue::Object, &TemplateReader::readRowHeights},
            {"cells", QJsonValue::Object, &TemplateReader::readCells},
            {"merges", QJsonValue::Array, &TemplateReader::readMerges},
            {"areas", QJsonValue::Array, &TemplateReader::readAreas},
            {"headingRows", QJsonValue::String, &TemplateReader::readHeadingRows},
            {"page", QJsonValue::Object, &TemplateReader::readPage}};
        for (const auto &part : parts) {
            const QJsonValue value = root.value(QLatin1String(part.key));
            // Only an absent key is skipped. An explicit null has a type of its own and fails the
            // check below.
            if (value.isUndefined())
                continue;
            if (value.type() != part.kind)
                return QStringLiteral("\"%1\" 的类型不对").arg(QLatin1String(part.key));
            if (const QString problem = (this->*part.read)(value); !problem.isEmpty())
                return problem;
        }
        return {};
    }

private:
    // Accepts a JSON number without a fraction within least..most, both included: 3 and 3.0 give
    // 3, while 3.5 and the text "3" give nothing. As the bounds are ints, the final conversion
    // cannot overflow.
    static std::optional<int> whole(const QJsonValue &value, int least, int most)
    {
        if (!value.isDouble())
            return std::nullopt;
        const double number = value.toDouble();
        // Within the bounds before it is made whole: a number beyond qint64 has no whole value to compare.
        if (!(number >= least && number <= most) || number != std::trunc(number))
            return std::nullopt;
        return int(number);
    }

    // "n" or "n-m" within 1..limit, as first and count.
    static std::optional<std::pair<int, int>> range(const QString &text, int limit)
    {
        // "2-3" becomes {2, 2} and "5" becomes {5, 1}. A leading minus sign also splits the text,
        // so "-3" leaves an empty first part, which is no number and is refused.
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() > 2)
            return std::nullopt;
        bool firstOk = false;
        bool lastOk = false;
        const int first = parts.first().trimmed().toInt(&firstOk);
        // For a single number lastOk stays false, which is why the check below looks at it only
        // when there are two parts.
        const int last = parts.size() == 2 ? parts.last().trimmed().toInt(&lastOk) : first;
        if (!firstOk || (parts.size() == 2 && !lastOk) || first < 1 || last < first || last > limit)
            return std::nullopt;
        return std::pair {first, last - first + 1};
    }

    // Comma-separated whole numbers, exactly count of them.
    static std::optional<QList<int>> numbers(const QString &text, int count)
    {
        // Empty parts are kept, so a trailing comma counts: "1,1," has three parts and is refused
        // where two are wanted.
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != count)
            return std::nullopt;
        QList<int> result;
        for (const QString &part : parts) {
            bool ok = false;
            // Spaces around a number are allowed. The 0 that a failed conversion appends never
            // gets out, because the list is dropped at once.
            result << part.trimmed().toInt(&ok);
            if (!ok)
                return std::nullopt;
        }
        return result;
    }

    // Parses "row,column,rows,columns" and demands that the whole block lies inside the grid.
    // "3,1,6,4" covers rows 3 to 8 and columns 1 to 4, so it needs at least 8 rows and 4 columns;
    // it is refused, not cut, in a smaller grid.
    std::optional<GridBlock> block(const QString &text) const
    {
        const std::optional<QList<int>> n = numbers(text, 4);
        // Each part is an int of its own; their sum is taken wider, so that no sum runs over.
        if (!n || n->at(0) < 1 || n->at(1) < 1 || n->at(2) < 1 || n->at(3) < 1
            || qint64(n->at(0)) + n->at(2) - 1 > m_grid.gridRowCount()
            || qint64(n->at(1)) + n->at(3) - 1 > m_grid.gridColumnCount())
            return std::nullopt;
        return GridBlock {n->at(0), n->at(1), n->at(2), n->at(3)};
    }

    // Shared by widths and heights: limit is the number of columns or rows, and apply receives
    // first, count and length. Entries before a bad one have already been applied when the problem
    // is returned.
    template<typename Apply>
    static QString readLengths(const QJsonValue &value, const char *key, int limit, Apply apply)
    {
        const QJsonObject lengths = value.toObject();
        // QJsonObject holds its keys sorted as text, so ranges are applied in that order and not
        // as written in the file: "10" comes before "2". Overlapping ranges are not refused.
        for (auto it = lengths.begin(); it != lengths.end(); ++it) {
            const auto which = range(it.key(), limit);
            const std::optional<int> length = whole(it.value(), 0, largestLength);
            if (!which || !length)
                return QStringLiteral("\"%1\" 中的 \"%2\" 不合适").arg(QLatin1String(key), it.key());
            apply(which->first, which->second, *length);
        }
        return {};
    }
    QString readColumnWidths(const QJsonValue &value)
    {
        return readLengths(value, "columnWidths", m_grid.gridColumnCount(),
            [this](int first, int count, int length) { m_grid.setColumnWidths(first, count, length); });
    }
    QString readRowHeights(const QJsonValue &value)
    {
        return readLengths(value, "rowHeights", m_grid.gridRowCount(),
            [this](int first, int count, int length) { m_grid.setRowHeights(first, count, length); });
    }

    QString readCells(const QJsonValue &value)
    {
        const QJsonObject cells = value.toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            // "1,1" and "1, 1" are different JSON keys but name the same cell; both pass and both
            // are written.
            const std::optional<QList<int>> at = numbers(it.key(), 2);
            // The text must be a JSON string: a bare 5 is refused, "5" is taken.
            if (!at || at->at(0) < 1 || at->at(0) > m_grid.gridRowCount() || at->at(1) < 1
                || at->at(1) > m_grid.gridColumnCount() || !it.value().isString())
                return QStringLiteral("单元格 \"%1\" 不合适").arg(it.key());
            m_grid.writeCell(at->at(0), at->at(1), it.value().toString());
        }
        return {};
    }

    QString readMerges(const QJsonValue &value)
    {
        for (const QJsonValue &item : value.toArray()) {
            // An item that is no string reads as "", which block() refuses, so it needs no check
            // of its own. Overlaps between blocks are not looked for here.
            const std::optional<GridBlock> merged = block(item.toString());
            if (!merged)
                return QStringLiteral("合并区 \"%1\" 不合适").arg(item.toString());
            m_grid.mergeCells(merged->row, merged->column, merged->rows, merged->columns);
        }
        return {};
    }

    QString readAreas(const QJsonValue &value)
    {
        for (const QJsonValue &item : value.toArray()) {
            const QJsonObject area = item.toObject();
            // A missing "block", or an item that is no object, leaves this empty and is refused
            // below.
            const QString where = area.value(QLatin1String("block")).toString();
            const std::optional<GridBlock> b = block(where);
            if (!b)
                return QStringLiteral("区域 \"%1\" 不合适").arg(where);
            // The areas follow the array's order, but the keys within one area come sorted:
            // "align", "borders", "size", then "style".
            for (auto it = area.begin(); it != area.end(); ++it) {
                if (it.key() == QLatin1String("block"))
                    continue;
                // Checked before the name, so an unknown key with a text value is reported as a
                // bad number. The limits are the general ones for lengths; what a style, alignment
                // or border number means is left to the grid.
                const std::optional<int> n = whole(it.value(), 0, largestLength);
                if (!n)
                    return QStringLiteral("区域 \"%1\" 的 \"%2\" 不是合适的整数").arg(where, it.key());
                if (it.key() == QLatin1String("size"))
                    m_grid.setAreaTextSize(b->row, b->column, b->rows, b->columns, *n);
                else if (it.key() == QLatin1String("style"))
                    m_grid.setAreaTextStyle(b->row, b->column, b->rows, b->columns, *n);
                else if (it.key() == QLatin1String("align"))
                    m_grid.setAreaAlignment(b->row, b->column, b->rows, b->columns, *n);
                else if (it.key() == QLatin1String("borders"))
                    m_grid.setAreaBorders(b->row, b->column, b->rows, b->columns, *n);
                else
                    return QStringLiteral("区域 \"%1\" 有未知的项 \"%2\"").arg(where, it.key());
            }
        }
        return {};
    }

    QString readHeadingRows(const QJsonValue &value)
    {
        const auto rows = range(value.toString(), m_grid.gridRowCount());
        if (!rows)
            return QStringLiteral("\"headingRows\" 不合适");
        // "3" arrives as (3, 1) and "2-3" as (2, 2): first row and count, not first and last.
        m_grid.setHeadingRows(rows->first, rows->second);
        return {};
    }

    QString readPage(const QJsonValue &value)
    {
        // Starts from the grid's present settings, so fields left out keep their values; the
        // loader has set these to the defaults beforehand. The copy goes back only after every
        // field has passed.
        PageSettings page = m_grid.readPageSettings();
        const QJsonObject fields = value.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // Field numbers start at 1, so 0 can stand for a name that was not found.
            int n = 0;
            for (int i = 0; i < PageSettings::fieldCount; ++i)
                if (it.key() == QLatin1String(pageFieldNames[i]))
                    n = i + 1;
            // Unlike the other parts, page settings may be negative here.
            const std::optional<int> number = whole(it.value(), -largestLength, largestLength);
            if (n == 0 || !number)
                return QStringLiteral("页面设置 \"%1\" 不合适").arg(it.key());
            page.setField(n, *number);
        }
        m_grid.writePageSettings(page);
        return {};
    }

    GridReport &m_grid;
};

// Adds the closing full stop itself, so a reason is passed without one.
QString templateProblem(const QString &origin, const QString &reason)
{
    return QStringLiteral("报表模板%1无法读取：%2。").arg(origin, reason);
}

} // namespace

bool GridReport::loadGridTemplate(const QString &path, QString *error)
{
    // Every failure before the text is parsed ends here with an empty grid and default page
    // settings, so that a failed load does not leave the former report behind. The caller may pass
    // no error.
    const auto fail = [this, error](const QString &text) {
        resetGrid();
        m_page = PageSettings();
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(QStringLiteral("报表模板%1不存在。").arg(path));
    // Looked at before opening, so that an oversized file is not read into memory.
    if (info.size() > largestTemplate)
        return fail(templateProblem(path, QStringLiteral("文件过大")));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(templateProblem(path, file.errorString()));
    const QByteArray text = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the file's error state
    // tells a partial read from a full one.
    if (file.error() != QFileDevice::NoError)
        return fail(templateProblem(path, file.errorString()));
    return loadGridTemplateText(text, path, error);
}

bool GridReport::loadGridTemplateText(const QByteArray &text, const QString &origin, QString *error)
{
    // The reader changes only what the template names, so the grid and page must start from their
    // defaults.
    resetGrid();
    m_page = PageSettings();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    QString problem;
    // The parser counts bytes from 0 and the message from 1: offset 0 is shown as byte 1.
    if (parse.error != QJsonParseError::NoError)
        problem = QStringLiteral("第 %1 个字节处有误（%2）").arg(parse.offset + 1).arg(parse.errorString());
    else if (!document.isObject())
        problem = QStringLiteral("它不是本程序的报表模板");
    else
        problem = TemplateReader(*this).read(document.object());
    if (problem.isEmpty())
        return true;
    // The reader may have stopped halfway, with cells or sizes already set; this second reset
    // removes them.
    resetGrid();
    m_page = PageSettings();
    if (error)
        *error = templateProblem(origin, problem);
    return false;
}

} // namespace tolvane

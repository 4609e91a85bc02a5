#include "platform/SpreadsheetWriter.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace tolvane {

namespace {

QString causeOf(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("单元格的文字超过 32767 个字符");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("行数或列数超出表格的上限");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("无法写入临时文件");
    default:
        return QStringLiteral("生成表格文件出错（%1）").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

// A spreadsheet program reads "_xHHHH_" in a text as the character HHHH; the writer uses that form for the
// characters XML cannot hold. A text that holds the form itself keeps it by its "_" written as "_x005F_".
QByteArray cellBytes(const QString &text)
{
    static const QRegularExpression escapeForm(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    return QString(text).replace(escapeForm, QStringLiteral("_x005F_")).toUtf8();
}

} // namespace

struct SpreadsheetWriter::Impl
{
    QTemporaryDir work; // the sheet's rows and the assembled file, until it is saved
    QByteArray workFile;
    QByteArray workFolder;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    QString error;

    Impl()
    {
        if (!work.isValid()) {
            error = QStringLiteral("无法创建临时文件夹：") + work.errorString();
            return;
        }
        workFile = QFile::encodeName(work.filePath(QStringLiteral("sheet.xlsx")));
        workFolder = QFile::encodeName(work.path());
        // Constant memory: each row goes to a temporary file when the next begins, with its texts inline.
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = workFolder.data();
        options.use_zip64 = LXW_TRUE; // a very long list may exceed the 4 GB of the plain form
        workbook = workbook_new_opt(workFile.constData(), &options);
        if (workbook)
            sheet = workbook_add_worksheet(workbook, nullptr);
        if (!sheet)
            error = QStringLiteral("无法创建表格文件");
    }
    ~Impl()
    {
        if (workbook)
            lxw_workbook_free(workbook); // not saved: nothing is written
    }
};

SpreadsheetWriter::SpreadsheetWriter() : d(std::make_unique<Impl>()) { }

SpreadsheetWriter::~SpreadsheetWriter() = default;

bool SpreadsheetWriter::writeText(int row, int column, const QString &text)
{
    if (!d->sheet || !d->error.isEmpty())
        return false;
    if (text.isEmpty())
        return true;
    lxw_error result = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
    if (row >= 0 && column >= 0)
        result
            = worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), cellBytes(text).constData(), nullptr);
    if (result != LXW_NO_ERROR)
        d->error = causeOf(result);
    return result == LXW_NO_ERROR;
}

bool SpreadsheetWriter::saveAs(const QString &path)
{
    if (!d->workbook || !d->error.isEmpty()) {
        if (d->error.isEmpty())
            d->error = QStringLiteral("表格文件已保存过");
        return false;
    }
    lxw_workbook *workbook = d->workbook;
    d->workbook = nullptr;
    d->sheet = nullptr;
    if (const lxw_error result = workbook_close(workbook); result != LXW_NO_ERROR) {
        d->error = causeOf(result);
        return false;
    }
    QFile assembled(QFile::decodeName(d->workFile));
    if (!assembled.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("无法读取临时文件：") + assembled.errorString();
        return false;
    }
    const QByteArray bytes = assembled.readAll();
    if (assembled.error() != QFileDevice::NoError) {
        d->error = QStringLiteral("无法读取临时文件：") + assembled.errorString();
        return false;
    }
    assembled.close();
    assembled.remove();
    return writeWholeFile(path, bytes, &d->error);
}

QString SpreadsheetWriter::error() const
{
    return d->error;
}

} // namespace tolvane

/*
 * Checks the way of a ledger from a spreadsheet file to rows ready for entry: the reader turns the
 * first sheet into rows of text, the check turns those into typed ledger rows or refuses the whole
 * sheet, and a question sums them up for the cashier. The row and sheet tests feed texts straight
 * into the check. The file tests build small workbooks in both formats, whole or spoiled on
 * purpose, inside temporary directories and pass them to the reader. The helpers that spoil a
 * workbook return empty bytes when they cannot make it, and the test that uses them looks for
 * that.
 */
#include "closing/LedgerImport.h"
#include "FuzzRegressions.h"
#include "TestRegistry.h"
#include "XlsWorkbook.h"
#include "platform/SpreadsheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <xlsxwriter.h>
#include <zip.h>

using namespace tolvane;

namespace {

// Six columns, A to F. The check asks for all six, and the amounts are taken from C to F in this
// order.
const QStringList titles {u"序号"_qs, u"事由"_qs, u"现金收入"_qs, u"现金支出"_qs, u"银行收入"_qs, u"银行支出"_qs};

// The amounts follow from column C on, so a shorter list makes a row that ends early, as the
// "short row" case needs.
QStringList dataRow(const QString &reason, const QStringList &amounts)
{
    return QStringList {u"1"_qs, reason} + amounts;
}

// The same small ledger in both formats: titles, a row of one amount, a row with only column D.
bool writeXlsx(const QString &path)
{
    // Rows and columns count from 0 here, so row 0 holds the titles and column 3 is D.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *first = workbook_add_worksheet(book, "台账");
    // The second sheet holds a text that must not turn up in the result, which shows that reading
    // stops at the first sheet.
    lxw_worksheet *second = workbook_add_worksheet(book, "其他");
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(first, 0, lxw_col_t(c), titles[c].toUtf8().constData(), nullptr);
    worksheet_write_number(first, 1, 0, 1, nullptr);
    worksheet_write_string(first, 1, 1, "备用金", nullptr);
    worksheet_write_number(first, 1, 2, 1234.5, nullptr);
    worksheet_write_number(first, 2, 3, 0.1, nullptr);
    worksheet_write_string(second, 0, 0, "不读", nullptr);
    // libxlsxwriter writes the file only when the workbook is closed, and closing also frees it,
    // so the result of this call tells whether there is a file.
    return workbook_close(book) == LXW_NO_ERROR;
}

// Has to keep the same cells as writeXlsx, because one set of expected rows is used for both
// formats.
bool writeXls(const QString &path)
{
    test::XlsWorkbook book;
    book.addSheet(u"台账"_qs);
    for (int c = 0; c < titles.size(); ++c)
        book.setText(0, c, titles[c]);
    book.setNumber(1, 0, 1);
    book.setText(1, 1, u"备用金"_qs);
    book.setNumber(1, 2, 1234.5);
    book.setNumber(2, 3, 0.1);
    // Cells go to the sheet added last, so the order of these calls matters: all cells of the
    // first sheet come before this line.
    book.addSheet(u"其他"_qs);
    book.setText(0, 0, u"不读"_qs);
    return book.save(path);
}

// A small workbook whose directory says the name of its Workbook entry is longer than the entry itself.
QByteArray xlsWithOverlongName()
{
    test::XlsWorkbook book;
    book.addSheet(u"台账"_qs);
    book.setText(0, 0, u"序号"_qs);
    QByteArray bytes = book.bytes();
    // Names in the directory of an .xls container are UTF-16 with the low byte first, so each
    // letter is followed by a zero byte. The length of 16 is given because the text would
    // otherwise end at the first zero.
    const qsizetype entry = bytes.indexOf(QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16));
    // The two bytes at offset 0x40 of a directory entry hold the length of its name. Set to 65535,
    // they claim far more than the 64 bytes kept for the name in front of them.
    if (entry >= 0)
        bytes[entry + 0x40] = bytes[entry + 0x41] = '\xff';
    return bytes;
}

// The two formats the reader reads, by their file name suffixes.
void addFormatRows()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xlsx") << u"xlsx"_qs;
    QTest::newRow("xls") << u"xls"_qs;
}

// A refused file gives a message with its bare file name and no rows at all, so nothing half read
// can go on to the check.
void refusesAsDamaged(const QString &path)
{
    const SheetCells sheet = readFirstSheet(path);
    QCOMPARE(sheet.error, u"“"_qs + QFileInfo(path).fileName() + u"”不是可以读取的电子表格文件。"_qs);
    QVERIFY(sheet.rows.isEmpty());
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, the same sign of failure that the two
    // helpers below use.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The small ledger in one format, as bytes, spoiled by `spoil`.
QByteArray spoiledWorkbook(bool xlsx, const std::function<void(QByteArray &)> &spoil)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(xlsx ? u"台账.xlsx"_qs : u"台账.xls"_qs);
    if (!(xlsx ? writeXlsx(path) : writeXls(path)))
        return {};
    // The bytes are read now because the directory and the workbook in it are deleted on return.
    QByteArray bytes = bytesOf(path);
    spoil(bytes);
    return bytes;
}

// The small .xlsx ledger with one of its parts replaced (empty bytes: removed).
QByteArray xlsxWithPart(const char *name, const QByteArray &part)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"台账.xlsx"_qs);
    if (!writeXlsx(path))
        return {};
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), 0, nullptr);
    if (!zip)
        return {};
    const zip_int64_t index = zip_name_locate(zip, name, 0);
    // With 0 as the last argument libzip does not take over the buffer but reads from it when the
    // archive is closed, so part has to stay alive until zip_close.
    zip_source_t *source
        = part.isEmpty() ? nullptr : zip_source_buffer(zip, part.constData(), zip_uint64_t(part.size()), 0);
    // A part that is not in the archive has index -1 and counts as a failure, so that an unspoiled
    // workbook is not passed off as a spoiled one.
    const bool replaced = index >= 0
        && (source ? zip_file_replace(zip, zip_uint64_t(index), source, 0) == 0
                   : zip_delete(zip, zip_uint64_t(index)) == 0);
    if (!replaced) {
        // A successful replacement hands the source over to the archive; after a failed one it
        // still belongs to this function and is freed here. A null source, from the removing case,
        // is allowed.
        zip_source_free(source);
        zip_discard(zip);
        return {};
    }
    // The changes reach the file only when the archive is closed, so the bytes are read after
    // that.
    return zip_close(zip) == 0 ? bytesOf(path) : QByteArray();
}

} // namespace

class LedgerImportTest : public QObject
{
    Q_OBJECT
private slots:
    void rowKinds_data()
    {
        QTest::addColumn<QStringList>("amounts"); // columns C to F
        QTest::addColumn<int>("kind"); // -1: fits no kind
        QTest::addColumn<QString>("amount");
        QTest::newRow("cash income") << QStringList {u"100"_qs, u""_qs, u""_qs, u""_qs} << 0 << "100.00";
        QTest::newRow("cash expense") << QStringList {u""_qs, u"50"_qs, u""_qs, u""_qs} << 1 << "50.00";
        // A zero counts as no amount, just like an empty cell, so only the bank income remains.
        QTest::newRow("bank income") << QStringList {u"0"_qs, u"0"_qs, u"20.5"_qs, u"0"_qs} << 2 << "20.50";
        QTest::newRow("bank expense") << QStringList {u""_qs, u""_qs, u""_qs, u"30"_qs} << 3 << "30.00";
        QTest::newRow("cash from the bank") << QStringList {u"100"_qs, u""_qs, u""_qs, u"100"_qs} << 4 << "100.00";
        // Both sides of a transfer have to be equal to the cent: 100 against 99.99 fits no kind.
        QTest::newRow("cash from the bank, amounts differ")
            << QStringList {u"100"_qs, u""_qs, u""_qs, u"99.99"_qs} << -1 << "";
        QTest::newRow("cash into the bank") << QStringList {u""_qs, u"50"_qs, u"50"_qs, u""_qs} << 5 << "50.00";
        QTest::newRow("negative") << QStringList {u"-5"_qs, u""_qs, u""_qs, u""_qs} << -1 << "";
        QTest::newRow("all zero") << QStringList {u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs} << -1 << "";
        QTest::newRow("all empty") << QStringList {u""_qs, u""_qs, u""_qs, u""_qs} << -1 << "";
        // Cash in and cash out in one row form no transfer, even though each would be valid alone.
        QTest::newRow("two unrelated") << QStringList {u"100"_qs, u"5"_qs, u""_qs, u""_qs} << -1 << "";
        QTest::newRow("thousands separators") << QStringList {u"1,234.50"_qs, u""_qs, u""_qs, u""_qs} << 0 << "1234.50";
        QTest::newRow("text cell") << QStringList {u"一百"_qs, u""_qs, u""_qs, u""_qs} << -1 << "";
        QTest::newRow("text after a number") << QStringList {u"12abc"_qs, u""_qs, u""_qs, u""_qs} << -1 << "";
        QTest::newRow("short row") << QStringList {u"100"_qs} << 0 << "100.00";
    }
    void rowKinds()
    {
        QFETCH(QStringList, amounts);
        QFETCH(int, kind);
        QFETCH(QString, amount);
        const std::optional<LedgerRow> row = ledgerRowOf(dataRow(u"备用金"_qs, amounts));
        QCOMPARE(row.has_value(), kind >= 0);
        // A row that fits no kind has no amount or reason to compare.
        if (!row)
            return;
        QCOMPARE(int(row->kind), kind);
        QCOMPARE(row->amount.toAmountText(), amount);
        QCOMPARE(row->reason, u"备用金"_qs);
    }

    void sheetIsRefusedWhole_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("badRow");
        const QStringList good = dataRow(u"a"_qs, {u"1"_qs, u""_qs, u""_qs, u""_qs});
        const QStringList bad = dataRow(u"b"_qs, {u"100"_qs, u""_qs, u""_qs, u"99.99"_qs});
        // Rows are numbered without the titles: the bad row is the second of the sheet but number
        // 1 in the message.
        QTest::newRow("first data row") << QList<QStringList> {titles, bad, good}
                                        << u"第 1 行台账不符合规范要求，修正后再操作，导入失败。"_qs << 1;
        QTest::newRow("third data row") << QList<QStringList> {titles, good, good, bad}
                                        << u"第 3 行台账不符合规范要求，修正后再操作，导入失败。"_qs << 3;
        // Too few columns is a fault of the whole sheet, so no single row is named and badRow
        // stays 0.
        QTest::newRow("five columns") << QList<QStringList> {titles.mid(0, 5),
            good.mid(0, 5)} << u"台账不足六列（序号、事由、现金收入、现金支出、银行收入、银行支出），导入失败。"_qs
                                      << 0;
    }
    void sheetIsRefusedWhole()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, problem);
        QFETCH(int, badRow);
        const LedgerCheck check = checkLedgerSheet(rows);
        QCOMPARE(check.problem, problem);
        QCOMPARE(check.badRow, badRow);
        // One bad row empties the result, including the good rows before it, so a sheet cannot be
        // imported in part.
        QVERIFY(check.rows.isEmpty());
    }

    void questionShowsCountsAndSums()
    {
        const LedgerCheck check = checkLedgerSheet({titles, dataRow(u"a"_qs, {u"1.5"_qs, u""_qs, u""_qs, u""_qs}),
            dataRow(u"b"_qs, {u"2"_qs, u""_qs, u""_qs, u""_qs}),
            dataRow(u"c"_qs, {u""_qs, u"50"_qs, u"50"_qs, u""_qs})});
        QCOMPARE(check.problem, QString());
        QCOMPARE(check.rows.size(), 3);
        QCOMPARE(check.rows.last().listRow, 3);
        // Only kinds that occur get a line. The two cash incomes add up as 1.5 + 2 = 3.50, and the
        // transfer counts once with 50.00, though the amount stands in two columns.
        QCOMPARE(ledgerImportQuestion(u"台账.xlsx"_qs, check),
            u"台账.xlsx台账将导入系统，确定吗？\r\n现金收入 2 笔，合计 3.50\r\n现金存银行 1 笔，合计 50.00"_qs);
        // Only the title row: nothing to enter, and nothing refused.
        const LedgerCheck titlesOnly = checkLedgerSheet({titles});
        QCOMPARE(titlesOnly.problem, QString());
        QVERIFY(titlesOnly.rows.isEmpty());
    }

    // A workbook as a spreadsheet program saves it, in either format: shared strings, number cells, a gap
    // in the row, a second sheet that is not read.
    void readsTheFirstSheet_data() { addFormatRows(); }
    void readsTheFirstSheet()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"台账."_qs + suffix);
        QVERIFY(suffix == u"xls"_qs ? writeXls(path) : writeXlsx(path));

        const SheetCells sheet = readFirstSheet(path);
        QCOMPARE(sheet.error, QString());
        QCOMPARE(sheet.rows.size(), 3);
        QCOMPARE(sheet.rows[0], titles);
        // Cells that were not written are filled with empty texts up to the width of the title
        // row, and a number cell comes as plain text without added zeros.
        QCOMPARE(sheet.rows[1], QStringList({u"1"_qs, u"备用金"_qs, u"1234.5"_qs, u""_qs, u""_qs, u""_qs}));
        QCOMPARE(sheet.rows[2], QStringList({u""_qs, u""_qs, u""_qs, u"0.1"_qs, u""_qs, u""_qs}));
        const LedgerCheck check = checkLedgerSheet(sheet.rows);
        // The row with only an amount in column D is accepted too: a missing number and an empty
        // reason do not make a row bad.
        QCOMPARE(check.rows.size(), 2);
        QCOMPARE(check.rows[0].amount.toAmountText(), u"1234.50"_qs);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a workbook") << QByteArray("序号,事由\n");
        QTest::newRow("a damaged zip") << QByteArray("PK\x03\x04 damaged");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a directory name longer than its entry") << xlsWithOverlongName();
        // Past the header and into the first stream: a cut further on may lose only what the first sheet
        // does not need.
        const auto cut = [](QByteArray &bytes) { bytes.truncate(700); };
        // The first 512 bytes, the header of the .xls container, stay as they are, so the file
        // still starts like a workbook and the damage is met only further in.
        const auto noise
            = [](QByteArray &bytes) { bytes.replace(512, bytes.size() - 512, QByteArray(bytes.size() - 512, '\x5a')); };
        QTest::newRow("an .xls cut short") << spoiledWorkbook(false, cut);
        QTest::newRow("an .xls whose stream is noise") << spoiledWorkbook(false, noise);
        QTest::newRow("an .xlsx cut short") << spoiledWorkbook(true, cut);
        QTest::newRow("an .xlsx whose sheet is no XML")
            << xlsxWithPart("xl/worksheets/sheet1.xml", "<sheetData><row><c");
        QTest::newRow("an .xlsx whose sheet is missing") << xlsxWithPart("xl/worksheets/sheet1.xml", {});
        QTest::newRow("an .xlsx without its workbook part") << xlsxWithPart("xl/workbook.xml", {});
        // The byte 1 is not allowed in XML. The sheet itself is intact here, but its texts cannot
        // be looked up.
        QTest::newRow("an .xlsx whose strings are noise")
            << xlsxWithPart("xl/sharedStrings.xml", QByteArray(300, '\x01'));
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // An empty file is refused as well, so a helper that failed would let its row pass without
        // testing anything. Only the row named "empty" may have no bytes.
        QVERIFY(bytes.isEmpty() == (QByteArray(QTest::currentDataTag()) == "empty")); // the spoiled file was made
        QTemporaryDir dir;
        QFile file(dir.filePath(u"坏.xls"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before reading, so that the bytes have left the buffer and are in the file.
        file.close();
        refusesAsDamaged(file.fileName());
    }

    // A few cells far apart would make a sheet of billions of cells: such a sheet is refused instead of filling
    // the memory.
    void aSheetOfTooManyCellsIsRefused_data() { addFormatRows(); }
    void aSheetOfTooManyCellsIsRefused()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"大."_qs + suffix);
        if (suffix == u"xls"_qs) {
            test::XlsWorkbook book;
            book.addSheet(u"台账"_qs);
            book.setText(0, 0, u"序号"_qs);
            // The last cell an .xls sheet can have. With the one at the start it spans 65536 * 256
            // cells, over 16 million, from only two texts.
            book.setText(65535, 255, u"远"_qs);
            QVERIFY(book.save(path));
        } else {
            lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
            lxw_worksheet *sheet = workbook_add_worksheet(book, "台账");
            worksheet_write_string(sheet, 0, 0, "序号", nullptr);
            // The last cell an .xlsx sheet can have: 1048576 * 16384 is more than 17 billion
            // cells, while the file itself stays tiny.
            worksheet_write_string(sheet, 1048575, 16383, "远", nullptr);
            QCOMPARE(workbook_close(book), LXW_NO_ERROR);
        }
        refusesAsDamaged(path);
    }

    // Workbooks that once broke a reader under the fuzzer are refused like any damaged one.
    void workbooksThatBrokeTheReaderAreRefused_data() { test::addFuzzRegressionRows({u"xls"_qs, u"xlsx"_qs}); }
    void workbooksThatBrokeTheReaderAreRefused()
    {
        QFETCH(QString, input);
        // Each input is the path of a stored file, handed to the reader directly, without a copy
        // in a temporary directory.
        refusesAsDamaged(input);
    }
};

TOLVANE_TEST(LedgerImportTest)
#include "LedgerImportTest.moc"

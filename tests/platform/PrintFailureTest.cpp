/*
 * Checks the message that printTargetFailure makes from a cause, a printer name and a file path,
 * comparing it whole with the expected text for each row of the data function.
 */
#include "TestRegistry.h"
#include "platform/Printing.h"

#include <QTest>

using namespace tolvane;

class PrintFailureTest : public QObject
{
    Q_OBJECT
private slots:
    // A failed print names where it went: the printer, or the file of a print to a file.
    void failureNamesThePrinterOrFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("printer reports an error")
            << QString() << u"财务室"_qs << QString() << u"打印失败：打印机“财务室”报告了错误。"_qs;
        // Both a printer and a file are given here and only the file is named, so a file path
        // takes precedence over the printer.
        QTest::newRow("print to a file") << QString() << u"财务室"_qs << u"/home/cashier/出纳.pdf"_qs
                                         << u"打印失败：文件“/home/cashier/出纳.pdf”未能写入。"_qs;
        QTest::newRow("printer without a name")
            << QString() << QString() << QString() << u"打印失败：打印机报告了错误。"_qs;
        // A given cause replaces the general sentence, and the printer follows it in brackets.
        QTest::newRow("the cause first") << u"无法开始打印：打印机或文件不可用。"_qs << u"财务室"_qs << QString()
                                         << u"无法开始打印：打印机或文件不可用。（打印机“财务室”）"_qs;
    }

    void failureNamesThePrinterOrFile()
    {
        QFETCH(QString, cause);
        QFETCH(QString, printer);
        QFETCH(QString, file);
        QFETCH(QString, shown);
        QCOMPARE(printTargetFailure(cause, printer, file), shown);
    }
};

TOLVANE_TEST(PrintFailureTest)
#include "PrintFailureTest.moc"

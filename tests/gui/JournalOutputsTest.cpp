#include "JournalWindowFixture.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "XlsxSheet.h"
#include "platform/PdfPrinter.h"
#include "platform/QtFileChooser.h"
#include "platform/QtProgress.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTreeView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The journal window on a period of count cash entries, 20 a page.
class OutputFixture : public JournalWindowFixture
{
public:
    explicit OutputFixture(int count)
    {
        if (!period.appendCashEntries(count, Money::fromCents(10000), Money::fromCents(5000)))
            qFatal("append failed");
        open();
    }

    void clickToolbar(int index)
    {
        control<QAction>(qPrintable(QStringLiteral("工具条按钮") + QString::number(index)))->trigger();
    }
    QAbstractItemModel *list() const { return control<QTreeView>("超级列表框1")->model(); }
    QString currentPage() const { return control<QLabel>("当前页透明标签")->text(); }
};

} // namespace

class JournalOutputsTest : public QObject
{
    Q_OBJECT
private slots:
    // "导出Excel" writes every record and the one subtotal row; the window keeps its page and rows per page.
    void exportButtonExportsTheWholePeriod()
    {
        OutputFixture f(25);
        QCOMPARE(f.currentPage(), QStringLiteral("当前第：2 页"));
        const QString file = f.run.file(QStringLiteral("出纳.xlsx"));
        f.run.fileChooser.paths.enqueue(file);
        f.clickToolbar(7);

        QCOMPARE(f.run.prompter.texts(), QStringList {u"数据导出成功！"_qs});
        QCOMPARE(f.run.prompter.shown.last().window, f.window.data());
        QCOMPARE(qtFilterFromClassic(f.run.fileChooser.filters.value(0)), QStringLiteral("EXCEL文件 (*.xlsx)"));
        QCOMPARE(f.run.fileChooser.extensions.value(0), QStringLiteral("xlsx"));
        const XlsxSheet sheet = readXlsxSheet(file);
        QCOMPARE(sheet.error, QString());
        QCOMPARE(sheet.rows.size(), 1 + 25 + 1);
        QCOMPARE(sheet.cell(0, 1), QStringLiteral("        事          由"));
        QCOMPARE(sheet.cell(25, 1), QStringLiteral("收入25"));
        QCOMPARE(sheet.cell(26, 1), QStringLiteral("小  计"));
        QCOMPARE(f.currentPage(), QStringLiteral("当前第：2 页"));
        QCOMPARE(f.text("编辑框1"), QStringLiteral("20"));
        QCOMPARE(f.list()->rowCount(), 5 + 1);
    }

    // "打印" prints the 45 entries at 20 a page as three pages of one job, each with its subtitle, its rows and
    // its subtotal row; the window still shows the page it showed.
    void printButtonPrintsEveryPage()
    {
        OutputFixture f(45);
        PdfPrinter printer(f.run.file(QStringLiteral("journal.pdf")));
        f.run.state->setPrinting(printer);
        QVERIFY(f.period.settings().setText(PeriodSettings::unitName, QStringLiteral("青山村委会")));
        f.clickToolbar(5);

        QCOMPARE(f.run.prompter.texts(), QStringList());
        QCOMPARE(printer.files.size(), 1);
        QCOMPARE(printer.windows.value(0), f.window.data());
        QCOMPARE(pdfPageCount(printer.files.first()), 3);
        for (int page = 1; page <= 3; ++page) {
            const QString text = pdfText(printer.files.first(), page).simplified(); // blanks as one
            QVERIFY2(text.contains(QStringLiteral("青山村委会出纳明细账")), qPrintable(text));
            QVERIFY2(
                text.contains(QStringLiteral("2021年3月1日至2021年3月2日 第( %1 )页").arg(page)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("事由")), qPrintable(text));
            const int first = (page - 1) * 20 + 1;
            const int last = page < 3 ? page * 20 : 45;
            for (int entry = first; entry <= last; ++entry)
                QVERIFY2(text.contains(QStringLiteral("收入") + QString::number(entry)), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("收入") + QString::number(last + 1) + u' '), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("小 计")), qPrintable(text));
        }
        QCOMPARE(f.currentPage(), QStringLiteral("当前第：3 页"));
        QCOMPARE(f.list()->rowCount(), 5 + 1);
    }

    // A sequence of grids is printed as it is made: each grid asked for once, in order, each from a new page;
    // a grid that could not be made right stops the print with what went wrong.
    void gridSequencePrintsEachGridAsItIsMade_data()
    {
        QTest::addColumn<int>("failingGrid"); // -1: none
        QTest::newRow("all made") << -1;
        QTest::newRow("the second fails") << 1;
    }

    void gridSequencePrintsEachGridAsItIsMade()
    {
        QFETCH(int, failingGrid);
        QTemporaryDir dir;
        PdfPrinter printer(dir.filePath(QStringLiteral("sequence.pdf")));
        QList<std::size_t> asked;
        QString failure;
        const GridSequence grids {3,
            [&](std::size_t i) {
                asked << i;
                if (int(i) == failingGrid)
                    failure = QStringLiteral("读不出第%1张").arg(i + 1);
                GridReport grid;
                grid.resetGrid(1, 1);
                grid.writeCell(1, 1, QStringLiteral("第%1张").arg(i + 1));
                return grid;
            },
            [&failure] { return failure; }};
        const PrintResult result = printer.printGridSequence(nullptr, grids, QStringLiteral("序列"));
        if (failingGrid >= 0) {
            QCOMPARE(result.error, QStringLiteral("读不出第2张"));
            QCOMPARE(asked, (QList<std::size_t> {0, 1}));
            return;
        }
        QVERIFY(result.isPrinted());
        QCOMPARE(asked, (QList<std::size_t> {0, 1, 2}));
        QCOMPARE(pdfPageCount(printer.files.value(0)), 3);
        QVERIFY(pdfText(printer.files.value(0), 3).contains(QStringLiteral("第3张")));
    }

    // A long operation shows its dialog over the whole program, and the dialog's cancel stops it.
    void progressDialogCancels()
    {
        QWidget window;
        window.show();
        QtProgress progress(&window);
        progress.start(QStringLiteral("正在导出数据……"), 1000);
        QVERIFY(progress.advance(1));
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("进度"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT((progress.advance(2), dialog->isVisible()), 5000);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        dialog->cancel();
        QVERIFY(!progress.advance(3));
        progress.finish();
        QVERIFY(!window.findChild<QProgressDialog *>());
    }
};

TOLVANE_TEST(JournalOutputsTest)
#include "JournalOutputsTest.moc"

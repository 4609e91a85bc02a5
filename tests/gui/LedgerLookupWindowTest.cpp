#include "ledger/LedgerLookupWindow.h"
#include "JournalPeriod.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "XlsxSheet.h"
#include "platform/PdfPrinter.h"
#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace tolvane;
using namespace tolvane::test;

namespace {

struct LookupFixture
{
    // The order matters: the period is built from run and the window works on run's state, so the
    // window is declared last and destroyed first.
    TempRunDirectory run;
    JournalPeriod period {run};
    std::unique_ptr<LedgerLookupWindow> window;

    LookupFixture()
    {
        const QStringList reasons {QStringLiteral("Paper"), QStringLiteral("paper clips"), QStringLiteral("rent")};
        for (int i = 0; i < reasons.size(); ++i) {
            TestEntry e;
            e.reason = reasons[i];
            // The amounts are 10.50, 21.00 and 31.50, or 63.00 in all; the totals expected below
            // are sums of these.
            e.cashOut = Money::fromCents(1050 * (i + 1)).toAmountText();
            period.append(e);
        }
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("某单位"));
        window = std::make_unique<LedgerLookupWindow>(*run.state);
        window->show();
    }
    template<typename T> T *control(const char *name) const
    {
        return findControl<T>(window.get(), QString::fromUtf8(name));
    }
    void choose(const QString &field) const
    {
        auto *combo = control<QComboBox>("查找组合框");
        combo->setCurrentText(field);
        // Qt emits activated() only when the user picks an item, not for setCurrentText(), so the
        // signal is sent by hand.
        emit combo->activated(combo->currentIndex());
    }
    void click(const char *name) const { control<QPushButton>(name)->click(); }
    // Rows count from 0 and include the total row; column 0 holds the entry's number, 2 the reason
    // and 4 the cash paid out.
    QString cell(int row, int column) const { return window->resultList().cellText(row, column); }
};

} // namespace

class LedgerLookupWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void findSwapsTheButtonsAndListsTheMatches()
    {
        LookupFixture f;
        QVERIFY(f.period.isOpen());
        QVERIFY(f.control<QPushButton>("查询按钮")->isEnabled());
        QVERIFY(!f.control<QPushButton>("表中查找钮")->isEnabled());
        f.choose(QStringLiteral("事由"));
        // PAPER finds both "Paper" and "paper clips": case is ignored and part of a reason is
        // enough.
        f.control<QLineEdit>("查找编辑框1")->setText(QStringLiteral("PAPER"));
        f.click("查询按钮");
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("一共找到 2 个记录。")});
        QVERIFY(!f.control<QPushButton>("查询按钮")->isEnabled());
        QVERIFY(f.control<QPushButton>("表中查找钮")->isEnabled());
        // Two matches and the total row, where 10.50 + 21.00 gives 31.50.
        QCOMPARE(f.control<QTableView>("超级列表框1")->model()->rowCount(), 3);
        QCOMPARE(f.cell(2, 2), QStringLiteral("合计金额"));
        QCOMPARE(f.cell(2, 4), QStringLiteral("31.50"));

        f.click("重置按钮");
        QCOMPARE(f.control<QComboBox>("查找组合框")->currentText(), QString());
        QCOMPARE(f.window->resultList().rowCount(), 1);
        QVERIFY(f.control<QPushButton>("查询按钮")->isEnabled());
    }

    void refusalsWithoutAField()
    {
        LookupFixture f;
        f.control<QLineEdit>("查找编辑框1")->setText(QStringLiteral("1"));
        // Still disabled before the first query, and click() on a disabled button does nothing, so
        // three clicks give two messages.
        f.click("表中查找钮");
        f.click("查询按钮");
        f.click("切换年度按钮");
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("未选择查找条件。"), QStringLiteral("请先确定查找条件。")}));
        QVERIFY(!f.control<QLineEdit>("查找编辑框1")->isEnabled());
        QCOMPARE(f.control<QLineEdit>("查找编辑框1")->text(), QString());
    }

    void reversedBoundsShowSwapped()
    {
        LookupFixture f;
        f.choose(QStringLiteral("现金支出"));
        // Key events make the line edit emit textEdited(), as real typing does; setText() would
        // emit textChanged() only.
        QTest::keyClicks(f.control<QLineEdit>("查找编辑框1"), QStringLiteral("30"));
        QTest::keyClicks(f.control<QLineEdit>("查找编辑框2"), QStringLiteral("0"));
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("现金支出没有数值为0的记录")});
        f.click("查询按钮");
        QCOMPARE(f.control<QLineEdit>("查找编辑框1")->text(), QStringLiteral("0"));
        QCOMPARE(f.control<QLineEdit>("查找编辑框2")->text(), QStringLiteral("30"));
        // Between 0 and 30 lie 10.50 and 21.00 but not 31.50; entries() does not count the total
        // row.
        QCOMPARE(f.window->resultList().entries().size(), qsizetype(2));
    }

    void hideAndShowTickedRows()
    {
        LookupFixture f;
        f.choose(QStringLiteral("全部"));
        f.click("查询按钮");
        QAbstractItemModel *list = f.control<QTableView>("超级列表框1")->model();
        QVERIFY(list->setData(list->index(1, 0), Qt::Checked, Qt::CheckStateRole));
        f.control<QRadioButton>("单选框2")->click();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(f.cell(1, 2), QStringLiteral("rent"));
        // "rent" moves up a row but keeps its number 3, and without "paper clips" the total is
        // 10.50 + 31.50 = 42.00.
        QCOMPARE(f.cell(1, 0), QStringLiteral("3"));
        QCOMPARE(f.cell(2, 4), QStringLiteral("42.00"));
        f.control<QRadioButton>("单选框1")->click();
        QCOMPARE(list->rowCount(), 4);
        // The tick survives the hiding, so the same row can be hidden again.
        QCOMPARE(list->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(f.cell(3, 4), QStringLiteral("63.00"));
    }

    void printsAndExportsTheList()
    {
        LookupFixture f;
        const QByteArray before = f.period.tableBytes();
        f.choose(QStringLiteral("全部"));
        f.click("查询按钮");
        PdfPrinter printer(f.run.file(QStringLiteral("list.pdf")));
        f.run.state->setPrinting(printer);
        f.click("打印按钮");
        QCOMPARE(printer.files.size(), 1);
        const QString text = pdfText(printer.files[0]);
        QVERIFY2(text.contains(QStringLiteral("某单位出纳明细账")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("paper clips")));
        QVERIFY(text.contains(QStringLiteral("合计金额")));

        const QString sheet = f.run.file(QStringLiteral("list.xlsx"));
        // The save button takes its path from the chooser, so one must be waiting before the
        // click.
        f.run.fileChooser.paths.enqueue(sheet);
        f.click("保存按钮");
        const XlsxSheet read = readXlsxSheet(sheet);
        QCOMPARE(read.error, QString());
        // Sheet row 0 holds the headings, which puts list row n in sheet row n + 1: the total
        // moves from row 3 to row 4.
        QCOMPARE(read.cell(0, 2), QStringLiteral("         事           由"));
        QCOMPARE(read.cell(2, 2), QStringLiteral("paper clips"));
        QCOMPARE(read.cell(4, 2), QStringLiteral("合计金额"));
        QCOMPARE(read.cell(4, 4), QStringLiteral("63.00"));
        QCOMPARE(f.period.tableBytes(), before);
    }

    void journalOpensTheLookup()
    {
        JournalWindowFixture f;
        f.open();
        ModalWatcher watcher;
        // With no action queued the watcher rejects the window, which lets trigger() return.
        f.menuAction(QStringLiteral("台账查阅"))->trigger();
        QCOMPARE(watcher.seen, QStringList {QStringLiteral("LedgerLookupWindow")});
        f.window->findChild<QToolBar *>(QStringLiteral("工具条"))->actions().at(1)->trigger();
        QCOMPARE(watcher.seen.size(), 2);
    }

    // The archive of a closed period is searched from the cross-year window; it stays as it was.
    void crossYearSearchesTickedArchives()
    {
        LookupFixture f;
        const RunPaths paths(f.run.path());
        QDir().mkpath(paths.archiveFolder(f.run.state->currentBookName));
        const QString name = closedPeriodName(QDate(2020, 1, 1), QDate(2020, 12, 31));
        const QString archive = paths.archiveFile(f.run.state->currentBookName, name);
        // The archive is a copy of the open period's table, so it holds the same three entries and
        // its bytes can be compared with the table's.
        QVERIFY(QFile::copy(f.period.tableFile(), archive));
        const QByteArray before = f.period.tableBytes();
        f.choose(QStringLiteral("事由"));
        f.control<QLineEdit>("查找编辑框1")->setText(QStringLiteral("rent"));
        ModalWatcher watcher;
        // Queued first because the click blocks until the cross-year window closes. The search
        // runs inside that window, and reject() then ends its modal loop.
        watcher.then([](QDialog *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("选择列表框1"));
            if (list && list->count() == 1)
                list->item(0)->setCheckState(Qt::Checked);
            d->findChild<QPushButton *>(QStringLiteral("开始查找按钮"))->click();
            d->reject();
        });
        f.click("切换年度按钮");
        QCOMPARE(watcher.seen, QStringList {QStringLiteral("CrossYearLookupWindow")});
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {name + QStringLiteral("期间找到 1 个记录。"), QStringLiteral("一共找到 1 个记录。")}));
        QCOMPARE(f.cell(0, 2), QStringLiteral("rent"));
        QCOMPARE(f.cell(1, 2), QStringLiteral("合计金额"));
        // Printing and exporting the archive's entries read the list only.
        PdfPrinter printer(f.run.file(QStringLiteral("list.pdf")));
        f.run.state->setPrinting(printer);
        f.click("打印按钮");
        QCOMPARE(printer.files.size(), 1);
        const QString sheet = f.run.file(QStringLiteral("list.xlsx"));
        f.run.fileChooser.paths.enqueue(sheet);
        f.click("保存按钮");
        // The one match is in sheet row 1, below the headings.
        QCOMPARE(readXlsxSheet(sheet).cell(1, 2), QStringLiteral("rent"));
        QFile copy(archive);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), before);
    }
};

TOLVANE_TEST(LedgerLookupWindowTest)

#include "LedgerLookupWindowTest.moc"

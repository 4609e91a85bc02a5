/*
 * Follows the end of a period through its two windows: the cashier report, which computes the
 * balances and either prints them or goes on to the closing, and the closing window, which
 * archives the period and starts the next one. ReportFixture supplies an open period with a few
 * entries and a printer that writes PDF files. The tests compare box texts, messages, settings and
 * files on disk, including the cases where a closing is refused or fails and the period must stay
 * open. The last class goes the whole way from the journal's menu, with both windows open at once.
 */
#include "ControlLookup.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "closing/ApproveClosingWindow.h"
#include "closing/PeriodEndClosingWindow.h"
#include "platform/PdfPrinter.h"
#include "store/JournalRecord.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The closing uses the range as the name of the archive and of the settings folder, and the report
// prints the same text.
const QString closedName = QStringLiteral("2021年3月1日-2021年3月31日");

// Sends the focus event straight to the box, so the test does not depend on the window being
// active on the desktop. sendEvent() delivers it before returning, which is why the event may live
// on the stack and the recomputed figures can be read at once.
void leave(QLineEdit *box)
{
    QFocusEvent event(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &event);
}

// Takes the window as an argument, so that it also serves the dialogs handed to a ModalWatcher
// callback.
template<typename T> T *child(QWidget *window, const char *name)
{
    return findControl<T>(window, QString::fromUtf8(name));
}

// The printed text without its blanks: the layout spaces the cells apart.
QString printedText(const QString &file)
{
    return pdfText(file).remove(QRegularExpression(QStringLiteral("\\s")));
}

// An open period with a cash income and a deleted entry, the cashier report over it, and a printer that
// writes PDF files.
class ReportFixture
{
public:
    // Three entries go in: a cash income, a deleted one and a bank expense. They supply the counts
    // of the report, while its amounts come from the figures that open() passes. The two need not
    // agree, and the tests can tell which source a value came from.
    ReportFixture() : period(run), printer(run.file(u"report.pdf"_qs))
    {
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
        period.settings().setText(PeriodSettings::periodNumber, QStringLiteral("3"));
        QDir().mkpath(RunPaths(run.path()).archiveFolder(u"测试账套"_qs));
        TestEntry income;
        income.cashIn = QStringLiteral("20.00");
        period.append(income);
        TestEntry deleted;
        deleted.status = QStringLiteral("删除");
        period.append(deleted);
        TestEntry bank;
        bank.bankOut = QStringLiteral("10.00");
        period.append(bank);
        run.state->setPrinting(printer);
    }
    // The body runs before the members are destroyed, so the window goes while the state and the
    // printer it uses still exist. The QPointer is null if open() was never called or the window
    // is already gone, and deleting null does nothing.
    ~ReportFixture() { delete window.data(); }

    ApproveClosingWindow *open()
    {
        // The income and expense of cash and bank: cash 20.00 in and 5.00 out, bank 30.00 in and
        // 10.00 out. The callback notes each entry kind that the report asks the journal to show.
        CashierReportJournal journal {
            u"20.00"_qs, u"30.00"_qs, u"5.00"_qs, u"10.00"_qs, [this](int kind) { shownKinds << kind; }};
        window = new ApproveClosingWindow(*run.state, journal);
        window->show();
        return window;
    }
    template<typename T> T *control(const char *name) const { return child<T>(window, name); }
    QString text(const char *name) const { return control<QLineEdit>(name)->text(); }
    // A key that was never written gives (none), which keeps it apart from one stored as an empty
    // text.
    QString setting(const QString &key) const { return period.settings().text(key).value_or(QStringLiteral("(none)")); }
    // Switches what OK does: from printing the report, the choice at the start, to opening the
    // closing window.
    void chooseClosing() const { control<QRadioButton>("单选框2")->setChecked(true); }
    void ok() const { control<QPushButton>("按钮1")->click(); }

    TempRunDirectory run;
    JournalPeriod period;
    PdfPrinter printer;
    QPointer<ApproveClosingWindow> window;
    QList<int> shownKinds;
};

} // namespace

class ApproveClosingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsTheReport()
    {
        ReportFixture f;
        f.open();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("核准结账"));
        QVERIFY(f.control<QRadioButton>("单选框1")->isChecked());
        // Pairs of cash and bank, in the order of the report: opening, income, sum, expense,
        // closing. For cash that is 100.00 + 20.00 = 120.00 and 120.00 - 5.00 = 115.00; for the
        // bank 50.00 + 30.00 = 80.00 and 80.00 - 10.00 = 70.00.
        const QStringList boxes {u"编辑框1"_qs, u"编辑框7"_qs, u"xs编辑框"_qs, u"ys编辑框"_qs, u"xh编辑框"_qs,
            u"yh编辑框"_qs, u"xz编辑框"_qs, u"yz编辑框"_qs, u"xy编辑框"_qs, u"yy编辑框"_qs};
        QStringList shown;
        for (const QString &box : boxes)
            shown << findControl<QLineEdit>(f.window, box)->text();
        QCOMPARE(shown,
            QStringList({u"100.00"_qs, u"50.00"_qs, u"20.00"_qs, u"30.00"_qs, u"120.00"_qs, u"80.00"_qs, u"5.00"_qs,
                u"10.00"_qs, u"115.00"_qs, u"70.00"_qs}));
        QCOMPARE(f.control<QDateEdit>("日期框1")->date(), QDate(2021, 3, 1));
        QCOMPARE(f.control<QDateEdit>("日期框2")->date(), f.run.clock.today()); // no end chosen yet
        // Counted: a cash income and a bank expense; the deleted entry in no kind.
        QCOMPARE(f.run.state->kindCounts, (std::array<int, 6> {1, 0, 0, 1, 0, 0}));
        // Kinds are counted from 0, as in kindCounts: 0 is a cash income, 3 a bank expense. The
        // journal is asked once, for the kind of the last entry that counts.
        QCOMPARE(f.shownKinds, QList<int> {3});
        QCOMPARE(f.run.prompter.texts(), QStringList());
    }

    void recomputesWhenAFigureIsLeftOrOkPressed_data()
    {
        QTest::addColumn<bool>("byOk");
        QTest::newRow("a box left") << false;
        QTest::newRow("Enter in the box") << true;
    }
    void recomputesWhenAFigureIsLeftOrOkPressed()
    {
        QFETCH(bool, byOk);
        ReportFixture f;
        f.open();
        QLineEdit *expense = f.control<QLineEdit>("xz编辑框");
        expense->setText(QStringLiteral("7.5"));
        // Typing alone changes no other box; the closing balance keeps its old value until the box
        // is left or OK is pressed.
        QCOMPARE(f.text("xy编辑框"), QStringLiteral("115.00"));
        if (byOk) {
            QTest::keyClick(expense, Qt::Key_Return);
        } else {
            leave(expense);
        }
        // Leaving the box also puts the amount into two decimals. Cash becomes 120.00 - 7.50 =
        // 112.50, and the bank side must not move.
        QCOMPARE(f.text("xz编辑框"), QStringLiteral("7.50"));
        QCOMPARE(f.text("xy编辑框"), QStringLiteral("112.50"));
        QCOMPARE(f.text("yy编辑框"), QStringLiteral("70.00"));
    }

    void warnsOfAReversedRange_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("messages");
        // The period starts on 2021-03-01. An end on the day before is reversed, while an end on
        // the same day is a valid period of one day and draws no warning.
        QTest::newRow("end before start") << QDate(2021, 2, 28) << QStringList {u"期末截止日期选择有误"_qs};
        QTest::newRow("one day") << QDate(2021, 3, 1) << QStringList();
    }
    void warnsOfAReversedRange()
    {
        QFETCH(QDate, end);
        QFETCH(QStringList, messages);
        ReportFixture f;
        f.open();
        f.control<QDateEdit>("日期框2")->setDate(end);
        f.window->onEndDateChanged();
        QCOMPARE(f.run.prompter.texts(), messages);
        // In the one-day case nothing was shown, and the loop has nothing to check.
        for (const ScriptedPrompter::Shown &shown : f.run.prompter.shown)
            QCOMPARE(std::pair(shown.flags, shown.caption), std::pair(16, QStringLiteral("提示")));
        // The warning does not correct the date; the user's choice stays in the box.
        QCOMPARE(f.control<QDateEdit>("日期框2")->date(), end);
    }

    // Each OK stores the end; only a print stores the reported range.
    void storesTheEndOnOkAndTheRangeOnPrint()
    {
        ReportFixture f;
        f.open();
        f.control<QDateEdit>("日期框2")->setDate(QDate(2021, 3, 31));
        f.chooseClosing();
        ModalWatcher watcher; // the closing window is left with its frame
        f.ok();
        QCOMPARE(watcher.seen, QStringList {u"PeriodEndClosingWindow"_qs});
        QCOMPARE(f.run.prompter.texts(), QStringList {u"本期结余，将为下期的初始数据。"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, 64);
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(f.setting(PeriodSettings::closingEnd), QStringLiteral("2021年3月31日"));
        // The first OK led to the closing window, which was left without closing, so no range may
        // be recorded yet.
        QCOMPARE(f.setting(PeriodSettings::closedRange), QStringLiteral("(none)"));
        QVERIFY(f.window->isVisible());

        // The second round prints with an end one day earlier. The stored end must be overwritten,
        // and now the range appears too. No report templates were added in this test, so the range
        // is stored even though there is no template to print from.
        f.control<QRadioButton>("单选框1")->setChecked(true);
        f.control<QDateEdit>("日期框2")->setDate(QDate(2021, 3, 30));
        f.ok();
        QCOMPARE(f.setting(PeriodSettings::closingEnd), QStringLiteral("2021年3月30日"));
        QCOMPARE(f.setting(PeriodSettings::closedRange), QStringLiteral("2021年3月1日-2021年3月30日"));
        QVERIFY(f.window->isVisible());
    }

    // A template that is missing, or that the cashier's editing left as garbage, is named; nothing is printed
    // and the template stays as it is.
    void reportsATemplateItCannotUse_data()
    {
        // Null and empty are different here: a null array means that no file is written at all,
        // which the test asks with isNull().
        QTest::addColumn<QByteArray>("bytes"); // null: no template
        QTest::addColumn<QString>("named");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("cnbgd.grd不存在");
        // The length is given because the bytes start with a zero; without it the constructor
        // would stop there and yield an empty array.
        QTest::newRow("garbage") << QByteArray("\x00\xff{\"format\": garbage", 20)
                                 << QStringLiteral("cnbgd.grd无法读取：");
    }
    void reportsATemplateItCannotUse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, named);
        ReportFixture f;
        const QString path = f.run.file(QStringLiteral("cnbgd.grd"));
        // The template is put in place before the window opens, directly in the run directory.
        if (!bytes.isNull())
            writeBytes(path, bytes);
        f.open();
        f.ok();
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QVERIFY2(
            f.run.prompter.lastText().startsWith(QStringLiteral("报表模板")), qPrintable(f.run.prompter.lastText()));
        QVERIFY2(f.run.prompter.lastText().contains(named), qPrintable(f.run.prompter.lastText()));
        QCOMPARE(f.printer.files, QStringList());
        // The garbage must still be there unchanged, so that whatever the cashier had in the file
        // is not lost.
        QCOMPARE(fileBytes(path), bytes.isNull() ? QByteArray() : bytes);
    }

    void printsTheReport()
    {
        ReportFixture f;
        QVERIFY(f.run.addReportTemplates());
        f.open();
        f.control<QDateEdit>("日期框2")->setDate(QDate(2021, 3, 31));
        f.ok();
        QCOMPARE(f.run.prompter.texts(), QStringList());
        QCOMPARE(f.printer.files.size(), 1);
        // The job is handed the report window as its parent.
        QCOMPARE(f.printer.windows, QList<const QObject *> {f.window.data()});
        const QString text = printedText(f.printer.files.first());
        // The printout carries the report twice, so each text must occur exactly two times. The
        // counts leave out the deleted entry: one cash income and one bank expense make 2 in all.
        for (const QString &expected :
            {u"单位：某某村委会"_qs, u"2021年3月1日-2021年3月31日"_qs, u"120.00"_qs, u"115.00"_qs, u"70.00"_qs,
                u"现金收入1笔，现金支出0笔；"_qs, u"银行收入0笔，银行支出1笔；"_qs, u"总计2笔。"_qs})
            QVERIFY2(text.count(expected) == 2, qPrintable(expected + QStringLiteral(" in ") + text));
    }

    void reportsAFailedPrint()
    {
        ReportFixture f;
        QVERIFY(f.run.addReportTemplates());
        f.open();
        // The printer's own error text must reach the user unchanged, as the only message.
        f.printer.failNextJob(QStringLiteral("打印机没有响应。"));
        f.ok();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"打印机没有响应。"_qs});
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("错误"));
    }

    void cancelCloses()
    {
        ReportFixture f;
        f.open();
        f.control<QPushButton>("按钮2")->click();
        QVERIFY(!f.window->isVisible());
    }

    void opensFromTheJournal_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("menu") << false;
        QTest::newRow("toolbar button 2") << true;
    }
    void opensFromTheJournal()
    {
        QFETCH(bool, toolbar);
        JournalWindowFixture j;
        // Appended before the journal opens. The report takes its bank income from the journal, so
        // 3.00 has to turn up in the income box.
        TestEntry bank;
        bank.bankIn = QStringLiteral("3.00");
        QVERIFY(j.period.append(bank));
        j.open();
        QString shownIncome;
        ModalWatcher watcher;
        // The figure is read in the callback, while the report is open; reject() then closes it,
        // so that trigger() can return.
        watcher.then([&shownIncome](QDialog *report) {
            shownIncome = child<QLineEdit>(report, "ys编辑框")->text();
            report->reject();
        });
        if (toolbar)
            findControl<QAction>(j.window, u"工具条按钮2"_qs)->trigger();
        else
            j.menuAction(QStringLiteral("期末结账"))->trigger();
        QCOMPARE(watcher.seen, QStringList {u"ApproveClosingWindow"_qs});
        QCOMPARE(shownIncome, QStringLiteral("3.00"));
        // Index 2 is a bank income. The journal's kind box follows the report's request, here
        // through the real journal and not through the fixture's callback.
        QCOMPARE(j.control<QComboBox>("科目组合框")->currentIndex(), 2); // the kind of the last entry counted
    }
};

class PeriodEndClosingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsThePeriod()
    {
        ReportFixture f;
        // The closing window takes its end date from this setting, which the report stores on OK,
        // so it has to be written before the window is built.
        f.period.settings().setDate(PeriodSettings::closingEnd, QDate(2021, 3, 31));
        CashierFigures figures;
        PeriodEndClosingWindow closing(*f.run.state, figures, {});
        QCOMPARE(closing.windowTitle(), QStringLiteral("期末结账"));
        QCOMPARE(child<QDateEdit>(&closing, "日期框1")->date(), QDate(2021, 3, 1));
        QCOMPARE(child<QDateEdit>(&closing, "日期框2")->date(), QDate(2021, 3, 31));
        QCOMPARE(child<QLabel>(&closing, "透明标签2")->text(), QStringLiteral("第 ( 3 ) 期"));
        // The three entries are open or deleted.
        QCOMPARE(child<QLabel>(&closing, "透明标签3")->text(), QStringLiteral("本期间共有3笔凭证未结账。"));
        // The deleted entry counts here, unlike in the report's counts, where the same period
        // gives 2.
        QCOMPARE(child<QLabel>(&closing, "透明标签1")->text(),
            QStringLiteral("    期末结账应与会计入账同步，现金余额与库存数进行核\n\n对，银行余额与开户银行进行核对。"));
    }

    void closesAndEndsTheProgram()
    {
        ReportFixture f;
        QVERIFY(f.run.addReportTemplates());
        f.period.settings().setDate(PeriodSettings::closingEnd, QDate(2021, 3, 31));
        // The report window stays open behind the closing: it supplies the figures and later
        // prints the report for the closing window's callback.
        f.open();
        QStringList printedWith;
        // The closing hands over the settings to print with. They must be those of the closed
        // period, since by then the next period has its own; the path is noted so that the test
        // can compare it.
        PeriodEndClosingWindow closing(*f.run.state, f.window->figures(), [&](const QString &settingsPath) {
            printedWith << settingsPath;
            f.window->printCashierReport(settingsPath);
        });
        // Ok to the question, Ok to the notice of the new period, Yes to printing the report. The
        // messages below must come in exactly this order, with the final notice last.
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.run.prompter.answerNext(MessageAnswer::Yes);
        child<QPushButton>(&closing, "结账按钮")->click();
        QCOMPARE(f.run.prompter.texts(),
            QStringList({u"结账后，本账期数据将不许变更（修改、删除、新增），建议在结账前对本期数据进行备份，确认要进行结账吗？"_qs,
                u"测试账套的2021年4月1日新期间创建成功！"_qs, u"是否打印出纳报告单"_qs,
                u"期末结账成功，恭喜！已结账的账期不允许对凭证修改、删除，也不允许增加新凭证，如发现错误，可反结账。重新启动Tolvane系统，开始新的期间账务处理！"_qs}));
        // The icon and buttons (classic flags) and the caption of each message, as the cashier sees them.
        QList<std::pair<int, QString>> looks;
        for (const ScriptedPrompter::Shown &shown : f.run.prompter.shown)
            looks.append({shown.flags, shown.caption});
        QCOMPARE(looks,
            (QList<std::pair<int, QString>> {
                {49, u"结账提示"_qs}, {64, QString()}, {36, u"打印"_qs}, {64, u"提示信息："_qs}}));
        const RunPaths paths(f.run.path());
        QCOMPARE(printedWith, QStringList {paths.periodSettingsPath(u"测试账套"_qs, closedName)});
        // The report printed at the closing names the closed range.
        QCOMPARE(f.printer.files.size(), 1);
        QCOMPARE(printedText(f.printer.files.first()).count(closedName), 2);
        QVERIFY(f.run.state->isEnding());
        QVERIFY(!child<QDateEdit>(&closing, "日期框1")->isEnabled());
        QCOMPARE(
            child<QLabel>(&closing, "透明标签1")->text(), QStringLiteral("期末结账成功，恭喜！开始新的期间账务处理！"));
        // The entries now lie in the archive, and the table file of the period that was open is
        // gone.
        QVERIFY(QFileInfo::exists(paths.archiveFile(u"测试账套"_qs, closedName)));
        QVERIFY(!QFileInfo::exists(f.period.tableFile()));
        // The next period starts from the report's closing balances.
        const PeriodSettings next(paths.periodSettingsPath(u"测试账套"_qs, u"2021年4月1日"_qs));
        // The next period begins on 2021-04-01, the day after the end. Its opening balances are
        // the report's figures and are not worked out from the entries, which would give the bank
        // 50.00 - 10.00 = 40.00 and not 70.00.
        QCOMPARE(next.text(PeriodSettings::openingCash), QStringLiteral("115.00"));
        QCOMPARE(next.text(PeriodSettings::openingBank), QStringLiteral("70.00"));
    }

    void changesNothingWhenRefusedOrCancelled_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << QDate(2021, 3, 31) << int(MessageAnswer::Cancel)
                                   << QStringLiteral("确认要进行结账吗？");
        // The end lies before the period's start, so the closing stops at this message and never
        // asks its question.
        QTest::newRow("reversed range") << QDate(2021, 2, 1) << int(MessageAnswer::Ok)
                                        << QStringLiteral("结账截止日期选择有误");
    }
    void changesNothingWhenRefusedOrCancelled()
    {
        QFETCH(QDate, end);
        QFETCH(int, answer);
        QFETCH(QString, message);
        ReportFixture f;
        // Taken before the window is built, so the comparison also covers what opening the window
        // or changing its date might write.
        const auto before = disk(f.run.path());
        PeriodEndClosingWindow closing(*f.run.state, CashierFigures {}, {});
        child<QDateEdit>(&closing, "日期框2")->setDate(end);
        f.run.prompter.answerNext(answer);
        child<QPushButton>(&closing, "结账按钮")->click();
        // Exactly one message in both cases: a refused range is not followed by the question, and
        // a cancelled question not by an error.
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QVERIFY(f.run.prompter.lastText().endsWith(message));
        QCOMPARE(disk(f.run.path()), before);
        QVERIFY(!f.run.state->isEnding());
        QVERIFY(f.period.isOpen());
    }

    // The program keeps running with the period open.
    void reportsAFailedClosing()
    {
        ReportFixture f;
        f.period.settings().setDate(PeriodSettings::closingEnd, QDate(2021, 3, 31));
        const RunPaths paths(f.run.path());
        // A directory standing where the next period's database file belongs makes the closing
        // fail while it creates that period.
        QVERIFY(QDir().mkpath(paths.periodDatabaseFile(u"测试账套"_qs, u"2021年4月1日"_qs)));
        // Ten figures in the order of the report's boxes. Only the last two, closing cash and
        // closing bank, are other than 0.
        CashierFigures figures {
            u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"1.00"_qs, u"2.00"_qs};
        PeriodEndClosingWindow closing(*f.run.state, figures, {});
        child<QPushButton>(&closing, "结账按钮")->click();
        // Only the last message is compared, as the closing shows others before it fails. What
        // matters is that the error ends the sequence and that the period and its table file are
        // still in use.
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        QVERIFY(f.run.prompter.lastText().startsWith(QStringLiteral("期末结账未能完成")));
        QVERIFY(!f.run.state->isEnding());
        QVERIFY(f.period.isOpen());
        QVERIFY(QFileInfo::exists(f.period.tableFile()));
    }

    void showsABankBalanceThatTheAccountsDoNotMake()
    {
        ReportFixture f;
        // Two bank accounts with opening balances of 10.00 and 20.00, while the report claims
        // 70.00 for the bank as a whole.
        f.period.setAccounts({u"工行"_qs, u"农行"_qs}, {u"10.00"_qs, u"20.00"_qs});
        f.run.state->multiBankAccounts = true;
        f.period.settings().setDate(PeriodSettings::closingEnd, QDate(2021, 3, 31));
        CashierFigures figures;
        figures.closingBank = QStringLiteral("70.00"); // the last entry leaves both accounts at 0
        PeriodEndClosingWindow closing(*f.run.state, figures, {});
        // The mismatch is a warning and not a refusal: Ok goes on to the usual question, and
        // Cancel there ends the attempt with the period still open. Hence two messages, the first
        // of which names the sum of the accounts, 0.00.
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        child<QPushButton>(&closing, "结账按钮")->click();
        QCOMPARE(f.run.prompter.shown.size(), 2);
        QVERIFY(f.run.prompter.shown.first().text.contains(QStringLiteral("与各银行账户结余之和（0.00）不一致")));
        QVERIFY(f.period.isOpen());
    }
};

// A class of its own: the program's end leaves every later event loop of the process at once.
class ClosingFromTheJournalTest : public QObject
{
    Q_OBJECT
private slots:
    void closesThroughBothWindowsAndEndsTheProgram()
    {
        JournalWindowFixture j;
        j.period.settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
        j.period.settings().setText(PeriodSettings::periodNumber, QStringLiteral("1"));
        // The entry carries its own running balances: 100.00 opening cash and 20.00 income give
        // 120.00, and the bank stays at 50.00. The next period must open with these.
        TestEntry income;
        income.cashIn = QStringLiteral("20.00");
        income.cashBalance = QStringLiteral("120.00");
        income.bankBalance = QStringLiteral("50.00");
        QVERIFY(j.period.append(income));
        j.open();
        // The closing balances, the question, the next period, no print, the end.
        const int answers[] {
            MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Ok};
        for (const int answer : answers)
            j.run.prompter.answerNext(answer);
        // The callbacks are used in order, one for each window. OK in the report opens the closing
        // window as a modal dialog of its own, so the second callback runs while the first is
        // still inside its click, and both must be queued before the menu action.
        ModalWatcher watcher;
        watcher.then([](QDialog *report) {
            // Date and choice come before OK, since OK stores the end date that the closing window
            // then reads.
            child<QDateEdit>(report, "日期框2")->setDate(QDate(2021, 3, 31));
            child<QRadioButton>(report, "单选框2")->setChecked(true);
            child<QPushButton>(report, "按钮1")->click();
        });
        watcher.then([](QDialog *closing) { child<QPushButton>(closing, "结账按钮")->click(); });
        j.menuAction(QStringLiteral("期末结账"))->trigger();

        QCOMPARE(watcher.seen, (QStringList {u"ApproveClosingWindow"_qs, u"PeriodEndClosingWindow"_qs}));
        QCOMPARE(j.run.prompter.texts().size(), 5);
        QVERIFY(j.run.state->isEnding());
        const RunPaths paths(j.run.path());
        QVERIFY(QFileInfo::exists(paths.archiveFile(u"测试账套"_qs, closedName)));
        const PeriodSettings next(paths.periodSettingsPath(u"测试账套"_qs, u"2021年4月1日"_qs));
        QCOMPARE(next.text(PeriodSettings::openingCash), QStringLiteral("120.00"));
        QCOMPARE(next.text(PeriodSettings::openingBank), QStringLiteral("50.00"));
        // The closing counts the period number on from the 1 set above.
        QCOMPARE(next.text(PeriodSettings::periodNumber), QStringLiteral("2"));
    }
};

TOLVANE_TEST(ApproveClosingWindowTest)
TOLVANE_TEST(ClosingFromTheJournalTest)
TOLVANE_TEST(PeriodEndClosingWindowTest)
#include "ClosingWindowsTest.moc"

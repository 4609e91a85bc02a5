/*
 * Drives the journal window through its own controls and compares what it shows, such as page
 * rows, totals, columns, page buttons, status bar and prompts, with values worked out from a small
 * generated period. Fixture sets the clock and fills the period but leaves the window closed, so a
 * test can still change accounts before calling open(). After that, a test acts through a button,
 * a menu item or reloadJournal() and reads the result back through the Fixture helpers. Prompts
 * are recorded by the run's prompter, where a test checks their text, caption and flags. Tests
 * with a _data slot run once for each row it adds.
 */
#include "journal/JournalWindow.h"
#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A generated period and the journal window opened on it, as the chooser opens it.
class Fixture : public JournalWindowFixture
{
public:
    // Does not open the window. The clock and the records must be in place first, because the
    // window reads them when it opens; with records left at 0 the period stays empty.
    explicit Fixture(int records = 0, const QDate &today = QDate(2021, 3, 3))
    {
        run.clock.at = QDateTime(today, QTime(9, 30));
        if (records > 0)
            period.appendCashEntries(records, Money::fromCents(10000), Money::fromCents(5000));
    }

    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    QTreeView *list() const { return control<QTreeView>("超级列表框1"); }
    QStringList columnTitles() const { return listTitles(list()); }
    QString cell(int row, int column) const { return cellText(list(), row, column); }
    // Covers the rows of the current page only, including the closing subtotal row, whose first
    // cell is empty. A page of five entries therefore gives six strings.
    QStringList firstCells() const
    {
        QStringList cells;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            cells << cell(r, 0);
        return cells;
    }
    QStringList statusTexts() const
    {
        QStringList texts;
        // The direct-children option keeps out labels nested deeper inside another widget of the
        // status bar.
        for (const QLabel *part : window->statusBar()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            texts << part->text();
        return texts;
    }
    // Joins total pages, current page and record count with bars, so that one comparison checks
    // all three labels.
    QString counters() const
    {
        return label("总页透明标签") + u'|' + label("当前页透明标签") + u'|' + label("共有记录透明标签");
    }
    // One digit per button in the order first, previous, next, last, with 1 for enabled. "1100" is
    // the last of several pages, "1111" a page in the middle and "0000" a period with nothing to
    // page through.
    QString enabledPageButtons() const
    {
        QString s;
        for (const char *name : {"首页按钮", "上一页按钮", "下一页按钮", "尾页按钮"})
            s += control<QPushButton>(name)->isEnabled() ? u'1' : u'0';
        return s;
    }
};

} // namespace

class JournalWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheLastPage()
    {
        Fixture f(45);
        f.open();
        QVERIFY(f.run.prompter.shown.isEmpty());
        QCOMPARE(f.window->windowTitle(), QStringLiteral(" Tolvane"));
        // The number box holds the number the next entry will get, 45 + 1, and is disabled so that
        // it can't be typed over.
        QCOMPARE(f.text("编号编辑框"), QStringLiteral("46"));
        QVERIFY(!f.control<QLineEdit>("编号编辑框")->isEnabled());
        // With 20 a page, 45 entries make pages of 20, 20 and 5, so the last page starts at 41.
        // The sixth, empty string is the subtotal row.
        QCOMPARE(f.firstCells(), (QStringList {u"41"_qs, u"42"_qs, u"43"_qs, u"44"_qs, u"45"_qs, u""_qs}));
        QCOMPARE(f.cell(5, 1), QStringLiteral("小  计"));
        // The row also carries its number under Qt::UserRole as an integer, apart from the text
        // shown in the cell.
        QCOMPARE(f.list()->model()->index(0, 0).data(Qt::UserRole).toLongLong(), qint64(41));
        QCOMPARE(f.counters(), QStringLiteral("共 3 页|当前第：3 页|共有 45 笔"));
        QCOMPARE(f.enabledPageButtons(), QStringLiteral("1100"));
        QCOMPARE(f.text("上期现金余额编辑框"), QStringLiteral("100.00"));
        QCOMPARE(f.text("上期银行余额编辑框"), QStringLiteral("50.00"));
        // The receipts are 1.00 + 2.00 + ... + 45.00 = 45 * 46 / 2 = 1035.00. Added to the opening
        // 100.00 with nothing paid out, they give the cash balance 1135.00; the bank balance stays
        // at its opening 50.00.
        QCOMPARE(f.text("现收报编辑框"), QStringLiteral("1035.00"));
        QCOMPARE(f.text("现支报编辑框"), QStringLiteral("0.00"));
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("1135.00"));
        QCOMPARE(f.text("银余报编辑框"), QStringLiteral("50.00"));
        QCOMPARE(f.text("金额编辑框"), QString());
        QCOMPARE(f.text("大写编辑框"), QString());
        // The window opens ready for a new entry: only saving is possible, while the other three
        // buttons stay disabled.
        QVERIFY(f.control<QPushButton>("保存")->isEnabled());
        for (const char *name : {"新增", "修改", "删除"})
            QVERIFY(!f.control<QPushButton>(name)->isEnabled());
        QCOMPARE(f.columnTitles().size(), 10);
        QCOMPARE(f.columnTitles().at(1), QStringLiteral("        事          由"));

        // A column the cashier widened keeps its width from page to page.
        f.list()->header()->resizeSection(JournalColumn::Reason, 400);
        f.control<QPushButton>("上一页按钮")->click();
        QCOMPARE(f.firstCells().value(0), QStringLiteral("21"));
        QCOMPARE(f.enabledPageButtons(), QStringLiteral("1111"));
        QCOMPARE(f.list()->header()->sectionSize(JournalColumn::Reason), 400);
    }

    void emptyPeriod()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.text("编号编辑框"), QStringLiteral("1"));
        QCOMPARE(f.firstCells(), QStringList {u""_qs});
        // An empty period has 0 pages, yet the current page still reads 1. The list holds just the
        // subtotal row, and the cash balance equals the opening.
        QCOMPARE(f.counters(), QStringLiteral("共 0 页|当前第：1 页|共有 0 笔"));
        QCOMPARE(f.enabledPageButtons(), QStringLiteral("0000"));
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("100.00"));
    }

    void statusBar_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("timePart");
        QTest::newRow("Wednesday") << QDate(2021, 3, 3) << "  时 间 ： 2021年3月3日    星 期 三";
        // Sunday has a row of its own because QDate counts it as day 7 while the text must read 日.
        // Both rows also pin month and day without leading zeros.
        QTest::newRow("Sunday") << QDate(2021, 3, 7) << "  时 间 ： 2021年3月7日    星 期 日";
    }

    void statusBar()
    {
        QFETCH(QDate, today);
        QFETCH(QString, timePart);
        Fixture f(0, today);
        f.open();
        // The second part stays at 1 March whichever day the clock gives, so it comes from the
        // period and not from today. The fourth part is expected to be empty.
        QCOMPARE(f.statusTexts(),
            (QStringList {u"  当 前 账 套 ： 测试账套"_qs, u"  操 作 期 间 ： 2021年3月1日"_qs, timePart, u""_qs}));
    }

    // The per-account columns follow the period's accounts at every reload.
    void columnsForThreeAccounts()
    {
        Fixture f(2);
        // The account openings 10.00 + 20.00 + 20.00 add up to the bank opening of 50.00 that is
        // checked below.
        f.period.setAccounts({QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")},
            {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("20.00")});
        f.open();
        QVERIFY(f.run.state->multiBankAccounts);
        const QStringList titles = f.columnTitles();
        // Ten fixed columns plus receipt, payment and balance for each account: 10 + 3 * 3 = 19.
        // Four accounts give 22, and no accounts bring it back to 10.
        QCOMPARE(titles.size(), 19);
        QCOMPARE(titles.mid(10),
            (QStringList {u"工行（收）"_qs, u"工行（支）"_qs, u"工行（余）"_qs, u"农行（收）"_qs, u"农行（支）"_qs,
                u"农行（余）"_qs, u"建行（收）"_qs, u"建行（支）"_qs, u"建行（余）"_qs}));
        QList<int> widths;
        for (int c = 0; c < titles.size(); ++c)
            widths << f.list()->header()->sectionSize(c);
        // The first ten widths belong to the fixed columns; the nine account columns are 120 each.
        QCOMPARE(widths,
            (QList<int> {
                50, 235, 100, 100, 120, 100, 100, 120, 300, 150, 120, 120, 120, 120, 120, 120, 120, 120, 120}));
        QCOMPARE(f.text("上期银行余额编辑框"), QStringLiteral("50.00"));
        // Row 2 is the subtotal row below the two entries. Both are cash entries, so the account
        // received nothing and shows 0.00, not a blank.
        QCOMPARE(f.cell(2, JournalColumn::accountIn(1)), QStringLiteral("0.00"));

        f.period.setAccounts(
            {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行"), QStringLiteral("中行")},
            {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("20.00"), QStringLiteral("0.00")});
        f.window->reloadJournal();
        QCOMPARE(f.columnTitles().size(), 22);
        QCOMPARE(f.columnTitles().last(), QStringLiteral("中行（余）"));
        // The new account's chain is laid from its opening when the period is reloaded.
        QCOMPARE(f.cell(0, JournalColumn::accountBalance(4)), QStringLiteral("0.00"));

        // Removing the accounts must also clear the multiBankAccounts flag at the reload, not only
        // drop the columns.
        f.period.setAccounts({}, {});
        f.window->reloadJournal();
        QVERIFY(!f.run.state->multiBankAccounts);
        QCOMPARE(f.columnTitles().size(), 10);
    }

    void jumpRefusedOrShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstCell");
        // Page 2 starts at entry (2 - 1) * 20 + 1 = 21. The refused rows keep 41, the first entry
        // of the page already shown.
        QTest::newRow("page 2") << "2" << QString() << "21";
        QTest::newRow("0") << "0"
                           << "第0页不存在。"
                           << "41";
        // The fraction is neither rounded nor cut to a valid page, and the message repeats the
        // text as it was typed.
        QTest::newRow("2.5") << "2.5"
                             << "第2.5页不存在。"
                             << "41";
        QTest::newRow("beyond") << "7"
                                << "第7页不存在。"
                                << "41";
    }

    void jumpRefusedOrShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, firstCell);
        Fixture f(45);
        f.open();
        f.control<QLineEdit>("编辑框2")->setText(typed);
        f.control<QPushButton>("跳到按钮")->click();
        // An empty message in the data row means that the jump is accepted and no prompt may
        // appear.
        QCOMPARE(f.run.prompter.texts(), message.isEmpty() ? QStringList() : QStringList {message});
        if (!message.isEmpty()) {
            QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconInformation));
            QCOMPARE(f.run.prompter.shown.first().caption, QString());
            QCOMPARE(f.enabledPageButtons(), QStringLiteral("1100"));
        }
        QCOMPARE(f.firstCells().value(0), firstCell);
    }

    void rowsPerPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<QString>("counters");
        // 45 entries at 5 a page make 9 pages, and the window moves to the last one. Each refused
        // value puts 20 back in the box and leaves the counters as they were.
        QTest::newRow("5") << "5" << false << "5"
                           << "共 9 页|当前第：9 页|共有 45 笔";
        QTest::newRow("0") << "0" << true << "20"
                           << "共 3 页|当前第：3 页|共有 45 笔";
        QTest::newRow("empty") << "" << true << "20"
                               << "共 3 页|当前第：3 页|共有 45 笔";
        QTest::newRow("letters") << "ab" << true << "20"
                                 << "共 3 页|当前第：3 页|共有 45 笔";
        QTest::newRow("10000") << "10000" << true << "20"
                               << "共 3 页|当前第：3 页|共有 45 笔";
    }

    void rowsPerPage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, boxAfter);
        QFETCH(QString, counters);
        Fixture f(45);
        f.open();
        QLineEdit *box = f.control<QLineEdit>("编辑框1");
        QCOMPARE(box->text(), QStringLiteral("20"));
        box->setText(typed);
        // QLineEdit::setText does not emit editingFinished, so the test emits it as leaving the
        // box would; without it the new value would not be taken up.
        emit box->editingFinished();
        QCOMPARE(f.run.prompter.shown.size(), refused ? 1 : 0);
        QCOMPARE(box->text(), boxAfter);
        QCOMPARE(f.counters(), counters);
    }

    void quitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No leaves everything") << int(MessageAnswer::No);
        QTest::newRow("Yes ends the program") << int(MessageAnswer::Yes);
    }

    void quitQuestion()
    {
        QFETCH(int, answer);
        Fixture f(3);
        f.open();
        // The answer must be queued before the trigger, because the question is asked while the
        // menu action runs.
        f.run.prompter.answerNext(answer);
        f.menuAction(QStringLiteral("退出系统"))->trigger();
        QCOMPARE(f.run.prompter.texts(),
            QStringList {u"建议您备份账套数据库，以免在系统出现故障时进行数据库恢复，确定要关闭Tolvane系统吗？"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, 36);
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("询问"));
        const bool yes = answer == MessageAnswer::Yes;
        // Yes marks the state as ending and closes the period table; No leaves both alone. The
        // window is still visible right after either answer.
        QCOMPARE(f.run.state->isEnding(), yes);
        QCOMPARE(f.run.state->periodTable.isOpen(), !yes);
        QVERIFY(f.window->isVisible());
    }

    void destroyingTheWindowEndsTheProgram()
    {
        Fixture f(1);
        f.open();
        f.window->close();
        // Closing only schedules the deletion of the window. No event loop runs here to carry it
        // out, so the pending delete is delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.window.isNull());
        QVERIFY(f.run.state->isEnding());
        QVERIFY(!f.run.state->periodTable.isOpen());
    }

    void toolbarButtonsAndTheUnboundMenuItem()
    {
        Fixture f;
        f.open();
        const QList<QAction *> toolbar = f.control<QToolBar>("工具条")->actions();
        QCOMPARE(toolbar.at(10)->text(), QStringLiteral("资产权债"));
        QCOMPARE(toolbar.at(10)->toolTip(), QStringLiteral("资产权债管理"));
        f.menuAction(QStringLiteral("登帐核准"))->trigger(); // bound to nothing
        QVERIFY(f.run.prompter.shown.isEmpty());
        // Separators are actions too, so they count towards the 13 and take up an index, as the
        // one at 4 does.
        QCOMPARE(toolbar.size(), 13);
        QCOMPARE(toolbar.at(6)->text(), QStringLiteral("Excle导入"));
        QCOMPARE(toolbar.at(6)->toolTip(), QStringLiteral("Excle台账导入系统"));
        QVERIFY(toolbar.at(4)->isSeparator());
    }

    // Restoring the window from the tray menu reloads it: an opening changed meanwhile shows.
    void restoreReloads()
    {
        Fixture f(2);
        f.open();
        f.window->hide();
        // Written while the window is hidden, so the new opening can only show if restoring the
        // window reads the settings again.
        QVERIFY(f.period.settings().setText(PeriodSettings::openingCash, QStringLiteral("200.00")));
        f.control<QMenu>("托盘")->actions().at(1)->trigger(); // 账务
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.text("上期现金余额编辑框"), QStringLiteral("200.00"));
        // 200.00 + 1.00 + 2.00 = 203.00. The next check reads the period itself: the reload lays
        // the balances anew in the stored records and not just on the screen.
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("203.00"));
        QCOMPARE(f.period.field(2, JournalField::CashBalance), QStringLiteral("203.00"));
    }

    // Each reload makes the window normal again, whatever state it was left in.
    void reloadMakesTheWindowNormal_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }

    void reloadMakesTheWindowNormal()
    {
        QFETCH(int, state);
        Fixture f(2);
        f.open();
        f.window->setWindowState(Qt::WindowStates(state));
        // Makes sure that the state took hold first; otherwise the check after the reload would
        // pass without proving anything.
        QCOMPARE(int(f.window->windowState() & Qt::WindowStates(state)), state);
        f.window->reloadJournal();
        // Only these three flags are compared, so another one, such as the window being active,
        // can't fail the test.
        QCOMPARE(int(f.window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)),
            int(Qt::WindowNoState));
    }

    // The first key the cashier types when the journal opens chooses the kind.
    void opensWithTheFocusOnTheKind()
    {
        Fixture f(2);
        // Uses openActive() because QApplication::focusWidget() gives a widget only while a window
        // of the program is active.
        f.openActive();
        auto *kinds = f.control<QComboBox>("科目组合框");
        QCOMPARE(QApplication::focusWidget(), kinds);
        // The key goes to whichever widget has the focus, not to the combo box by name, so the
        // changed kind shows where the cashier's typing lands.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(kinds->currentText(), QStringLiteral("现金收入"));
    }

    // An enlarged window gives the list the room, so that every column up to 备注 is in view, and a reload
    // keeps the size the cashier chose.
    void enlargedWindowWidensTheList()
    {
        Fixture f(2);
        f.open();
        const QSize listBefore = f.list()->size();
        const QSize centralBefore = f.window->centralWidget()->size();
        f.window->resize(f.window->width() + 500, f.window->height() + 100);
        // Delivers the pending layout requests at once, so that the sizes read next are the final
        // ones. The width 1450 means that the window opened at 950.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(f.window->width(), 1450);
        // The list takes all the room the window gains.
        QCOMPARE(f.list()->size() - listBefore, f.window->centralWidget()->size() - centralBefore);
        QVERIFY(f.list()->height() > listBefore.height());
        // The columns together must fit the visible width, so no sideways scrolling is needed. On
        // failure the viewport width is printed.
        QVERIFY2(f.list()->header()->length() <= f.list()->viewport()->width(),
            qPrintable(QString::number(f.list()->viewport()->width())));

        f.window->reloadJournal();
        QCOMPARE(f.list()->width(), listBefore.width() + 500);
    }

    void unreadableOpeningIsReportedOnOpen()
    {
        // Set up by hand instead of through Fixture, because this period needs its own openings.
        // The run and the period are declared before the window, which works on the run's state,
        // and so outlive it.
        TempRunDirectory run;
        JournalPeriod period(run, QString(), QStringLiteral("50.00"));
        QPointer<JournalWindow> window = new JournalWindow(*run.state);
        window->show();
        QCOMPARE(run.prompter.shown.size(), 1);
        QVERIFY(run.prompter.lastText().contains(QStringLiteral("sqxjjy")));
        QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("错误"));
        // The box stays empty when the opening can't be read, instead of showing a made-up 0.00.
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("上期现金余额编辑框"))->text(), QString());
        // The QPointer turns null if the window has already been destroyed, and deleting null does
        // nothing, so this can't delete it twice.
        delete window.data();
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included below, after the
// full class definition.
TOLVANE_TEST(JournalWindowTest)
#include "JournalWindowTest.moc"

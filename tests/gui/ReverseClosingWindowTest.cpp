/*
 * Drives the window that takes back the closing of a book's latest period, and checks its
 * messages, its buttons and the files it leaves on disk. Tests that need a closed period call
 * closeMarch first and build the window afterwards, so that the archive is already there when the
 * window looks for it. The run's prompter records each message and hands out prepared answers,
 * which is why no test waits for a person. Success and refusal are told apart by the state's
 * ending flag and by whether the archive file still exists.
 */
#include "closing/ReverseClosingWindow.h"
#include "ControlLookup.h"
#include "JournalPeriod.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestRegistry.h"
#include "books/BookCatalog.h"
#include "closing/PeriodClosing.h"
#include "store/RunPaths.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("测试账套");
const QString closedName = QStringLiteral("2021年3月1日-2021年3月31日");

template<typename T> T *child(QWidget *window, const char *name)
{
    // The control names are Chinese, so the bytes of the literal must be read as UTF-8 to match
    // the object names.
    return findControl<T>(window, QString::fromUtf8(name));
}

// March of the book closed with one entry; the closing made April.
bool closeMarch(TempRunDirectory &run, JournalPeriod &period)
{
    TestEntry income;
    income.cashIn = QStringLiteral("20.00");
    // Closing needs an entry and the book's archive folder in place; if either cannot be made,
    // false reaches the caller's QVERIFY and the test stops there.
    if (!period.append(income) || !QDir().mkpath(RunPaths(run.path()).archiveFolder(book)))
        return false;
    const ClosingRequest request {run.path(), book, run.state->currentPeriodName, QDate(2021, 3, 1), QDate(2021, 3, 31),
        QStringLiteral("120.00"), QStringLiteral("50.00"), false};
    // The closing reports through the same prompter as the window under test, so callers clear it
    // before they count messages.
    return closePeriod(request, period.table(), run.prompter).closed;
}

} // namespace

class ReverseClosingWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void saysSoWithoutAClosedPeriod()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        // Nothing was closed here, so the window reports that by itself; no button has been
        // pressed when the message is compared.
        ReverseClosingWindow window(*run.state);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("反结账"));
        QCOMPARE(run.prompter.texts(), QStringList {u"当前没有已结账的期间"_qs});
        QCOMPARE(run.prompter.shown.first().flags, 64);
        QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("反结账"));
        QVERIFY(!child<QPushButton>(&window, "反结账")->isEnabled());
        // The second button only closes the window. The ending flag must stay unset, because
        // nothing was reversed.
        child<QPushButton>(&window, "按钮2")->click();
        QVERIFY(!window.isVisible());
        QVERIFY(!run.state->isEnding());
    }

    void bringsTheClosedPeriodBackAndEndsTheProgram()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(closeMarch(run, period));
        run.prompter.clear();
        ReverseClosingWindow window(*run.state);
        // The window gives the archive's file name with its extension, while the labels and
        // messages below use the bare period name.
        QCOMPARE(window.latestClosedArchive(), closedName + u".edb"_qs);
        QCOMPARE(child<QLabel>(&window, "透明标签2")->text(), QStringLiteral("套账期间： ") + closedName);
        QCOMPARE(child<QLabel>(&window, "透明标签4")->text(), QStringLiteral("套账名称： ") + book);
        // The answer is queued before the click, because the question is asked and answered while
        // click() runs.
        run.prompter.answerNext(MessageAnswer::Ok);
        child<QPushButton>(&window, "反结账")->click();
        QCOMPARE(run.prompter.texts(),
            QStringList(
                {u"确定要对测试账套账套的2021年3月1日-2021年3月31日期间进行反结账吗\n\n注意：2021年4月1日期间的期初余额是结账时结转的，不会随反结账期间的修改而改变。"_qs,
                    u"2021年3月1日-2021年3月31日套账期间反结账成功，需要重新启动程序。"_qs}));
        QCOMPARE(run.prompter.shown.at(0).flags, 33);
        QCOMPARE(run.prompter.shown.at(0).caption, QStringLiteral("询问"));
        QCOMPARE(run.prompter.shown.at(1).flags, 0);
        QCOMPARE(run.prompter.shown.at(1).caption, QStringLiteral("提示"));
        QVERIFY(run.state->isEnding());
        // The reversed period is listed again beside the April period that the closing made, and
        // its archive is gone: March now exists as a period only.
        QCOMPARE(listPeriods(run.path(), book), QStringList({closedName, u"2021年4月1日"_qs}));
        QVERIFY(!QFileInfo::exists(RunPaths(run.path()).archiveFile(book, closedName)));
    }

    void changesNothingWhenCancelledOrRefused_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tableInTheWay");
        QTest::addColumn<int>("messages");
        // A cancelled question is the only message, hence 1; an accepted one is followed by the
        // refusal, hence 2.
        QTest::newRow("cancelled") << int(MessageAnswer::Cancel) << false << 1;
        QTest::newRow("a table of the period's name") << int(MessageAnswer::Ok) << true << 2;
    }
    void changesNothingWhenCancelledOrRefused()
    {
        QFETCH(int, answer);
        QFETCH(bool, tableInTheWay);
        QFETCH(int, messages);
        TempRunDirectory run;
        JournalPeriod period(run);
        QVERIFY(closeMarch(run, period));
        const RunPaths paths(run.path());
        // A copy of the archive under the period's own database name occupies the place the
        // reversal would restore to. QFile::copy does not overwrite, so the check also shows that
        // the name was free before.
        if (tableInTheWay)
            QVERIFY(QFile(paths.archiveFile(book, closedName)).copy(paths.periodDatabaseFile(book, closedName)));
        run.prompter.clear();
        ReverseClosingWindow window(*run.state);
        run.prompter.answerNext(answer);
        child<QPushButton>(&window, "反结账")->click();
        QCOMPARE(run.prompter.texts().size(), messages);
        if (messages == 2)
            QCOMPARE(run.prompter.shown.at(1).flags, 16);
        // Both rows must end alike: the program goes on and the archive is still there, so the
        // reversal can be tried again.
        QVERIFY(!run.state->isEnding());
        QVERIFY(QFileInfo::exists(paths.archiveFile(book, closedName)));
    }

    void opensFromTheJournal_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("menu") << false;
        QTest::newRow("toolbar button 3") << true;
    }
    void opensFromTheJournal()
    {
        QFETCH(bool, toolbar);
        JournalWindowFixture j;
        j.open();
        // The watcher is set up before the action is triggered, and it must have seen exactly one
        // window, whichever way the action was reached.
        ModalWatcher watcher;
        if (toolbar)
            findControl<QAction>(j.window, u"工具条按钮3"_qs)->trigger();
        else
            j.menuAction(QStringLiteral("反结账"))->trigger();
        QCOMPARE(watcher.seen, QStringList {u"ReverseClosingWindow"_qs});
    }
};

TOLVANE_TEST(ReverseClosingWindowTest)
#include "ReverseClosingWindowTest.moc"

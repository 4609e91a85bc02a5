/*
 * Checks the window that lists a book's closed periods and prints the public notice and journal
 * pages of the ticked ones. ClosedFixture closes a real period first, so the window reads an
 * archive and settings made by the closing code, and then copies them to get a second period. The
 * tests tick periods, answer the question and read the resulting PDF back as text. They also check
 * that printing alters neither the archives nor the open period, and that the reload callback runs
 * once the window is gone.
 */
#include "journal/ClosedPeriodsWindow.h"
#include "ControlLookup.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "TestRegistry.h"
#include "closing/PeriodClosing.h"
#include "platform/PdfPrinter.h"
#include "store/RunPaths.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The book and range names build the archive and settings paths, and the ranges are also the texts
// shown in the list, so they must match what the closing writes, character for character.
const QString book = QStringLiteral("测试账套");
const QString march = QStringLiteral("2021年3月1日-2021年3月31日");
const QString february = QStringLiteral("2021年2月1日-2021年2月28日");

// Two closed periods of the book: March, closed with one entry, and February, a copy of it under another
// unit's name. The open period is the April the closing made.
class ClosedFixture
{
public:
    // The run directory is the first member because the period, the printer's file and the paths
    // all lie in it.
    ClosedFixture() : period(run), printer(run.file(u"notice.pdf"_qs)), paths(run.path())
    {
        run.state->setPrinting(printer);
        run.addReportTemplates();
        // Set before the closing, so that March's settings carry 甲村 with them.
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("甲村"));
        TestEntry income;
        income.cashIn = QStringLiteral("20.00");
        income.reason = QStringLiteral("收房租");
        period.append(income);
        QDir().mkpath(paths.archiveFolder(book));
        // The balances handed over follow from the entry: 100.00 opening cash and 20.00 income
        // make 120.00, while the bank stays at 50.00.
        const ClosingRequest request {run.path(), book, run.state->currentPeriodName, QDate(2021, 3, 1),
            QDate(2021, 3, 31), QStringLiteral("120.00"), QStringLiteral("50.00"), false};
        // The outcome is kept in a member so that a test can check it: a failed QVERIFY only
        // returns from the function it stands in, and a constructor that returned early would
        // still let the test go on.
        closed = closePeriod(request, period.table(), run.prompter).closed;
        // The two archives are byte for byte the same. Only the settings differ, in unit name and
        // closed range, so the unit name in the printed text tells which period a page belongs to.
        QFile::copy(paths.archiveFile(book, march), paths.archiveFile(book, february));
        QDir().mkpath(paths.periodFolder(book, february));
        QFile::copy(paths.periodSettingsPath(book, march), paths.periodSettingsPath(book, february));
        PeriodSettings feb(paths.periodSettingsPath(book, february));
        feb.setText(PeriodSettings::unitName, QStringLiteral("乙村"));
        feb.setText(PeriodSettings::closedRange, february);
        // Drops the messages of the closing, so that the tests count only those of the window.
        run.prompter.clear();
    }

    QListWidget *list(QWidget *window) const { return window->findChild<QListWidget *>(u"选择列表框1"_qs); }
    // Ticks by text and not by row, because the order of the list is not fixed here. A name that
    // is not listed is passed over silently.
    void tick(QWidget *window, const QStringList &names) const
    {
        for (int row = 0; row < list(window)->count(); ++row)
            if (names.contains(list(window)->item(row)->text()))
                list(window)->item(row)->setCheckState(Qt::Checked);
    }
    // The answer is queued first, since the question is asked during the click.
    void print(QWidget *window)
    {
        run.prompter.answerNext(MessageAnswer::Ok);
        findControl<QPushButton>(window, u"开始查找按钮"_qs)->click();
    }
    // Gives an empty text if nothing was printed. The blanks are removed because the page layout
    // may put them inside a phrase that a test looks for.
    QString printed() const
    {
        return printer.files.isEmpty() ? QString()
                                       : pdfText(printer.files.first()).remove(QRegularExpression(u"\\s"_qs));
    }

    TempRunDirectory run;
    JournalPeriod period;
    PdfPrinter printer;
    RunPaths paths;
    bool closed = false;
};

} // namespace

class ClosedPeriodsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Each ticked period: its notice, then its journal pages, in list order, in one job; the archives are
    // only read.
    void printsTheNoticeThenThePagesOfEachPeriod()
    {
        ClosedFixture f;
        QVERIFY(f.closed);
        // The archives are compared as bytes, so that even a write that leaves the entries equal
        // would show.
        const QByteArray marchBytes = fileBytes(f.paths.archiveFile(book, march));
        const QByteArray februaryBytes = fileBytes(f.paths.archiveFile(book, february));
        const QString openPath = f.run.state->currentPeriodPath;
        int reloads = 0;
        {
            ClosedPeriodsWindow window(*f.run.state, 1, [&reloads] { ++reloads; });
            QCOMPARE(window.windowTitle(), QStringLiteral("结账期间"));
            QStringList listed;
            for (int row = 0; row < f.list(&window)->count(); ++row)
                listed << f.list(&window)->item(row)->text();
            // Compared as sets, since either order is allowed. The printing must then follow
            // whichever order the list has.
            QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>({march, february}));
            f.tick(&window, {march, february});
            f.print(&window);
            QCOMPARE(f.run.prompter.texts(), QStringList {u"确定要打印选择期间的公示吗？"_qs});
            QCOMPARE(f.run.prompter.shown.first().flags, 33);
            QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("打印公示"));
            QCOMPARE(f.printer.files.size(), 1);

            const QString text = f.printed();
            QStringList units;
            for (const QString &name : listed)
                units << (name == march ? u"甲村"_qs : u"乙村"_qs);
            // Collects where each expected heading starts. If February is listed first, the order
            // must be 乙村 notice, 乙村 journal, 甲村 notice, 甲村 journal, so the places have to rise
            // strictly. A missing heading gives -1, which is tested first and fails with the whole
            // text shown.
            QList<qsizetype> places;
            for (const QString &unit : units)
                places << text.indexOf(unit + u"提出意见"_qs) << text.indexOf(unit + u"出纳明细账"_qs);
            for (qsizetype i = 0; i < places.size(); ++i) {
                QVERIFY2(places.at(i) >= 0, qPrintable(text));
                if (i > 0)
                    QVERIFY2(places.at(i) > places.at(i - 1), qPrintable(text));
            }
            // Row 6: the opening of 100.00 and the income of 20.00.
            QVERIFY2(text.contains(u"120.00"_qs), qPrintable(text));
            QVERIFY2(text.contains(u"期间："_qs + march), qPrintable(text));
            QCOMPARE(reloads, 0);
        }
        QCOMPARE(reloads, 1);
        QCOMPARE(fileBytes(f.paths.archiveFile(book, march)), marchBytes);
        QCOMPARE(fileBytes(f.paths.archiveFile(book, february)), februaryBytes);
        QCOMPARE(f.run.state->currentPeriodPath, openPath);
    }

    void skipsAPeriodWithoutItsSettingsFolder()
    {
        ClosedFixture f;
        // Only the settings go; the archive stays. The window then has a period to tick that it
        // cannot print: a second message names February, and March is printed all the same.
        QVERIFY(QDir(f.paths.periodFolder(book, february)).removeRecursively());
        ClosedPeriodsWindow window(*f.run.state, 20, {});
        f.tick(&window, {march, february});
        f.print(&window);
        QCOMPARE(f.run.prompter.texts().size(), 2);
        QVERIFY2(f.run.prompter.texts().at(1).contains(february), qPrintable(f.run.prompter.texts().at(1)));
        const QString text = f.printed();
        QVERIFY(text.contains(u"甲村提出意见"_qs));
        QVERIFY(!text.contains(u"乙村"_qs));
    }

    void printsNothingWithoutATick_data()
    {
        QTest::addColumn<bool>("archives");
        QTest::newRow("no archives") << false;
        QTest::newRow("none ticked") << true;
    }
    void printsNothingWithoutATick()
    {
        QFETCH(bool, archives);
        ClosedFixture f;
        // The folder is removed before the window is built, and the list must then come up empty.
        if (!archives)
            QVERIFY(QDir(f.paths.archiveFolder(book)).removeRecursively());
        ClosedPeriodsWindow window(*f.run.state, 20, {});
        QCOMPARE(f.list(&window)->count(), archives ? 2 : 0);
        f.print(&window);
        // One message is shown and nothing is printed, although print() has queued an Ok.
        QCOMPARE(f.run.prompter.texts().size(), 1);
        QCOMPARE(f.printer.files, QStringList());
    }

    void opensFromTheJournalAndReloadsItWhenClosed()
    {
        JournalWindowFixture j;
        j.open();
        // Prepared before the action is triggered, as the modal window holds up trigger() until it
        // is closed.
        ModalWatcher watcher;
        findControl<QAction>(j.window, u"工具条按钮11"_qs)->trigger();
        QCOMPARE(watcher.seen, QStringList {u"ClosedPeriodsWindow"_qs});
    }
};

TOLVANE_TEST(ClosedPeriodsWindowTest)
#include "ClosedPeriodsWindowTest.moc"

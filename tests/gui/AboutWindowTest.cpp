/*
 * Opens the about and tips windows from the journal window's menu and checks what they show.
 * Handlers queued in a ModalWatcher before the menu is triggered note the dialog's texts in local
 * variables and reject it; the comparisons follow after the triggers. The colour change is tested
 * on an AboutWindow built directly, with its timer slot called by hand.
 */
#include "closing/AboutWindow.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestRegistry.h"
#include "closing/TipsWindow.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace tolvane;
using namespace tolvane::test;

namespace {

QString labelText(QWidget *window, const char *name)
{
    return findControl<QLabel>(window, QString::fromUtf8(name))->text();
}

} // namespace

class AboutWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void aboutScrollsAndStartsAgainAtEachOpening()
    {
        JournalWindowFixture f;
        f.open();
        // The expected text is taken from the window's own description, so rewording it does not
        // break the test as long as a blank line follows the first line.
        const QString designed = AboutWindow::description();
        QStringList seen;
        ModalWatcher watcher;
        // The first opening adds entries 0 to 4 of seen, the second adds entry 5.
        watcher.then([&](QDialog *about) {
            seen << about->windowTitle() << labelText(about, "透明标签1");
            auto *scroll = findControl<QTimer>(about, QStringLiteral("时钟1"));
            auto *colour = findControl<QTimer>(about, QStringLiteral("时钟2"));
            seen << QString::number(scroll->interval()) << QString::number(colour->interval());
            QVERIFY(scroll->isActive() && colour->isActive());
            // Emitting timeout by hand moves the text on without waiting the 1500 ms of the
            // interval.
            QMetaObject::invokeMethod(scroll, "timeout");
            QMetaObject::invokeMethod(scroll, "timeout");
            seen << labelText(about, "透明标签1");
            about->reject();
        });
        // The second opening must show the text from its beginning, although the first one was
        // closed two steps in.
        watcher.then([&](QDialog *about) {
            seen << labelText(about, "透明标签1");
            about->reject();
        });
        f.menuAction(QStringLiteral("关于"))->trigger();
        f.menuAction(QStringLiteral("关于"))->trigger();
        // Counted from 0, section 1 is the blank line, so the second line of text is section 2.
        const QString firstLine = designed.section(u'\n', 0, 0);
        const QString secondLine = designed.section(u'\n', 2, 2);
        QCOMPARE(seen.size(), 6);
        QCOMPARE(seen.at(0), QStringLiteral("关  于"));
        QCOMPARE(seen.at(1), designed);
        QCOMPARE(seen.at(2), QStringLiteral("1500"));
        QCOMPARE(seen.at(3), QStringLiteral("4700"));
        // Two steps: the first line and the blank line after it have moved to the end.
        QVERIFY(seen.at(4).startsWith(secondLine));
        QVERIFY(seen.at(4).endsWith(firstLine + QStringLiteral("\n\n")));
        QCOMPARE(seen.at(5), designed);
        QCOMPARE(watcher.seen, (QStringList {u"AboutWindow"_qs, u"AboutWindow"_qs}));
    }

    // Five calls need to give at least two different colours; the set drops repeats, so the same
    // colour may come up again.
    void requirementsLineChangesColour()
    {
        AboutWindow about;
        auto *line = findControl<QLabel>(&about, QStringLiteral("透明标签3"));
        QSet<QRgb> colours;
        for (int i = 0; i < 5; ++i) {
            about.onColourTimer();
            colours << line->palette().color(QPalette::WindowText).rgb();
        }
        QVERIFY(colours.size() > 1);
    }

    void tipsShowFiveTips()
    {
        JournalWindowFixture f;
        f.open();
        QString title;
        QString text;
        ModalWatcher watcher;
        watcher.then([&](QDialog *tips) {
            title = tips->windowTitle();
            text = labelText(tips, "透明标签1");
            tips->reject();
        });
        f.menuAction(QStringLiteral("小经验"))->trigger();
        QCOMPARE(watcher.seen, QStringList {u"TipsWindow"_qs});
        QCOMPARE(title, QStringLiteral("经验分享"));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(text.contains(QStringLiteral("经验 %1：").arg(n)));
        // A sixth heading must be missing, which makes five the exact number.
        QVERIFY(!text.contains(QStringLiteral("经验 6：")));
    }
};

TOLVANE_TEST(AboutWindowTest)
#include "AboutWindowTest.moc"

/*
 * Runs a backup and then a restore from the journal's menus in one program run. The watcher acts
 * inside the modal windows, and the file chooser is given the same path twice, so the restore
 * works on what the backup has just written.
 */
#include "closing/BackupWindow.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestRegistry.h"
#include "closing/RestoreWindow.h"

#include <QFile>
#include <QPushButton>

using namespace tolvane;
using namespace tolvane::test;

class BackupWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The journal's menus open the windows; a backup closes its window, and the journal saves on after it.
    void backupThenRestoreFromTheJournal()
    {
        JournalWindowFixture f;
        const QString backup = f.run.file(u"测试账套 2021年3月1日-2021年3月3日.qjb"_qs);
        f.run.fileChooser.paths << backup << backup;
        f.open();
        bool closedAfterBackup = false;
        ModalWatcher watcher;
        watcher.then([&](QDialog *d) {
            findControl<QPushButton>(d, u"备份按钮"_qs)->click();
            // Read inside the callback, right after the click, so it shows that the backup itself
            // closed the window.
            closedAfterBackup = !d->isVisible();
        });
        f.menuAction(u"数据备份"_qs)->trigger();
        QVERIFY(closedAfterBackup);
        // One backup leaves two files: the chosen path and the same path with 1 appended.
        QVERIFY(QFile::exists(backup) && QFile::exists(backup + u"1"_qs));
        QVERIFY(f.period.isOpen());

        watcher.then([](QDialog *d) { findControl<QPushButton>(d, u"恢复按钮"_qs)->click(); });
        f.menuAction(u"恢复数据"_qs)->trigger();
        QCOMPARE(watcher.seen, QStringList({u"BackupWindow"_qs, u"RestoreWindow"_qs}));
        QCOMPARE(f.run.prompter.lastText(), u"数据恢复成功，需要重新启动程序。"_qs);
        QVERIFY(f.run.state->isEnding());
    }
};

TOLVANE_TEST(BackupWindowTest)
#include "BackupWindowTest.moc"

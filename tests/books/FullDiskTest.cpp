/*
 * Makes the writing of small files fail and checks that a failed write changes nothing on disk, is
 * reported, and goes through when repeated without the fault. The table in kinds() supplies the
 * set-up, the operation and the expected report, and the data method combines its entries with the
 * ways to fail. The test method then runs one combination: lay out, take a snapshot, start the
 * fault, write, compare, lift the fault, write again. The set-up has to come before the fault,
 * because it writes files of its own.
 */
#include "FullDisk.h"
#include "FileBytes.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "app/ProgramSettings.h"
#include "books/BookCreation.h"
#include "books/SignIn.h"
#include "books/UserAdministration.h"
#include "platform/WholeFile.h"
#include "store/PeriodSettings.h"
#include "store/UserStore.h"

#include <QDirIterator>
#include <QMap>
#include <QTest>

#include <functional>
#include <map>
#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// FullDisk fills a mounted disk, which the machine at hand may not allow; the other two make the
// file writer fail at its write or sync step and need no mount.
enum class Way { FullDisk, FailedWrite, FailedSync };

const QString admin = QStringLiteral("超级管理员");
const QString settingsFile = QStringLiteral("data/帐/2021年3月1日/peizhi.ini");

// Every file below the run directory with its bytes, and every folder: what a failed write must leave as
// it was, temporary files included.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are paths relative to the root and QMap keeps them sorted, so two snapshots compare
    // equal whatever order the iterator delivers.
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The file that fills the disk appears after the first snapshot and would make the
        // full-disk comparison fail.
        if (info.fileName() == FullDisk::fillerName())
            continue;
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        // Folders get a marker in place of bytes, so an empty folder left behind also shows as a
        // difference.
        entries.insert(relative, info.isDir() ? QByteArray("<folder>") : fileBytes(info.filePath()));
    }
    return entries;
}

// One kind of small file: what lays it out before the write, the operation that writes it as the user
// starts it (true when it reports success), and the report a failure must give.
struct Kind
{
    std::function<void(TempRunDirectory &)> layOut;
    // Runs twice in a test, first to fail and then to succeed, so it has to queue the answers and
    // file choices it needs on each call.
    std::function<bool(TempRunDirectory &, QString &report)> write;
    QString failureReport;
};

void prepareStore(TempRunDirectory &run)
{
    QCOMPARE(SignIn::prepareUserStore(*run.state), SignIn::StoreStart::Ready);
    run.state->currentUser = admin;
}

const std::map<QString, Kind> &kinds()
{
    static const std::map<QString, Kind> all {
        {QStringLiteral("period settings"),
            {[](TempRunDirectory &run) {
                 QVERIFY(QDir().mkpath(QFileInfo(run.file(settingsFile)).path()));
                 const PeriodSettings settings(run.file(settingsFile));
                 QVERIFY(settings.setText(PeriodSettings::openingCash, QStringLiteral("100.00")));
                 // A second value in the same file, which a failed change of the first must not
                 // lose.
                 QVERIFY(settings.setText(PeriodSettings::unitName, QStringLiteral("某单位")));
             },
                [](TempRunDirectory &run, QString &report) {
                    return PeriodSettings(run.file(settingsFile))
                        .setText(PeriodSettings::openingCash, QStringLiteral("200.00"), &report);
                },
                QStringLiteral("无法写入文件")}},
        {QStringLiteral("program settings"),
            {[](TempRunDirectory &run) {
                 writeBytes(run.file(QStringLiteral("tolvane.ini")), "[settings]\nstorePassword=secret\n");
             },
                [](TempRunDirectory &run, QString &report) {
                    // Loading is the write under test: with this file laid out, load() has to
                    // write, and a fault there ends up in the report.
                    const ProgramSettings settings = ProgramSettings::load(run.path(), &report);
                    return report.isEmpty() && settings.storePassword == QLatin1String("secret");
                },
                QStringLiteral("tolvane.ini")}},
        {QStringLiteral("user store"),
            {prepareStore,
                [](TempRunDirectory &run, QString &report) {
                    const bool added = addUser(
                        *run.state, run.prompter, QStringLiteral("李四"), QStringLiteral("p"), QStringLiteral("p"))
                                           .done;
                    report = run.prompter.lastText();
                    return added;
                },
                QStringLiteral("用户“李四”无法写入用户信息文件，用户未添加。")}},
        {QStringLiteral("user store backup"),
            {[](TempRunDirectory &run) {
                 prepareStore(run);
                 // These bytes differ from a real backup, so overwriting the earlier file before
                 // the new one is complete would show in the snapshot.
                 writeBytes(run.file(QStringLiteral("users.usb")), "an earlier backup");
             },
                [](TempRunDirectory &run, QString &report) {
                    run.fileChooser.paths << run.file(QStringLiteral("users.usb"));
                    backupUserStore(*run.state, run.prompter, run.fileChooser);
                    report = run.prompter.lastText();
                    return report == QStringLiteral("用户信息备份完成！你可以在以后使用其还原用户信息。");
                },
                QStringLiteral("用户信息备份失败！请检查你设置的备份文件是否可写。")}},
        {QStringLiteral("user store restore"),
            {[](TempRunDirectory &run) {
                 prepareStore(run);
                 const QString store = run.file(QStringLiteral("system.dat"));
                 // Builds a backup that differs from the current store: an extra entry goes into
                 // the store, the store is copied to users.usb, and the old bytes come back. With
                 // equal files, a restore that went through despite the fault would leave no
                 // trace.
                 const QByteArray before = fileBytes(store);
                 QVERIFY(writeStoreValue(store, run.state->storePassword, QStringLiteral("王五"),
                     QStringLiteral("口令"), QStringLiteral("x")));
                 writeBytes(run.file(QStringLiteral("users.usb")), fileBytes(store));
                 writeBytes(store, before);
             },
                [](TempRunDirectory &run, QString &report) {
                    run.prompter.answerNext(MessageAnswer::Yes);
                    run.fileChooser.paths << run.file(QStringLiteral("users.usb"));
                    restoreUserStore(*run.state, run.prompter, run.fileChooser);
                    report = run.prompter.lastText();
                    return report == QStringLiteral("用户信息还原完成！请重新运行本程序。");
                },
                QStringLiteral("用户信息还原失败！请检查你的系统并稍后再试。")}},
        {QStringLiteral("new book"),
            {[](TempRunDirectory &) {},
                [](TempRunDirectory &run, QString &report) {
                    const NewBookForm form {QStringLiteral("帐"), QStringLiteral("某单位"), QStringLiteral("100.00"),
                        QStringLiteral("2000.50"), QStringLiteral("01"), QDate(2021, 3, 1)};
                    // A new book consists of several folders and files, so a failure midway has to
                    // undo those already made. Anything left would show in the snapshot and could
                    // stand in the way of the second attempt under the same name.
                    const bool created = createBook(*run.state, run.prompter, form) == CreationOutcome::Created;
                    report = run.prompter.lastText();
                    return created;
                },
                QStringLiteral("帐账套创建失败，本次建立的文件夹和文件已删除。")}},
    };
    return all;
}

} // namespace

class FullDiskTest : public QObject
{
    Q_OBJECT
private slots:
    // A write that cannot land says so and leaves every file as it was, with no temporary file beside it;
    // once there is room again (or the device works again) the same operation goes through.
    void failedWriteKeepsEveryFileAndSaysSo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("way");
        // Six kinds in three ways give 18 rows, such as "new book, failed sync".
        for (const auto &[name, kind] : kinds()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", full disk"))) << name << int(Way::FullDisk);
            QTest::newRow(qPrintable(name + QStringLiteral(", failed write"))) << name << int(Way::FailedWrite);
            QTest::newRow(qPrintable(name + QStringLiteral(", failed sync"))) << name << int(Way::FailedSync);
        }
    }

    void failedWriteKeepsEveryFileAndSaysSo()
    {
        QFETCH(QString, kind);
        QFETCH(int, way);
        const Kind &k = kinds().at(kind);
        TempRunDirectory run;
        // Declared after run, so it is destroyed before the directory it is mounted on.
        std::optional<FullDisk> disk;
        if (way == int(Way::FullDisk)) {
            disk.emplace(run.path());
            if (!disk->isMounted())
                QSKIP(qPrintable(disk->why()));
            // The mounted disk hides the folders the run directory came with, so they are made
            // again on it.
            QVERIFY(QDir(run.path()).mkpath(QStringLiteral("data")));
            QVERIFY(QDir(run.path()).mkpath(QStringLiteral("期末备份")));
        }
        k.layOut(run);
        // A failed check inside layOut returns from that function alone, so the test has to ask
        // before going on.
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> before = snapshot(run.path());
        std::optional<WholeFileFault> fault;
        if (disk)
            QVERIFY(disk->fill());
        else
            fault.emplace(way == int(Way::FailedWrite) ? WholeFileFault::Step::Write : WholeFileFault::Step::Sync);

        QString report;
        const bool written = k.write(run, report);
        QVERIFY2(!written, "a write on a full disk reported success");
        QVERIFY2(report.contains(k.failureReport), qPrintable(report));
        QCOMPARE(snapshot(run.path()), before);

        if (disk)
            disk->makeRoom();
        fault.reset();
        // Keeps the first attempt's failure text from being taken for the result of the second.
        run.prompter.clear();
        report.clear();
        QVERIFY2(k.write(run, report), qPrintable(report));
    }
};

TOLVANE_TEST_LABELLED(FullDiskTest, "fault")
#include "FullDiskTest.moc"

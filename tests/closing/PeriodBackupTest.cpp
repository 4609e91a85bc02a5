/*
 * Backs up an open period through a scripted file chooser and prompter, then restores it and
 * compares the files. A backup at path F is a pair of zip archives: the table in F and the
 * settings in F + "1". The round trip changes table and settings after the backup and expects the
 * restore to bring the old bytes back and set the program to end. The other tests cancel a call,
 * make the backup fail, or hand the restore a pair that is misnamed, rebuilt by writeZip or
 * damaged, and expect the current data to stay as it was.
 */
#include "closing/PeriodBackup.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <zip.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString defaultName = QStringLiteral("测试账套 2021年3月1日-2021年3月3日");
const QByteArray tableName = QByteArrayLiteral("2021年3月1日.edb");

// A missing or unreadable file gives the same empty array as an empty one, so comparing two
// results proves something when one of them is known to have content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Member
{
    QByteArray name;
    QByteArray bytes;
    // The file type sits in the mode beside the permissions, so a test row can turn an entry into
    // a link or a folder by replacing this one value.
    mode_t mode = S_IFREG | 0644;
};

// An archive as any archiver, or an attacker, could make it: names exactly as given.
bool writeZip(const QString &path, const QList<Member> &members)
{
    // ZIP_EXCL makes zip_open fail on an existing file, and the tests write over copies of a real
    // backup.
    QFile::remove(path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip)
        return false;
    for (const Member &m : members) {
        // The 0 leaves the buffer with the caller, and libzip reads it as late as zip_close. The
        // bytes have to belong to members, which outlives the archive handle; a copy made inside
        // the loop would be gone by then.
        zip_source_t *source = zip_source_buffer(zip, m.bytes.constData(), zip_uint64_t(m.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(zip, m.name.constData(), source, ZIP_FL_ENC_UTF_8);
        // Unix archivers keep the mode in the upper 16 bits of the external attributes: a link
        // with mode 0120777 is stored as 0xA1FF0000.
        if (index < 0
            || zip_file_set_external_attributes(
                zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(m.mode) << 16))
            return zip_discard(zip), false;
    }
    // The archive is written out by this call, so an error in writing shows up in its result and
    // not earlier.
    return zip_close(zip) == 0;
}

// The open period of a run directory, with one entry, and a folder for backups outside the run directory.
struct Fixture
{
    TempRunDirectory run;
    // Built from run, so it must be declared after it; destruction in reverse order then ends the
    // period before its directory goes.
    JournalPeriod period {run};
    QTemporaryDir backups;
    QString backupFile(const QString &name) const { return backups.filePath(name + QStringLiteral(".qjb")); }
    QString settingsFile() const { return RunPaths::periodSettingsPathOf(period.path()); }
    QString bookFolder() const { return RunPaths(run.path()).bookFolder(run.state->currentBookName); }

    bool backUp(const QString &target)
    {
        // The path has to be queued before the call that asks for it. An empty path stands for a
        // cancelled dialog.
        run.fileChooser.paths << target;
        return backupPeriod(*run.state, run.prompter, run.fileChooser);
    }
    bool restore(const QString &source)
    {
        run.fileChooser.paths << source;
        return restorePeriod(*run.state, run.prompter, run.fileChooser);
    }
};

} // namespace

// QtTest keeps the columns of a test table as QVariant, so Member must be a known metatype before
// QList<Member> can be a column.
Q_DECLARE_METATYPE(Member)

class PeriodBackupTest : public QObject
{
    Q_OBJECT
private slots:
    void backupThenRestoreGivesTheSameBytes()
    {
        Fixture f;
        TestEntry entry;
        entry.cashIn = QStringLiteral("5.00");
        entry.reason = QStringLiteral("备用金");
        QVERIFY(f.period.append(entry));
        const QByteArray table = f.period.tableBytes();
        const QByteArray settings = bytesOf(f.settingsFile());
        // Without content here, the last comparison of the test would also pass with no settings
        // file at all.
        QVERIFY(!settings.isEmpty());

        const QString backup = f.backupFile(defaultName);
        QVERIFY(f.backUp(backup));
        QCOMPARE(f.run.fileChooser.startFolders.last(), defaultName);
        QCOMPARE(f.run.fileChooser.titles.last(), QStringLiteral("请选择您要备份到的目录"));
        QCOMPARE(f.run.fileChooser.filters.last(), QStringLiteral("数据备份文件(*.qjb)|*.qjb"));
        QCOMPARE(f.run.prompter.lastText(), QStringLiteral("测试账套 2021年3月1日期间，备份成功。"));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("备份"));
        QVERIFY(f.period.isOpen());
        // The first local header's flags: bit 11 says the name is UTF-8.
        const QByteArray head = bytesOf(backup).left(8);
        QCOMPARE(head.left(4), QByteArrayLiteral("PK\x03\x04"));
        // The flags are two bytes at offset 6, low byte first, so bit 11 is bit 3 of byte 7: 1 <<
        // 3 = 0x08.
        QVERIFY(quint8(head.at(7)) & 0x08);
        QVERIFY(QFile::exists(backup + QStringLiteral("1")));
        QCOMPARE(QDir(f.backups.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no parts left

        // Table and settings now both differ from the backup, so equality at the end can come from
        // the restore alone and not from data left untouched.
        entry.cashIn = QStringLiteral("7.00");
        QVERIFY(f.period.append(entry));
        f.period.settings().setText(PeriodSettings::openingCash, QStringLiteral("1.00"));
        QVERIFY(f.period.tableBytes() != table);

        QVERIFY(f.restore(backup));
        // The first text is the backup's own success message; the restore adds one question and
        // two reports.
        QCOMPARE(f.run.prompter.texts().mid(1),
            QStringList({QStringLiteral("这将会覆盖当前数据！您确定要要导入数据吗？"),
                QStringLiteral("测试账套-2021年3月1日恢复成功。"),
                QStringLiteral("数据恢复成功，需要重新启动程序。")}));
        QVERIFY(f.run.state->isEnding());
        QCOMPARE(f.period.tableBytes(), table);
        QCOMPARE(bytesOf(f.settingsFile()), settings);
    }

    void cancelledOrFailedBackupLeavesNoFile()
    {
        Fixture f;
        QVERIFY(!f.backUp(QString())); // cancelled
        QVERIFY(f.run.prompter.shown.isEmpty());
        // The folder in this path does not exist, so a target is chosen but cannot be written.
        // Unlike a cancel, this is reported.
        const QString missingFolder = f.backups.filePath(QStringLiteral("无此文件夹/") + defaultName + u".qjb"_qs);
        QVERIFY(!f.backUp(missingFolder));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        QVERIFY(f.run.prompter.lastText().startsWith(QStringLiteral("备份失败")));
        QVERIFY(QDir(f.backups.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(f.period.isOpen());
    }

    // The first two rows keep both archives as written and change just the file name. The others
    // use the right name and replace the contents of one archive, or leave the second archive out.
    void restoreRefusesWhatIsNotThisPeriodsPair_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Member>>("table"); // empty: the table archive as the backup wrote it
        QTest::addColumn<QList<Member>>("settings"); // likewise
        QTest::addColumn<bool>("dropSettings");
        QTest::addColumn<QString>("message"); // a part of the last message
        const QString notThisPeriod = QStringLiteral("选择文件不是本期账务，恢复失败。");
        const QString failed = QStringLiteral("恢复失败，当前数据未作改动：");
        const QList<Member> asWritten;
        const QByteArray ini = QByteArrayLiteral("[x]\r\n");
        QTest::newRow("book whose name ends in ours") << QStringLiteral("乙测试账套 2021年3月1日-2021年3月3日")
                                                      << asWritten << asWritten << false << notThisPeriod;
        // Ours has 2021年3月1日 where this name has 2021年3月10日. The two part right after 2021年3月1, so
        // a comparison that stopped before 日 would take one for the other.
        QTest::newRow("period whose name begins with ours") << QStringLiteral("测试账套 2021年3月10日-2021年3月3日")
                                                            << asWritten << asWritten << false << notThisPeriod;
        QTest::newRow("parent folder") << defaultName << QList<Member>({{"../" + tableName, "x"}}) << asWritten << false
                                       << failed;
        QTest::newRow("absolute name") << defaultName << QList<Member>({{"/tmp/" + tableName, "x"}}) << asWritten
                                       << false << failed;
        QTest::newRow("backslash") << defaultName << QList<Member>({{"a\\" + tableName, "x"}}) << asWritten << false
                                   << failed;
        // In a zip, the bytes of a link entry are the path it points to.
        QTest::newRow("link") << defaultName << QList<Member>({{tableName, "/etc/passwd", S_IFLNK | 0777}}) << asWritten
                              << false << failed;
        // 3 << 20 is 3145728 zero bytes, which deflate to a few kilobytes. The limit therefore has
        // to be held against the unpacked size, not the size of the archive.
        QTest::newRow("huge entry") << defaultName << QList<Member>({{tableName, QByteArray(3 << 20, '\0')}})
                                    << asWritten << false << QStringLiteral("解压后过大");
        QTest::newRow("not a table") << defaultName << QList<Member>({{tableName, "not a table"}}) << asWritten << false
                                     << failed;
        QTest::newRow("a second entry") << defaultName << QList<Member>({{tableName, "x"}, {"x", "x"}}) << asWritten
                                        << false << failed;
        QTest::newRow("settings missing") << defaultName << asWritten << asWritten << true << failed;
        QTest::newRow("settings in the parent folder")
            << defaultName << asWritten << QList<Member>({{"../peizhi.ini", ini}}) << false << failed;
        QTest::newRow("settings without peizhi.ini")
            << defaultName << asWritten << QList<Member>({{"other.ini", ini}}) << false << failed;
        // A peizhi.ini is present this time; what the row adds is the folder entry beside it.
        QTest::newRow("settings as a folder")
            << defaultName << asWritten << QList<Member>({{"peizhi.ini", ini}, {"sub/", "", S_IFDIR | 0755}}) << false
            << failed;
    }
    void restoreRefusesWhatIsNotThisPeriodsPair()
    {
        QFETCH(QString, name);
        QFETCH(QList<Member>, table);
        QFETCH(QList<Member>, settings);
        QFETCH(bool, dropSettings);
        QFETCH(QString, message);
        Fixture f;
        // The pair is written under a neutral name and then copied to the name under test, because
        // the restore judges the chosen file's name as well as its contents.
        const QString written = f.backupFile(QStringLiteral("写成"));
        QVERIFY(f.backUp(written));
        const QString chosen = f.backupFile(name);
        QVERIFY(QFile::copy(written, chosen));
        if (!dropSettings)
            QVERIFY(QFile::copy(written + u"1"_qs, chosen + u"1"_qs));
        if (!table.isEmpty())
            QVERIFY(writeZip(chosen, table));
        if (!settings.isEmpty())
            QVERIFY(writeZip(chosen + u"1"_qs, settings));
        const QByteArray tableBefore = f.period.tableBytes();
        const QByteArray settingsBefore = bytesOf(f.settingsFile());
        // Hidden entries are listed too, so an unpacked part left behind under a dotted name would
        // show up.
        const QStringList dataBefore = QDir(f.run.file(u"data"_qs)).entryList(QDir::AllEntries | QDir::Hidden);
        const QStringList bookBefore = QDir(f.bookFolder()).entryList(QDir::AllEntries | QDir::Hidden);

        QVERIFY(!f.restore(chosen));
        QVERIFY2(f.run.prompter.lastText().contains(message), qPrintable(f.run.prompter.lastText()));
        QVERIFY(!f.run.state->isEnding());
        QVERIFY(f.period.isOpen());
        QCOMPARE(f.period.tableBytes(), tableBefore);
        QCOMPARE(bytesOf(f.settingsFile()), settingsBefore);
        QCOMPARE(QDir(f.run.file(u"data"_qs)).entryList(QDir::AllEntries | QDir::Hidden), dataBefore);
        QCOMPARE(QDir(f.bookFolder()).entryList(QDir::AllEntries | QDir::Hidden), bookBefore);
        // The row with the absolute name would leave its entry here if the path inside the archive
        // were followed.
        QVERIFY(!QFile::exists(u"/tmp/"_qs + QString::fromUtf8(tableName)));
    }

    // Archives damaged on their way (cut short, overwritten with noise) are refused before anything is
    // replaced, with the reason.
    void restoreRefusesADamagedArchive_data()
    {
        QTest::addColumn<bool>("settingsArchive"); // the damage is in F + "1", else in F
        QTest::addColumn<QString>("damage");
        QTest::newRow("table archive cut short") << false << "cut";
        QTest::newRow("table archive of noise") << false << "noise";
        QTest::newRow("table archive emptied") << false << "empty";
        QTest::newRow("settings archive cut short") << true << "cut";
        QTest::newRow("settings archive of noise") << true << "noise";
    }
    void restoreRefusesADamagedArchive()
    {
        QFETCH(bool, settingsArchive);
        QFETCH(QString, damage);
        Fixture f;
        const QString backup = f.backupFile(defaultName);
        QVERIFY(f.backUp(backup));
        const QString damaged = settingsArchive ? backup + u"1"_qs : backup;
        QByteArray bytes = bytesOf(damaged);
        // A zip file has its directory at the end, so the first half is without one. The noise
        // keeps the size but holds no zip signature.
        if (damage == u"cut")
            bytes.truncate(bytes.size() / 2);
        else if (damage == u"noise")
            bytes = QByteArray(bytes.size(), '\x5a');
        else
            bytes.clear();
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // With an entry newer than the backup, a restore that replaced the table after all would
        // change the bytes compared below.
        TestEntry entry;
        entry.cashIn = QStringLiteral("7.00");
        QVERIFY(f.period.append(entry));
        const QMap<QString, QByteArray> before = disk(f.run.path());
        // Drops the backup's success message, so the last text checked is the restore's.
        f.run.prompter.clear();

        QVERIFY(!f.restore(backup));
        QVERIFY2(f.run.prompter.lastText().startsWith(QStringLiteral("恢复失败，当前数据未作改动：")),
            qPrintable(f.run.prompter.lastText()));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        QVERIFY(!f.run.state->isEnding());
        QVERIFY(f.period.isOpen());
        QCOMPARE(disk(f.run.path()), before);
    }

    void restoreAsksAndACancelChangesNothing()
    {
        Fixture f;
        const QString backup = f.backupFile(defaultName);
        QVERIFY(f.backUp(backup));
        const QByteArray before = f.period.tableBytes();
        // The answer is queued for the question about overwriting the data, so the first restore
        // is cancelled there; the second is cancelled in the file dialog.
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        QVERIFY(!f.restore(backup));
        QVERIFY(!f.restore(QString()));
        QCOMPARE(f.period.tableBytes(), before);
        QVERIFY(f.period.isOpen());
        QVERIFY(!f.run.state->isEnding());
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here
// as well.
TOLVANE_TEST(PeriodBackupTest)
#include "PeriodBackupTest.moc"

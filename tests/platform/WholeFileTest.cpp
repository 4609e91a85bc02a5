#include "platform/WholeFile.h"
#include "FileBytes.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

class WholeFileTest : public QObject
{
    Q_OBJECT
private slots:
    // A rewrite replaces the file it is given: a protected file stays protected, and a link stays a link to a
    // file that now holds the new bytes.
    void rewriteKeepsPermissionsAndLinks()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("system.dat"));
        QVERIFY(writeWholeFile(store, "old"));
        QVERIFY(QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(writeWholeFile(store, "new"));
        QCOMPARE(fileBytes(store), QByteArray("new"));
        QCOMPARE(QFile::permissions(store), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        const QString link = dir.filePath(QStringLiteral("peizhi.ini"));
        QVERIFY(QFile::link(store, link));
        QVERIFY(writeWholeFile(link, "through the link"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileBytes(store), QByteArray("through the link"));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList({u"peizhi.ini"_qs, u"system.dat"_qs}));

        // A link to a link: every link of the chain stays, the file at its end takes the bytes.
        const QString outer = dir.filePath(QStringLiteral("tolvane.ini"));
        QVERIFY(QFile::link(link, outer));
        QVERIFY(writeWholeFile(outer, "through two links"));
        QVERIFY(QFileInfo(outer).isSymLink());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fileBytes(store), QByteArray("through two links"));
    }

    // A failure names the file and the cause for the user's message.
    void failureNamesTheFileAndTheCause_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no space left") << int(WholeFileFault::Step::Write) << QStringLiteral("磁盘空间不足");
        QTest::newRow("sync failed") << int(WholeFileFault::Step::Sync) << QStringLiteral("读写磁盘出错");
    }

    void failureNamesTheFileAndTheCause()
    {
        QFETCH(int, step);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
        QVERIFY(writeWholeFile(path, "[csz]\nsqxjjy=100.00\n"));
        QString error;
        {
            const WholeFileFault fault {WholeFileFault::Step(step)};
            QVERIFY(!writeWholeFile(path, QByteArray(100000, 'x'), &error));
        }
        QCOMPARE(error, QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), cause));
        QCOMPARE(fileBytes(path), QByteArray("[csz]\nsqxjjy=100.00\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"peizhi.ini"_qs});
    }
};

TOLVANE_TEST(WholeFileTest)
#include "WholeFileTest.moc"

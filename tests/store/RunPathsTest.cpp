/*
 * Compares the full path strings that RunPaths derives from a run directory with literals. One
 * slot builds the store, template, book, period, claims and archive paths, then checks that the
 * static helpers reach the same period files from that period's path alone. The other passes a
 * root that ends in a slash.
 */
#include "store/RunPaths.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class RunPathsTest : public QObject
{
    Q_OBJECT
private slots:
    void layoutOfABook()
    {
        const RunPaths paths(QStringLiteral("/r"));
        const QString book = QStringLiteral("帐");
        const QString period = QStringLiteral("2021年3月1日");
        QCOMPARE(paths.userStorePath(), QStringLiteral("/r/system.dat"));
        QCOMPARE(paths.programSettingsPath(), QStringLiteral("/r/tolvane.ini"));
        QCOMPARE(paths.cashierReportTemplatePath(), QStringLiteral("/r/cnbgd.grd"));
        QCOMPARE(paths.publicNoticeTemplatePath(), QStringLiteral("/r/cnbgd1.grd"));
        QCOMPARE(paths.searchResultFile(), QStringLiteral("/r/找到库.edb"));
        QCOMPARE(paths.bookFolder(book), QStringLiteral("/r/data/帐"));
        QCOMPARE(paths.periodDatabasePath(book, period), QStringLiteral("/r/data/帐/2021年3月1日"));
        // The period path has no extension: with ".edb" added it is the database file, and
        // unchanged it is the folder that holds peizhi.ini, so both lie side by side under the
        // book.
        QCOMPARE(paths.periodDatabaseFile(book, period), QStringLiteral("/r/data/帐/2021年3月1日.edb"));
        QCOMPARE(paths.periodSettingsPath(book, period), QStringLiteral("/r/data/帐/2021年3月1日/peizhi.ini"));
        QCOMPARE(paths.bookSettingsPath(book), QStringLiteral("/r/data/帐/peizhi.ini"));
        QCOMPARE(paths.phraseLibraryPath(book), QStringLiteral("/r/data/帐/aa"));
        QCOMPARE(paths.claimsFolder(book), QStringLiteral("/r/data/帐/帐"));
        QCOMPARE(paths.claimsDatabaseFile(book), QStringLiteral("/r/data/帐/帐/帐nidode.edb"));
        QCOMPARE(paths.archiveFolder(book), QStringLiteral("/r/期末备份/帐"));
        QCOMPARE(paths.archiveFile(book, QStringLiteral("2021年3月1日-2021年3月31日")),
            QStringLiteral("/r/期末备份/帐/2021年3月1日-2021年3月31日.edb"));

        // Later code has only the open period's path.
        const QString current = paths.periodDatabasePath(book, period);
        QCOMPARE(RunPaths::periodSettingsPathOf(current), paths.periodSettingsPath(book, period));
        QCOMPARE(RunPaths::periodDatabaseFileOf(current), paths.periodDatabaseFile(book, period));
    }

    void trailingSlashOfTheRunDirectory()
    {
        // The separator must not be doubled: "/r/" gives "/r/data", not "/r//data".
        QCOMPARE(RunPaths(QStringLiteral("/r/")).dataFolder(), QStringLiteral("/r/data"));
    }
};

TOLVANE_TEST(RunPathsTest)
#include "RunPathsTest.moc"

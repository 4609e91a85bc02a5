/*
 * Checks how books and periods are found from what lies on disk. Rows describe a folder's contents
 * as relative paths; the test lays them out in a temporary run directory and compares the list
 * returned, order included. Book rows are laid out in data, period rows in the folder of one book.
 * The files are empty, so the results depend on names, kinds and places and not on table contents.
 */
#include "books/BookCatalog.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Lays out folders (ending in "/") and files below a folder.
void layOut(const QString &folder, const QStringList &entries)
{
    // Made even when there are no entries, which gives the empty data folder its row. QVERIFY in a
    // helper returns from the helper alone: a failure is recorded, but the calling test runs on.
    QVERIFY(QDir().mkpath(folder));
    for (const QString &entry : entries) {
        const QString path = QDir(folder).filePath(entry);
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            // Parents come first, so an entry can name a file several folders deep without listing
            // each folder.
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

} // namespace

class BookCatalogTest : public QObject
{
    Q_OBJECT
private slots:
    void books_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("books");
        // A folder within a folder of the same name marks a book; .x has that shape and is still
        // left out for its leading dot, and the loose file is no folder.
        QTest::newRow("folders only, no dot folder")
            << QStringList {u"帐一/帐一/"_qs, u".x/.x/"_qs, u"a.edb"_qs} << QStringList {u"帐一"_qs};
        // Period names and aa are laid out like books, so it is the name that rules them out.
        QTest::newRow("names that are no book names") << QStringList {u"2021年3月1日/2021年3月1日/"_qs,
            u"2021年3月1日-2021年3月31日/2021年3月1日.edb"_qs, u"aa/aa/"_qs, u"帐/帐/"_qs}
                                                      << QStringList {u"帐"_qs};
        // Chinese collation: names in the order of their reading (甲 jiǎ before 乙 yǐ, not by code points), Chinese
        // names before Latin ones.
        QTest::newRow("sorted by name") << QStringList {u"乙/乙/"_qs, u"b/b/"_qs, u"甲/甲/"_qs, u"a/a/"_qs}
                                        << QStringList {u"甲"_qs, u"乙"_qs, u"a"_qs, u"b"_qs};
        // A book is made with its claims folder and a period; what else a folder may hold does not make one.
        QTest::newRow("what makes a book") << QStringList {u"有往来账/有往来账/有往来账nidode.edb"_qs,
            u"有期间/2021年3月1日.edb"_qs, u"只有银行账户/peizhi.ini"_qs, u"空/"_qs, u"没有账表/peizhi.ini"_qs,
            u"没有账表/aa"_qs, u"没有账表/2021年3月1日/peizhi.ini"_qs, u"没有账表/别的/"_qs, u"没有账表/其他.edb"_qs}
                                           << QStringList {u"有期间"_qs, u"有往来账"_qs};
        // Made before names with blanks at the ends were refused: still a book, to be used or deleted.
        QTest::newRow("blank at the end") << QStringList {u"帐 /帐 /"_qs} << QStringList {u"帐 "_qs};
        QTest::newRow("empty data folder") << QStringList {} << QStringList {};
    }

    void books()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, books);
        TempRunDirectory run;
        layOut(run.file(u"data"_qs), entries);
        QCOMPARE(listBooks(run.path()), books);
    }

    void periods_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("periods");
        QTest::newRow("table file beside its settings folder")
            << QStringList {u"2021年3月1日.edb"_qs, u"2021年3月1日/"_qs} << QStringList {u"2021年3月1日"_qs};
        // Each entry but the last misses by one thing: no period name, the suffix in capitals, a
        // folder instead of a file, no suffix, or a month written 03.
        QTest::newRow("only period names, only files ending in .edb") << QStringList {u"帐.edb"_qs,
            u"2021年3月1日.EDB"_qs, u"2021年4月1日.edb/"_qs, u"2021年5月1日"_qs, u"2021年03月1日.edb"_qs, u"aa"_qs,
            u"peizhi.ini"_qs, u"帐/"_qs, u"2021年6月1日.edb"_qs} << QStringList {u"2021年6月1日"_qs};
        // As text, 10月 would come before 9月, so the order must come from the dates. Two periods
        // start on 2021年9月1日, and the single date comes before the range.
        QTest::newRow("sorted by start date")
            << QStringList {u"2021年10月1日.edb"_qs, u"2021年9月1日.edb"_qs, u"2022年1月1日.edb"_qs,
                   u"2021年1月1日-2021年8月31日.edb"_qs, u"2021年9月1日-2021年9月30日.edb"_qs}
            << QStringList {u"2021年1月1日-2021年8月31日"_qs, u"2021年9月1日"_qs, u"2021年9月1日-2021年9月30日"_qs,
                   u"2021年10月1日"_qs, u"2022年1月1日"_qs};
        // The settings folder left behind without its table is not a period.
        QTest::newRow("no period") << QStringList {u"2021年3月1日/"_qs} << QStringList {};
    }

    void periods()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, periods);
        TempRunDirectory run;
        layOut(run.file(u"data/帐"_qs), entries);
        QCOMPARE(listPeriods(run.path(), u"帐"_qs), periods);
        // An unknown book and an empty book name give an empty list, not the periods of some other
        // folder.
        QCOMPARE(listPeriods(run.path(), u"没有的帐"_qs), QStringList());
        QCOMPARE(listPeriods(run.path(), QString()), QStringList());
    }
};

TOLVANE_TEST(BookCatalogTest)
#include "BookCatalogTest.moc"

/*
 * Checks the page arithmetic of a list shown one page at a time: where a page starts, how many
 * rows it holds, which buttons work and which page numbers can be jumped to. The tests build a
 * JournalPaging through pagingOf, move it with calls such as lastPage or jumpTo, and compare the
 * returned PageRange together with the state the object keeps. Since the object remembers its
 * current page, the order of calls decides the result. Views are turned into short texts, so a
 * whole walk through the pages compares as a list of strings.
 */
#include "journal/JournalPaging.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

Q_DECLARE_METATYPE(PageRange)

namespace {

// "FPNL" with "-" for a disabled button: first, previous, next, last.
QString buttonsText(const PageButtons &b)
{
    // The first operand has to be a QString: two char16_t values joined with + would be added as
    // integers instead of forming text.
    return QString(b.first ? u'F' : u'-') + (b.previous ? u'P' : u'-') + (b.next ? u'N' : u'-')
        + (b.last ? u'L' : u'-');
}

// "start+rows buttons page": what a view shows and leaves.
QString viewText(const JournalPaging &paging, const PageRange &range)
{
    // The start and row count come from the range, but the buttons and page are read from the live
    // object, so call this before paging moves on.
    return QString::number(range.firstRecord) + u'+' + QString::number(range.rowCount) + u' '
        + buttonsText(paging.buttons()) + u' ' + QString::number(paging.journalCurrentPage());
}

JournalPaging pagingOf(qint64 records, int pageSize)
{
    // No page has been shown yet when this returns. The result of setPageSize is dropped, so
    // callers must pass a size it accepts, here 1 or 20.
    JournalPaging paging;
    paging.setPageSize(pageSize);
    paging.setRecordCount(records);
    return paging;
}

} // namespace

class JournalPagingTest : public QObject
{
    Q_OBJECT
private slots:
    // The view the window opens on.
    void lastPageView_data()
    {
        // The << operator and QFETCH both check a column's type, which is why plain numbers in the
        // rows below are wrapped in qint64().
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<qint64>("pageStart");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QStringList>("counters");
        // The order of the three texts must match the list that lastPageView builds for its final
        // comparison.
        const auto counters = [](int pages, int current, int records) {
            return QStringList {QStringLiteral("共 %1 页").arg(pages), QStringLiteral("当前第：%1 页").arg(current),
                QStringLiteral("共有 %1 笔").arg(records)};
        };
        // The start follows (pages - 1) * pageSize + 1, so zero pages give (0 - 1) * 20 + 1 = -19,
        // while the current page still reads 1.
        QTest::newRow("0 / 20") << 0 << 20 << qint64(-19) << qint64(0) << "----" << counters(0, 1, 0);
        QTest::newRow("12 / 20") << 12 << 20 << qint64(1) << qint64(12) << "----" << counters(1, 1, 12);
        QTest::newRow("20 / 20") << 20 << 20 << qint64(1) << qint64(20) << "----" << counters(1, 1, 20);
        // An exact multiple adds no empty page: 40 records make two pages, and the last holds 21
        // to 40.
        QTest::newRow("40 / 20") << 40 << 20 << qint64(21) << qint64(20) << "FP--" << counters(2, 2, 40);
        // 45 records need three pages; the last starts at (3 - 1) * 20 + 1 = 41 and holds the
        // remaining 5.
        QTest::newRow("45 / 20") << 45 << 20 << qint64(41) << qint64(5) << "FP--" << counters(3, 3, 45);
        // With one record a page the empty start is (0 - 1) * 1 + 1 = 0, and the current page
        // reads 0 here, not 1.
        QTest::newRow("0 / 1") << 0 << 1 << qint64(0) << qint64(0) << "----" << counters(0, 0, 0);
        QTest::newRow("12 / 1") << 12 << 1 << qint64(12) << qint64(1) << "FP--" << counters(12, 12, 12);
        QTest::newRow("20 / 1") << 20 << 1 << qint64(20) << qint64(1) << "FP--" << counters(20, 20, 20);
        QTest::newRow("40 / 1") << 40 << 1 << qint64(40) << qint64(1) << "FP--" << counters(40, 40, 40);
        QTest::newRow("45 / 1") << 45 << 1 << qint64(45) << qint64(1) << "FP--" << counters(45, 45, 45);
    }

    void lastPageView()
    {
        QFETCH(int, records);
        QFETCH(int, pageSize);
        QFETCH(qint64, pageStart);
        QFETCH(qint64, rows);
        QFETCH(QString, buttons);
        QFETCH(QStringList, counters);
        JournalPaging paging = pagingOf(records, pageSize);
        const PageRange range = paging.lastPage();
        QCOMPARE(paging.journalPageStart(), pageStart);
        QCOMPARE(range.rowCount, rows);
        // An empty page has no first record to compare, so for it the row count is enough.
        if (rows > 0)
            QCOMPARE(range.firstRecord, pageStart);
        QCOMPARE(buttonsText(paging.buttons()), buttons);
        // The extra parentheses keep the braced list a single macro argument; the preprocessor
        // would otherwise split it at its commas.
        QCOMPARE((QStringList {paging.pageCountText(), paging.currentPageText(), paging.recordCountText()}), counters);
    }

    // Each step: L last, F first, N next, P previous, or a page number to jump to; each gives the view
    // "start+rows buttons currentPage".
    void navigation_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("45: back to the first page and forward again")
            << 45 << 20 << QStringList {u"L"_qs, u"P"_qs, u"P"_qs, u"N"_qs, u"N"_qs}
            << QStringList {
                   u"41+5 FP-- 3"_qs, u"21+20 FPNL 2"_qs, u"1+20 --NL 1"_qs, u"21+20 FPNL 2"_qs, u"41+5 FP-- 3"_qs};
        // Page 2 ends at 21 + 20 - 1 = 40, the last record, so next and last go off even though
        // the page is full.
        QTest::newRow("40: next on page 1 is the last-page view")
            << 40 << 20 << QStringList {u"F"_qs, u"N"_qs, u"P"_qs}
            << QStringList {u"1+20 --NL 1"_qs, u"21+20 FP-- 2"_qs, u"1+20 --NL 1"_qs};
        QTest::newRow("12: fewer records than a page")
            << 12 << 20 << QStringList {u"F"_qs, u"L"_qs} << QStringList {u"1+12 ---- 1"_qs, u"1+12 ---- 1"_qs};
        // A completely filled first page leaves next and last enabled; pressing next shows records
        // 1 to 20 again and turns the buttons off.
        QTest::newRow("20: one full page")
            << 20 << 20 << QStringList {u"F"_qs, u"N"_qs} << QStringList {u"1+20 --NL 1"_qs, u"1+20 ---- 1"_qs};
        // Both views have zero rows, but they start differently: firstPage gives 1 and lastPage
        // gives -19.
        QTest::newRow("0: the empty period")
            << 0 << 20 << QStringList {u"F"_qs, u"L"_qs} << QStringList {u"1+0 ---- 1"_qs, u"-19+0 ---- 1"_qs};
        QTest::newRow("45: jumps") << 45 << 20 << QStringList {u"L"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u" 2 "_qs}
                                   << QStringList {u"41+5 FP-- 3"_qs, u"1+20 --NL 1"_qs, u"21+20 FPNL 2"_qs,
                                          u"41+5 FP-- 3"_qs, u"21+20 FPNL 2"_qs};
        // Page and record numbers coincide here. Next on page 12 stays on page 12 instead of
        // running past the end.
        QTest::newRow("12 / 1: one record a page")
            << 12 << 1 << QStringList {u"F"_qs, u"N"_qs, u"5"_qs, u"P"_qs, u"12"_qs, u"N"_qs}
            << QStringList {u"1+1 --NL 1"_qs, u"2+1 FPNL 2"_qs, u"5+1 FPNL 5"_qs, u"4+1 FPNL 4"_qs, u"12+1 FP-- 12"_qs,
                   u"12+1 FP-- 12"_qs};
    }

    void navigation()
    {
        QFETCH(int, records);
        QFETCH(int, pageSize);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, views);
        // One object takes all the steps in turn, so each view depends on the page the step before
        // it left.
        JournalPaging paging = pagingOf(records, pageSize);
        QStringList seen;
        for (const QString &step : steps) {
            PageRange range;
            if (step == u"L")
                range = paging.lastPage();
            else if (step == u"F")
                range = paging.firstPage();
            else if (step == u"N")
                range = paging.nextPage();
            else if (step == u"P")
                range = paging.previousPage();
            else {
                const JournalPaging::Jump jump = paging.jumpTo(step);
                // A failed check returns from the test, so the optional is known to hold a range
                // when it is dereferenced below.
                QVERIFY2(jump.shown, qPrintable(jump.refusal));
                QVERIFY(jump.refusal.isEmpty());
                range = *jump.shown;
            }
            // Every view starts at a page boundary, so a list row maps back to its record.
            if (range.rowCount > 0)
                QCOMPARE(range.firstRecord, (paging.journalCurrentPage() - 1) * pageSize + 1);
            seen << viewText(paging, range);
        }
        QCOMPARE(seen, views);
    }

    void refusedJumps_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 45 << "0"
                           << "第0页不存在。";
        QTest::newRow("no number counts 0") << 45 << "abc"
                                            << "第0页不存在。";
        QTest::newRow("empty") << 45 << ""
                               << "第0页不存在。";
        QTest::newRow("-2") << 45 << "-2"
                            << "第-2页不存在。";
        QTest::newRow("2.5: not a whole page") << 45 << "2.5"
                                               << "第2.5页不存在。";
        QTest::newRow("0.5") << 45 << "0.5"
                             << "第0.5页不存在。";
        // 45 records at 20 a page make three pages, so 4 is the first number refused.
        QTest::newRow("beyond the last page") << 45 << "4"
                                              << "第4页不存在。";
        // With no records there are zero pages, so even page 1 is refused.
        QTest::newRow("empty period") << 0 << "1"
                                      << "第1页不存在。";
    }

    // A refused page number changes nothing: page, counters and buttons stay.
    void refusedJumps()
    {
        QFETCH(int, records);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        JournalPaging paging = pagingOf(records, 20);
        const PageRange before = paging.lastPage();
        const QString viewBefore = viewText(paging, before);
        const JournalPaging::Jump jump = paging.jumpTo(typed);
        QVERIFY(!jump.shown);
        QCOMPARE(jump.refusal, message);
        // The old range is passed in again, so a difference can come just from the buttons or
        // current page; the page start is therefore compared separately below.
        QCOMPARE(viewText(paging, before), viewBefore);
        QCOMPARE(paging.journalPageStart(), before.firstRecord);
    }

    // A jump right after the record count changed (a save that began a new page) is measured against the
    // new count, not the pages of the view before.
    void jumpAfterTheRecordCountChanged()
    {
        // 40 records fill two pages, so page 3 exists only once the count becomes 41, and it then
        // holds the single record 41.
        JournalPaging paging = pagingOf(40, 20);
        paging.lastPage();
        paging.setRecordCount(41);
        const JournalPaging::Jump jump = paging.jumpTo(QStringLiteral("3"));
        // Compared before the optional is checked, so a refused jump fails with its message
        // printed.
        QCOMPARE(jump.refusal, QString());
        QVERIFY(jump.shown);
        QCOMPARE(viewText(paging, *jump.shown), QStringLiteral("41+1 FP-- 3"));
        // A jump also works on a fresh object on which no page has been shown.
        QVERIFY(pagingOf(41, 20).jumpTo(QStringLiteral("2")).shown);
    }

    void pageSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size"); // 0: refused
        QTest::newRow("20") << "20" << 20;
        QTest::newRow("blanks") << " 5 " << 5;
        QTest::newRow("1") << "1" << 1;
        // This is the largest size accepted; the next row, one higher, is refused.
        QTest::newRow("9999") << "9999" << 9999;
        QTest::newRow("10000") << "10000" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("-3") << "-3" << 0;
        QTest::newRow("2.5") << "2.5" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void pageSizes()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        // A refused text gives no value, which value_or turns into the 0 that marks refusal in the
        // size column. Since 0 is itself refused, the marker cannot be confused with a real size.
        QCOMPARE(JournalPaging::parsePageSize(typed).value_or(0), size);
        JournalPaging paging;
        QCOMPARE(paging.setPageSize(size), size != 0);
        // Passing 0 must return false and leave the default size in force.
        QCOMPARE(paging.journalPageSize(), size != 0 ? size : JournalPaging::defaultPageSize);
    }
};

TOLVANE_TEST(JournalPagingTest)
#include "JournalPagingTest.moc"

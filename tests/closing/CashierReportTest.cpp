/*
 * Checks the cashier's period report stage by stage: counting the journal's records by kind,
 * recomputing the totals and closing balances, laying figures and counts out as cells, and filling
 * a report template with those cells. The counting tests append records to a journal in a
 * temporary run directory and read them back through its table, while the recomputing and layout
 * tests work on values in memory. The layout and template tests use the same ten figures, so a
 * cell asked for in one can be compared with the cell found in the grid of the other.
 */
#include "closing/CashierReport.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "closing/KindCounts.h"
#include "platform/GridReport.h"
#include "store/RunPaths.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

class CashierReportTest : public QObject
{
    Q_OBJECT
private slots:
    // A kind is an index into KindCounts::counts and follows from which of the four amounts are
    // set. Two amounts that form a transfer make one record of one kind: cash in with bank out
    // counts once as kind 4, not once each as kinds 0 and 3.
    void countsRecordsByKind_data()
    {
        QTest::addColumn<QStringList>("amounts"); // cash in, cash out, bank in, bank out
        QTest::addColumn<int>("kind"); // -1: counted in no kind
        QTest::newRow("cash income") << QStringList({u"5.00"_qs, u"0"_qs, u"0"_qs, u"0"_qs}) << 0;
        QTest::newRow("cash expense") << QStringList({u"0"_qs, u"5.00"_qs, u"0"_qs, u"0"_qs}) << 1;
        QTest::newRow("bank income") << QStringList({u"0"_qs, u"0"_qs, u"5.00"_qs, u"0"_qs}) << 2;
        QTest::newRow("bank expense") << QStringList({u"0"_qs, u"0"_qs, u"0"_qs, u"5.00"_qs}) << 3;
        QTest::newRow("cash from the bank") << QStringList({u"5.00"_qs, u"0"_qs, u"0"_qs, u"5.00"_qs}) << 4;
        QTest::newRow("cash into the bank") << QStringList({u"0"_qs, u"5.00"_qs, u"5.00"_qs, u"0"_qs}) << 5;
        QTest::newRow("all zero (a deleted entry)") << QStringList({u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}) << -1;
        // Only the exact text "0" holds no amount.
        QTest::newRow("0.00 is set") << QStringList({u"0.00"_qs, u"0"_qs, u"0"_qs, u"0"_qs}) << 0;
    }
    void countsRecordsByKind()
    {
        QFETCH(QStringList, amounts);
        QFETCH(int, kind);
        TempRunDirectory run;
        JournalPeriod period(run);
        TestEntry bankIncome; // a first record of another kind, so that the last one decides lastKind
        bankIncome.bankIn = QStringLiteral("1.00");
        QVERIFY(period.append(bankIncome));
        TestEntry entry;
        entry.cashIn = amounts[0];
        entry.cashOut = amounts[1];
        entry.bankIn = amounts[2];
        entry.bankOut = amounts[3];
        entry.status = QStringLiteral("结账"); // the status does not matter
        QVERIFY(period.append(entry));

        const KindCounts counts = countRecordsByKind(period.table());
        // The bank income appended first already stands at index 2. For the row of kind 2 this
        // becomes {0, 0, 2, 0, 0, 0}; for the all-zero row it stays as it is.
        std::array<int, 6> expected {0, 0, 1, 0, 0, 0};
        if (kind >= 0)
            ++expected[std::size_t(kind)];
        QCOMPARE(counts.counts, expected);
        QCOMPARE(counts.total(), kind >= 0 ? 2 : 1);
        // A record of no kind leaves lastKind alone, so after the all-zero entry it is still 2
        // from the bank income.
        QCOMPARE(counts.lastKind, std::optional<int>(kind >= 0 ? kind : 2));
        QCOMPARE(counts.problem, QString());
    }

    void countsNothingInAnEmptyPeriod()
    {
        TempRunDirectory run;
        JournalPeriod period(run);
        const KindCounts counts = countRecordsByKind(period.table());
        QCOMPARE(counts.total(), 0);
        // No last kind has to be distinct from kind 0, which is a cash income.
        QCOMPARE(counts.lastKind, std::nullopt);
    }

    void recomputesTheFigures_data()
    {
        QTest::addColumn<QStringList>("given"); // opening cash, opening bank, cash in, bank in, cash out, bank out
        QTest::addColumn<QStringList>("expected"); // cash total, bank total, closing cash, closing bank
        // A total is opening plus income, a closing balance is the total less expense: cash 100.00
        // + 20.00 = 120.00, less 5.50 is 114.50; bank 50.00 + 30.00 = 80.00, less 80.00 is 0.00.
        QTest::newRow("plain") << QStringList({u"100.00"_qs, u"50.00"_qs, u"20.00"_qs, u"30.00"_qs, u"5.50"_qs,
            u"80.00"_qs}) << QStringList({u"120.00"_qs, u"80.00"_qs, u"114.50"_qs, u"0.00"_qs});
        // Text that is no number counts as zero, and half a cent goes away from zero: 1 + 0 -
        // 2.345 is -1.345, shown as -1.35.
        QTest::newRow("rounded to cents, negative closing")
            << QStringList({u"0.005"_qs, u"1"_qs, u"0.004"_qs, u"x"_qs, u"0"_qs, u"2.345"_qs})
            << QStringList({u"0.01"_qs, u"1.00"_qs, u"0.01"_qs, u"-1.35"_qs});
        QTest::newRow("no -0.00") << QStringList({u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs})
                                  << QStringList({u"0.00"_qs, u"0.00"_qs, u"0.00"_qs, u"0.00"_qs});
    }
    void recomputesTheFigures()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        CashierFigures f;
        f.openingCash = given[0];
        f.openingBank = given[1];
        f.cashIn = given[2];
        f.bankIn = given[3];
        f.cashOut = given[4];
        f.bankOut = given[5];
        // Works in place: the six given texts are read and the four result texts are filled in the
        // same struct.
        recomputeCashierReport(f);
        QCOMPARE(QStringList({f.cashTotal, f.bankTotal, f.closingCash, f.closingBank}), expected);
        QCOMPARE(cashierAmountText(u" 1,234.5 "_qs), QStringLiteral("1234.50"));
    }

    void mapsTheCellsOfBothCopies()
    {
        // The ten figures all differ, so that one put into a wrong cell shows.
        CashierFigures f {u"1.00"_qs, u"2.00"_qs, u"3.00"_qs, u"4.00"_qs, u"5.00"_qs, u"6.00"_qs, u"7.00"_qs,
            u"8.00"_qs, u"9.00"_qs, u"10.00"_qs};
        KindCounts counts;
        counts.counts = {1, 2, 3, 4, 5, 6};
        const QList<ReportCell> cells
            = cashierReportCells(f, counts, u"某某村委会"_qs, u"2021年3月1日-2021年3月31日"_qs);
        // A cell that was not produced reads as "(none)", which keeps it apart from a cell with
        // empty text.
        const auto at = [&cells](int row, int column) {
            for (const ReportCell &cell : cells)
                if (cell.row == row && cell.column == column)
                    return cell.text;
            return QStringLiteral("(none)");
        };
        // The sheet carries the report twice, the second copy 20 rows below the first, with the
        // same texts in both.
        for (const int offset : {0, 20}) {
            QCOMPARE(at(2 + offset, 1), QStringLiteral("单位：某某村委会"));
            QCOMPARE(at(2 + offset, 3), QStringLiteral("2021年3月1日-2021年3月31日"));
            QCOMPARE(at(4 + offset, 2), QStringLiteral("1.00"));
            QCOMPARE(at(4 + offset, 3), QStringLiteral("2.00"));
            QCOMPARE(at(4 + offset, 4), QStringLiteral("现金收入1笔，现金支出2笔；"));
            QCOMPARE(at(5 + offset, 4), QStringLiteral("银行收入3笔，银行支出4笔；"));
            QCOMPARE(at(6 + offset, 2), QStringLiteral("5.00"));
            QCOMPARE(at(6 + offset, 4), QStringLiteral("银行取现金5笔，现金存银行6笔；"));
            QCOMPARE(at(7 + offset, 3), QStringLiteral("8.00"));
            // The sum of the six counts: 1 + 2 + 3 + 4 + 5 + 6.
            QCOMPARE(at(7 + offset, 4), QStringLiteral("总计21笔。"));
            QCOMPARE(at(8 + offset, 2), QStringLiteral("9.00"));
            QCOMPARE(at(8 + offset, 3), QStringLiteral("10.00"));
        }
        // 16 cells for each copy. The loop compares 12 of them, so this total also notices a cell
        // that is missing or surplus among the rest.
        QCOMPARE(cells.size(), 32);
    }

    void fillsTheTemplate()
    {
        TempRunDirectory run;
        // The template is looked up below the run directory, so it has to be there before the
        // report is built.
        QVERIFY(run.addReportTemplates());
        CashierFigures f {u"1.00"_qs, u"2.00"_qs, u"3.00"_qs, u"4.00"_qs, u"5.00"_qs, u"6.00"_qs, u"7.00"_qs,
            u"8.00"_qs, u"9.00"_qs, u"10.00"_qs};
        GridReport grid;
        QString error;
        QVERIFY2(buildCashierReport(grid, RunPaths(run.path()).cashierReportTemplatePath(),
                     cashierReportCells(f, KindCounts {}, u"某某村委会"_qs, u"2021年3月1日-2021年3月31日"_qs), &error),
            qPrintable(error));
        // Each value is the first row of a copy: first + 1 is the unit row and first + 7 the
        // closing row, rows 2 and 8 in the layout test above.
        for (const int first : cashierReportCopyRows) {
            QCOMPARE(grid.cellText(first + 1, 1), QStringLiteral("单位：某某村委会"));
            QCOMPARE(grid.cellText(first + 7, 3), QStringLiteral("10.00"));
            QCOMPARE(grid.cell(first, 1).textSize, 60);
            QCOMPARE(grid.cell(first, 1).textStyle, 5);
            QCOMPARE(grid.cell(first + 3, 2).alignment, 6); // the amounts
            QCOMPARE(grid.cell(first + 1, 1).alignment, 4);
        }
        const PageSettings page = grid.readPageSettings();
        QCOMPARE(QList<int>({page.field(1), page.field(2), page.field(3), page.field(4), page.field(5), page.field(6),
                     page.field(18)}),
            QList<int>({2, 0, 200, 80, 10, 10, 0}));

        // A template that does not exist makes the build return false with a message about the
        // template, even though the grid was filled before.
        QVERIFY(!buildCashierReport(grid, run.file(u"无此模板.grd"_qs), {}, &error));
        QVERIFY2(error.startsWith(QStringLiteral("报表模板")), qPrintable(error));
    }
};

TOLVANE_TEST(CashierReportTest)
#include "CashierReportTest.moc"

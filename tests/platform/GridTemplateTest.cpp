/*
 * Checks how a grid is filled from a template written as JSON, either from text in memory or from
 * a file. A good template sets size, widths, heights, cells, merges, areas, heading rows and page
 * fields. A refused one makes the loader return false, put its reason into the error text and
 * leave the grid without rows. Several tests size the grid beforehand, so that anything left over
 * from before would show. The last tests load the templates that layOutRunDirectory puts into a
 * folder.
 */
#include "FuzzRegressions.h"
#include "TestRegistry.h"
#include "app/RunDirectory.h"
#include "platform/GridReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;

namespace {

// The added text goes in just before the closing brace, so it must be empty or start with a comma.
// The size of 3 rows by 2 columns is what the tests for cells, merges and ranges outside the grid
// count on.
QByteArray minimalTemplate(const QByteArray &more)
{
    return R"({"format": "tolvane-grid 1", "rows": 3, "columns": 2)" + more + "}";
}

} // namespace

class GridTemplateTest : public QObject
{
    Q_OBJECT
private slots:
    void readsEveryPartOfATemplate()
    {
        GridReport grid;
        // Starts larger than the template, so the later size checks show that loading replaces the
        // old grid and does not add to it.
        grid.resetGrid(9, 9);
        QString error;
        // Cells are addressed as "row,column", ranges as "first-last" or a single number, and
        // blocks as "row,column,rows,columns". The text is parsed directly; no file of the given
        // name exists.
        QVERIFY2(grid.loadGridTemplateText(minimalTemplate(R"(,
            "columnWidths": {"1": 120, "2": 450},
            "rowHeights": {"1-2": 80},
            "cells": {"1,1": "标题", "3,2": "第一行\r\n第二行"},
            "merges": ["1,1,1,2"],
            "areas": [{"block": "2,1,2,2", "size": 30, "style": 5, "align": 6, "borders": 63},
                      {"block": "3,2,1,1", "align": 4}],
            "headingRows": "2",
            "page": {"orientation": 1, "topMargin": 200, "rowsPerPage": -1}
        )"),
                     QStringLiteral("t.grd"), &error),
            qPrintable(error));
        QCOMPARE(grid.gridRowCount(), 3);
        QCOMPARE(grid.gridColumnCount(), 2);
        QCOMPARE(grid.columnWidth(2), 450);
        QCOMPARE(grid.rowHeight(2), 80);
        // The range "1-2" leaves row 3 out, so it keeps the automatic height.
        QCOMPARE(grid.rowHeight(3), GridReport::automaticHeight);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("标题"));
        // The line break is an escape in the JSON text and must arrive in the cell as carriage
        // return and line feed.
        QCOMPARE(grid.cellText(3, 2), QStringLiteral("第一行\r\n第二行"));
        // A merge is found from any cell it covers, here from its second column.
        QCOMPARE(grid.mergeAt(1, 2), (GridBlock {1, 1, 1, 2}));
        QCOMPARE(grid.cell(3, 1).textStyle, 5);
        // Areas apply in the order they are listed. The first gives rows 2 and 3 alignment 6, the
        // second then sets 4 on (3,2) alone, so (3,1) keeps 6.
        QCOMPARE(grid.cell(3, 1).alignment, 6);
        QCOMPARE(grid.cell(3, 2).alignment, 4);
        QVERIFY(grid.cell(2, 1).lineTop && grid.cell(3, 2).lineBottom);
        // The line between rows 1 and 2 was drawn as the top of row 2; the cell above it has no
        // bottom edge of its own.
        QVERIFY(!grid.cell(1, 1).lineBottom);
        QCOMPARE(grid.headingRows(), (GridRowRange {2, 1}));
        const PageSettings page = grid.readPageSettings();
        QCOMPARE(page.field(PageSettings::Orientation), 1);
        QCOMPARE(page.field(PageSettings::TopMargin), 200);
        QCOMPARE(page.field(PageSettings::RowsPerPage), -1);
        // A page field that the template does not name has the value of a fresh PageSettings.
        QCOMPARE(page.field(PageSettings::BottomMargin), PageSettings().field(PageSettings::BottomMargin));
    }

    void aMissingTemplateIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cnbgd.grd"));
        GridReport grid;
        // Gives the grid rows to lose: after the failed load it must be empty, not still two by
        // two.
        grid.resetGrid(2, 2);
        QString error;
        QVERIFY(!grid.loadGridTemplate(path, &error));
        QCOMPARE(error, QStringLiteral("报表模板") + path + QStringLiteral("不存在。"));
        QCOMPARE(grid.gridRowCount(), 0);
    }

    void aBadTemplateIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // This row and the next two are not valid JSON, and the reason says at which byte reading
        // stopped.
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("字节处有误");
        // The length is given because the bytes begin with a zero, where a length measured from
        // the string would end at once. 13 takes in the closing zero as well.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe garbage\x01", 13) << QStringLiteral("字节处有误");
        QTest::newRow("cut short") << QByteArray(R"({"format": "tolvane-grid 1", "rows": 3,)")
                                   << QStringLiteral("字节处有误");
        QTest::newRow("an array") << QByteArray("[1, 2]") << QStringLiteral("不是本程序的报表模板");
        QTest::newRow("no format") << QByteArray(R"({"rows": 3, "columns": 2})")
                                   << QStringLiteral("不是本程序的报表模板");
        // From here on the JSON itself is well formed, and the reason quotes the key or address
        // that was refused.
        QTest::newRow("rows negative") << QByteArray(R"({"format": "tolvane-grid 1", "rows": -3, "columns": 2})")
                                       << QStringLiteral("\"rows\"");
        QTest::newRow("rows huge") << QByteArray(R"({"format": "tolvane-grid 1", "rows": 1e12, "columns": 2})")
                                   << QStringLiteral("\"rows\"");
        // A number written as text is refused, not converted.
        QTest::newRow("rows a text") << QByteArray(R"({"format": "tolvane-grid 1", "rows": "3", "columns": 2})")
                                     << QStringLiteral("\"rows\"");
        QTest::newRow("cell outside") << minimalTemplate(R"(, "cells": {"4,1": "x"})") << QStringLiteral("\"4,1\"");
        QTest::newRow("cell not a text") << minimalTemplate(R"(, "cells": {"1,1": 5})") << QStringLiteral("\"1,1\"");
        QTest::newRow("cell address") << minimalTemplate(R"(, "cells": {"a": "x"})") << QStringLiteral("\"a\"");
        // Four rows do not fit into three. mergeCells would clip such a block, but a template that
        // names one is refused.
        QTest::newRow("merge outside") << minimalTemplate(R"(, "merges": ["1,1,4,1"])")
                                       << QStringLiteral("\"1,1,4,1\"");
        // Unknown keys are errors, so a misspelt key cannot pass without being noticed.
        QTest::newRow("area unknown key")
            << minimalTemplate(R"(, "areas": [{"block": "1,1,1,1", "colour": 3}])") << QStringLiteral("\"colour\"");
        // There is no key or address to quote here, so the reason just speaks of an area.
        QTest::newRow("area without block") << minimalTemplate(R"(, "areas": [{"size": 3}])") << QStringLiteral("区域");
        QTest::newRow("width range reversed")
            << minimalTemplate(R"(, "columnWidths": {"2-1": 100})") << QStringLiteral("\"2-1\"");
        // Beyond every whole number a length or count can be, and beyond the grid by more than an int holds.
        QTest::newRow("height beyond any number")
            << minimalTemplate(R"(, "rowHeights": {"1": 1e300})") << QStringLiteral("\"1\"");
        QTest::newRow("rows not a number")
            << QByteArray(R"({"format": "tolvane-grid 1", "rows": -1e300, "columns": 2})")
            << QStringLiteral("\"rows\"");
        // 2147483647 is the largest 32-bit int. Start plus count would be 4294967294, which an int
        // cannot hold, so a bounds check that added the two as ints would overflow.
        QTest::newRow("merge beyond every row")
            << minimalTemplate(R"(, "merges": ["2147483647,1,2147483647,1"])") << QStringLiteral("合并区");
        QTest::newRow("area beyond every column")
            << minimalTemplate(R"(, "areas": [{"block": "1,2147483647,1,2147483647", "size": 3}])")
            << QStringLiteral("区域");
        QTest::newRow("height negative") << minimalTemplate(R"(, "rowHeights": {"1": -5})") << QStringLiteral("\"1\"");
        QTest::newRow("page field unknown")
            << minimalTemplate(R"(, "page": {"colour": 1})") << QStringLiteral("\"colour\"");
        QTest::newRow("page a list") << minimalTemplate(R"(, "page": [1, 2])") << QStringLiteral("\"page\"");
        // Row 7 is past the third row: like merges, heading rows in a template are not clipped to
        // the grid.
        QTest::newRow("heading rows outside")
            << minimalTemplate(R"(, "headingRows": "2-7")") << QStringLiteral("\"headingRows\"");
    }
    void aBadTemplateIsRefusedWithItsReason()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.grd"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing writes out what QFile still buffers; the loader opens the path on its own and
        // must find all the bytes.
        file.close();
        GridReport grid;
        grid.resetGrid(2, 2);
        QString error;
        QVERIFY(!grid.loadGridTemplate(path, &error));
        // The message has two parts: a fixed opening with the path, then the reason that belongs
        // to the data row.
        QVERIFY2(error.startsWith(QStringLiteral("报表模板") + path + QStringLiteral("无法读取：")), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(grid.gridRowCount(), 0);
        QCOMPARE(grid.gridColumnCount(), 0);
    }

    // Templates that once broke the reader under the fuzzer are refused like any bad one.
    void aTemplateThatBrokeTheReaderIsRefused_data() { test::addFuzzRegressionRows({QStringLiteral("template")}); }
    void aTemplateThatBrokeTheReaderIsRefused()
    {
        QFETCH(QString, input);
        GridReport grid;
        QString error;
        // The input is handed over as a path. The data rows bring no reason of their own, so the
        // test asks for the wording of an unreadable template and an empty grid.
        QVERIFY(!grid.loadGridTemplate(input, &error));
        QVERIFY2(error.contains(QStringLiteral("无法读取")), qPrintable(error));
        QCOMPARE(grid.gridRowCount(), 0);
    }

    // A folder where the template should be is no template either.
    void aFolderIsNoTemplate()
    {
        QTemporaryDir dir;
        GridReport grid;
        QString error;
        QVERIFY(!grid.loadGridTemplate(dir.path(), &error));
        // The path does exist, yet the message is the one for a missing file, not the one for a
        // template that cannot be read.
        QVERIFY(error.endsWith(QStringLiteral("不存在。")));
    }

    // The two templates the program ships hold the cells that the cashier report and the public notice
    // write, and the first start lays them out.
    void theShippedTemplatesAreLaidOutAndLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        // The comparison is exact, so the spaces between the characters of a title count.
        QTest::newRow("cashier report") << QStringLiteral("cnbgd.grd") << 30 << QStringLiteral("出 纳 报 告 单");
        QTest::newRow("public notice") << QStringLiteral("cnbgd1.grd") << 31 << QStringLiteral("财 务 公 示");
    }
    void theShippedTemplatesAreLaidOutAndLoad()
    {
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(QString, title);
        QTemporaryDir dir;
        // The folder is empty before this call, so the template loaded below is one that the
        // layout wrote.
        QVERIFY(layOutRunDirectory(dir.path()));
        GridReport grid;
        QString error;
        QVERIFY2(grid.loadGridTemplate(dir.filePath(name), &error), qPrintable(error));
        QCOMPARE(grid.gridRowCount(), rows);
        QCOMPARE(grid.gridColumnCount(), 4);
        QCOMPARE(grid.cellText(1, 1), title);
        // Both templates must keep these texts in rows 4 and 8 of the first column, whatever their
        // number of rows.
        QCOMPARE(grid.cellText(4, 1), QStringLiteral("上期结余"));
        QCOMPARE(grid.cellText(8, 1), QStringLiteral("本期结余"));
        QCOMPARE(grid.cellText(2, 1), QString()); // the program writes the unit
        // The title spans all four columns of the first row.
        QCOMPARE(grid.mergeAt(1, 4), (GridBlock {1, 1, 1, 4}));
        QVERIFY(grid.cell(3, 1).lineTop && grid.cell(8, 4).lineBottom);
    }

    void anExistingTemplateIsKeptByTheLayout()
    {
        QTemporaryDir dir;
        QFile own(dir.filePath(QStringLiteral("cnbgd.grd")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        // This template has 3 rows and the shipped one of the same name 30, so the row count at
        // the end tells which of the two was loaded.
        own.write(minimalTemplate({}));
        own.close();
        // Finding a file already there is not a failure: the layout still returns true.
        QVERIFY(layOutRunDirectory(dir.path()));
        GridReport grid;
        QVERIFY(grid.loadGridTemplate(dir.filePath(QStringLiteral("cnbgd.grd"))));
        QCOMPARE(grid.gridRowCount(), 3);
    }
};

TOLVANE_TEST(GridTemplateTest)

#include "GridTemplateTest.moc"

/*
 * Imports ledger workbooks through the journal window's menu and checks that an import is all or
 * nothing, by the last message and the records in the period's table. Each test writes a workbook,
 * queues its path with the file chooser and triggers the menu action. The import dialog is modal,
 * so trigger() returns only once it has closed. The steps to take inside it are therefore handed
 * to ModalWatcher beforehand.
 */
#include "closing/ExcelImportWindow.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestRegistry.h"
#include "platform/SpreadsheetWriter.h"
#include "store/JournalRecord.h"

#include <QTableView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QStringList titles {u"序号"_qs, u"事由"_qs, u"现金收入"_qs, u"现金支出"_qs, u"银行收入"_qs, u"银行支出"_qs};

// A ledger as our own export writes it: every cell a text cell.
bool writeLedger(const QString &path, const QList<QStringList> &rows)
{
    SpreadsheetWriter writer;
    // Rows count from 0 here, so the titles take row 0 and ledger row n lands in row n.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!writer.writeText(r, c, rows[r][c]))
                return false;
    return writer.saveAs(path);
}

} // namespace

class ExcelImportWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void importsEveryRowThroughTheSave_data()
    {
        // An empty `reasons` means that no record may be saved.
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("reasons"); // of the records saved, in order
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<bool>("closed");
        QTest::newRow("two kinds") << QList<QStringList> {titles,
            {u"1"_qs, u"备用金"_qs, u"1,000"_qs, u""_qs, u""_qs, u""_qs},
            {u"2"_qs, u"存现"_qs, u""_qs, u"50"_qs, u"50"_qs, u""_qs}}
                                   << QStringList {u"备用金"_qs, u"存现"_qs} << u"台账.xlsx台账 2 笔，成功导入系统。"_qs
                                   << true;
        // The second row takes 100 into cash but only 99.99 out of the bank. The first row is
        // valid by itself, yet it must not be saved either.
        QTest::newRow("a row that fits no kind")
            << QList<QStringList> {titles, {u"1"_qs, u"备用金"_qs, u"100"_qs, u""_qs, u""_qs, u""_qs},
                   {u"2"_qs, u"取现"_qs, u"100"_qs, u""_qs, u""_qs, u"99.99"_qs}}
            << QStringList() << u"第 2 行台账不符合规范要求，修正后再操作，导入失败。"_qs << false;
        QTest::newRow("only the titles") << QList<QStringList> {titles} << QStringList()
                                         << u"台账.xlsx台账 0 笔，成功导入系统。"_qs << true;
    }
    void importsEveryRowThroughTheSave()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, reasons);
        QFETCH(QString, lastMessage);
        QFETCH(bool, closed);
        JournalWindowFixture f;
        const QString path = f.run.file(u"台账.xlsx"_qs);
        QVERIFY(writeLedger(path, rows));
        f.run.fileChooser.paths << path;
        f.open();
        bool stillOpen = false;
        ModalWatcher watcher;
        watcher.then([&](QDialog *d) {
            auto *window = static_cast<ExcelImportWindow *>(d);
            window->onOpenWorkbookClicked();
            window->onImportClicked();
            // After a refused import the window stays open, and it has to be closed here or
            // trigger() would not return.
            stillOpen = window->isVisible();
            if (stillOpen)
                window->reject();
        });
        f.menuAction(u"导入Excle"_qs)->trigger();
        QCOMPARE(watcher.seen.first(), u"ExcelImportWindow"_qs);
        QCOMPARE(f.run.prompter.lastText(), lastMessage);
        QCOMPARE(stillOpen, !closed);
        QCOMPARE(f.period.table().recordCount(), qint64(reasons.size()));
        // Records are numbered from 1, the list from 0.
        for (int i = 0; i < reasons.size(); ++i)
            QCOMPARE(f.period.field(i + 1, JournalField::Reason), reasons[i]);
        // Just the "two kinds" row has two reasons. Its 1,000 is stored as 1000.00, and the move
        // of 50 from cash to bank gets kind 5.
        if (reasons.size() == 2) {
            QCOMPARE(f.period.field(1, JournalField::CashIn), u"1000.00"_qs);
            QCOMPARE(f.period.field(2, JournalField::Kind), u"5"_qs);
        }
    }
    // The second row's save fails as on a full disk: the first row is undone with it.
    void aSaveThatFailsUndoesTheWholeImport()
    {
        JournalWindowFixture f;
        const QString path = f.run.file(u"台账.xlsx"_qs);
        QVERIFY(writeLedger(path,
            {titles, {u"1"_qs, u"备用金"_qs, u"1,000"_qs, u""_qs, u""_qs, u""_qs},
                {u"2"_qs, u"存现"_qs, u""_qs, u"50"_qs, u"50"_qs, u""_qs}}));
        f.run.fileChooser.paths << path;
        f.open();
        // The trigger lets 备用金 in and refuses 存现, so the failure comes when one record is already
        // written. ABORT undoes just the statement that failed, so the first record disappears
        // only if the import rolls back as a whole.
        QVERIFY(f.period.runSql("CREATE TRIGGER refuse_second BEFORE INSERT ON records WHEN NEW.c2 = '存现' "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        ModalWatcher watcher;
        watcher.then([&](QDialog *d) {
            auto *window = static_cast<ExcelImportWindow *>(d);
            window->onOpenWorkbookClicked();
            window->onImportClicked();
        });
        f.menuAction(u"导入Excle"_qs)->trigger();
        // Only the start is compared, as the reason for the failure follows the colon.
        QVERIFY2(f.run.prompter.lastText().startsWith(u"台账.xlsx台账没有导入，本期账目没有改动："_qs),
            qPrintable(f.run.prompter.lastText()));
        QCOMPARE(f.period.table().recordCount(), 0);
    }
};

TOLVANE_TEST(ExcelImportWindowTest)
#include "ExcelImportWindowTest.moc"

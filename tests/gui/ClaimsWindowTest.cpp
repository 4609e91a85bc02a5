/*
 * Drives the claims and assets window through its own widgets and checks the outcome on screen, in
 * the scripted prompter's messages and in the records of the claims table. All tests but the last
 * build a fresh Window, which fills the table in a temporary run directory and only then shows the
 * form, so the lists open on known accounts. Controls are looked up by object name and clicked as
 * a user would click them. Finding an account makes it current, and several tests turn on when
 * that state is gained, kept or lost. The last test starts from the journal window instead and
 * only checks that its toolbar leads here.
 */
#include "ledger/ClaimsWindow.h"
#include "ClaimsFile.h"
#include "ControlLookup.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "PdfText.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "XlsxSheet.h"
#include "ledger/ClaimPicturesWindow.h"
#include "platform/PdfPrinter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The amount is in cents, so entryOf(100) stands for 1.00. The last three fields stay empty, so a
// picture read back from a record can only be one that the test itself staged.
ClaimEntry entryOf(qint64 cents)
{
    return ClaimEntry {QStringLiteral("2021年3月1日"), QStringLiteral("7"), Money::fromCents(cents),
        QStringLiteral("借款"), QString(), QByteArray(), QByteArray()};
}

// The book's claims table with two receivables (甲 in two records) and a fixed asset, and the window on it.
class Window
{
public:
    // Member order matters: claims needs run, and filled is computed from the table that claims
    // holds. The window is built in the body, once the table has its accounts, and being the last
    // member it is destroyed first, while the state it refers to still exists.
    Window() : claims(run), filled(fill(claims.table()))
    {
        window = std::make_unique<ClaimsWindow>(*run.state);
        window->show();
    }

    // Returns false as soon as one ledger call fails: the && chains and the loop condition skip
    // the rest, and the tests check the result through filled. Records are taken as they are
    // needed: 甲 opens record 1 and 电脑 record 2, the later entries of 甲 run over into record 3, and
    // 乙 gets record 4. The record numbers in the tests rest on this order.
    static bool fill(RecordTable &table)
    {
        ClaimsLedger ledger(table);
        bool written = ledger.openClaimAccount(ClaimKind::receivable, u"甲"_qs, Money::fromCents(10000), entryOf(0))
            && ledger.openClaimAccount(ClaimKind::fixedAsset, u"电脑"_qs, Money::fromCents(500000), entryOf(0));
        // An Expense entry raises a receivable's balance, so 甲 goes from 100.00 to 100.00 + 6 x
        // 1.00 = 106.00. With the opening entry that makes seven entries: five fill record 1 and
        // the other two go to record 3, which is why the last balance is found at balance(2)
        // there.
        for (int i = 0; i < 6 && written; ++i)
            written = ledger.appendClaimEntry(1, ClaimKind::receivable, ClaimDirection::Expense, entryOf(100));
        return written && ledger.openClaimAccount(ClaimKind::receivable, u"乙"_qs, Money(), entryOf(0));
    }

    template<typename T> T *control(const char *name) const
    {
        return findControl<T>(window.get(), QString::fromUtf8(name));
    }
    QString text(const char *name) const { return control<QLineEdit>(name)->text(); }
    void click(const char *name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Selects an account the way a user does, which also makes it the current one. The click is
    // sent to the viewport because visualRect() gives the cell in viewport coordinates and the
    // viewport is what receives a table view's mouse events. The window has to be shown first, so
    // that the cell has a place to be clicked.
    void chooseRow(int row) const
    {
        auto *list = control<QTableView>("超级列表框1");
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads the model's display text and not the painted cell, so a narrow column that cuts the
    // text short does not affect the comparison.
    QString cell(const char *list, int row, int column) const
    {
        return control<QTableView>(list)->model()->index(row, column).data().toString();
    }
    int rows(const char *list) const { return control<QTableView>(list)->model()->rowCount(); }
    // Separators are actions too and count in the index: 0 is 浏览, 2 is 打印, 3 is 导出Excle and 5 is
    // 关闭.
    QAction *tool(int index) const { return control<QToolBar>("工具条1")->actions().at(index); }

    TempRunDirectory run;
    ClaimsFile claims;
    const bool filled;
    std::unique_ptr<ClaimsWindow> window;
};

} // namespace

class ClaimsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsTheFormOfTheWindow()
    {
        Window w;
        QVERIFY(w.filled);
        QCOMPARE(w.window->windowTitle(), u"权债资产"_qs);
        QVERIFY(w.window->isModal());
        QCOMPARE(w.control<QGroupBox>("分组框1")->title(), u"项 目 选 择"_qs);
        QStringList radios; // left to right
        // Walking the layout and not the object names checks the order on screen, where 单选框4
        // stands before 单选框3.
        const QLayout *kinds = w.control<QGroupBox>("分组框1")->layout();
        for (int i = 0; i < kinds->count(); ++i) {
            // A layout item that is not a radio button adds an empty string, so the comparison
            // below fails with the whole list shown instead of a null pointer being used.
            const auto *radio = qobject_cast<QRadioButton *>(kinds->itemAt(i)->widget());
            radios << (radio ? radio->objectName() + u'/' + radio->text() : QString());
        }
        QCOMPARE(radios,
            (QStringList {u"单选框1/应  收"_qs, u"单选框2/应  付"_qs, u"单选框4/专  项"_qs, u"单选框3/固定资产"_qs}));
        QVERIFY(w.control<QRadioButton>("单选框1")->isChecked());
        QVERIFY(w.control<QCheckBox>("选择框1")->isChecked());
        QCOMPARE(w.control<QCheckBox>("选择框1")->text(), u"余额为 0"_qs);
        QStringList tools;
        for (QAction *action : w.control<QToolBar>("工具条1")->actions())
            tools << (action->isSeparator() ? u"|"_qs : action->text() + u'/' + action->toolTip());
        QCOMPARE(tools,
            (QStringList {
                u"浏览/浏览"_qs, u"|"_qs, u"打印/打印"_qs, u"导出Excle/导出Excle"_qs, u"|"_qs, u"关闭/关闭"_qs}));
        // Joins each column's title with its width, as in 序号/42, so one comparison covers the
        // order, wording and size of the columns.
        const auto titles = [&](const char *name) {
            QStringList texts;
            auto *list = w.control<QTableView>(name);
            for (int c = 0; c < list->model()->columnCount(); ++c)
                texts << list->model()->headerData(c, Qt::Horizontal).toString() + u'/'
                        + QString::number(list->columnWidth(c));
            return texts;
        };
        QCOMPARE(titles("超级列表框1"), (QStringList {u"序号/42"_qs, u" 名   称/98"_qs, u" 金   额/88"_qs}));
        QCOMPARE(titles("超级列表框2"),
            (QStringList {u"   期   间/120"_qs, u"编号/42"_qs, u" 金  额/80"_qs, u"    事       由/184"_qs,
                u" 余  额/80"_qs, u" 备 注/66"_qs}));
        // 甲 fills two records but is listed once, beside 乙. The fixed asset belongs to another
        // kind and stays out.
        QCOMPARE(w.rows("超级列表框1"), 2);
        QCOMPARE(w.cell("超级列表框1", 0, 2), u"106"_qs);
        QCOMPARE(w.text("编辑框2"), u"乙"_qs); // the last account of the kind
    }

    // The row counts follow from the fixture: two receivables, one fixed asset, and nothing
    // payable or special.
    void kindsChangeTheCaptions_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("rows");
        QTest::newRow("应收") << u"单选框1"_qs << u"姓  名"_qs << u"应 收 款"_qs << 2;
        QTest::newRow("应付") << u"单选框2"_qs << u"姓  名"_qs << u"应 付 款"_qs << 0;
        QTest::newRow("固定资产") << u"单选框3"_qs << u"名  称"_qs << u"固定资产"_qs << 1;
        QTest::newRow("专项") << u"单选框4"_qs << u"名  称"_qs << u"专 项 款"_qs << 0;
    }
    void kindsChangeTheCaptions()
    {
        QFETCH(QString, radio);
        QFETCH(QString, label);
        QFETCH(QString, group);
        QFETCH(int, rows);
        Window w;
        QVERIFY(w.filled);
        // 应收 is already chosen when the window opens. Going to 应付 first makes the 应收 case a real
        // change of kind, so its captions are set anew and not just left from the start.
        w.control<QRadioButton>("单选框2")->click();
        w.control<QRadioButton>(radio.toUtf8().constData())->click();
        QCOMPARE(w.control<QLabel>("标签1")->text(), label);
        QCOMPARE(w.control<QLabel>("标签6")->text(), label);
        QCOMPARE(w.control<QGroupBox>("分组框4")->title(), group);
        QCOMPARE(w.rows("超级列表框1"), rows);
    }

    // Adjusting and deleting need an account found; they act on it.
    void adjustsOnlyTheChosenAccount()
    {
        Window w;
        QVERIFY(w.filled);
        QVERIFY(!w.control<QPushButton>("按钮3")->isEnabled());
        QVERIFY(!w.control<QPushButton>("按钮4")->isEnabled());
        // Choosing the row does what a find does: the name and balance go to the edit boxes, the
        // seven entries of 甲 fill the lower list, and the two buttons become usable.
        w.chooseRow(0);
        QCOMPARE(w.text("编辑框6"), u"甲"_qs);
        QCOMPARE(w.text("编辑框3"), u"106"_qs);
        QCOMPARE(w.rows("超级列表框2"), 7);
        QVERIFY(w.control<QPushButton>("按钮3")->isEnabled());
        // 80.5 is stored as 8050 cents and shown again without a trailing zero. It replaces the
        // balance of the last entry, the second one in record 3, and not that of the account's
        // first record.
        w.control<QLineEdit>("编辑框3")->setText(u"80.5"_qs);
        w.click("按钮3");
        QCOMPARE(w.run.prompter.texts(), (QStringList {u"调整应收款甲余额，操作成功。"_qs}));
        QCOMPARE(w.claims.amountField(3, ClaimField::balance(2)), Money::fromCents(8050));
        QCOMPARE(w.cell("超级列表框1", 0, 2), u"80.5"_qs);
        // A successful adjustment refreshes the list, so the account is no longer current and its
        // entries are gone from the lower list.
        QVERIFY(!w.control<QPushButton>("按钮3")->isEnabled());
        QCOMPARE(w.rows("超级列表框2"), 0);

        // The second half reaches its account by name through the find button, since the
        // adjustment left none current for deleting.
        w.control<QLineEdit>("编辑框6")->setText(u"乙"_qs);
        w.click("按钮5");
        w.click("按钮4");
        QCOMPARE(w.run.prompter.lastText(), u"应收款：乙，删除成功。"_qs);
        // Deleting leaves record 4 in the table with a changed Kind. That is enough to drop 乙 from
        // the list, and the record numbers of the other accounts do not move.
        QCOMPARE(w.claims.field(4, ClaimField::Kind), u"sc1"_qs);
        QCOMPARE(w.rows("超级列表框1"), 1);
        QVERIFY(!w.control<QPushButton>("按钮4")->isEnabled());
    }

    // Every refresh of the list, and a find that fails, leaves no account current: adjusting and deleting
    // wait for the next find.
    void refreshesLeaveNoAccountCurrent_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("kind") << 0 << QStringList();
        QTest::newRow("same kind again") << 1 << QStringList();
        QTest::newRow("zero balances") << 2 << QStringList();
        QTest::newRow("add") << 3 << QStringList {u"应收款：丙，新增成功。"_qs};
        QTest::newRow("浏览") << 4 << QStringList();
        QTest::newRow("failed find") << 5 << QStringList {u"未找到应收款中丁相关纪录。"_qs};
    }
    void refreshesLeaveNoAccountCurrent()
    {
        QFETCH(int, action);
        QFETCH(QStringList, messages);
        Window w;
        QVERIFY(w.filled);
        w.chooseRow(0);
        // Both buttons must be enabled before the action; otherwise finding them disabled
        // afterwards would prove nothing.
        QVERIFY(w.control<QPushButton>("按钮3")->isEnabled() && w.control<QPushButton>("按钮4")->isEnabled());
        switch (action) {
        case 0:
            w.control<QRadioButton>("单选框3")->click();
            break;
        // Clicking the radio button that is already checked changes no kind, yet it still
        // refreshes the list and drops the current account.
        case 1:
            w.control<QRadioButton>("单选框1")->click();
            break;
        case 2:
            w.control<QCheckBox>("选择框1")->click();
            break;
        case 3:
            w.control<QLineEdit>("编辑框2")->setText(u"丙"_qs);
            w.click("按钮1");
            break;
        case 4:
            w.tool(0)->trigger();
            break;
        // No account is called 丁, so the find fails. 甲, found just before, must not stay current,
        // or a following delete would hit an account other than the one typed.
        default:
            w.control<QLineEdit>("编辑框6")->setText(u"丁"_qs);
            w.click("按钮5");
        }
        QCOMPARE(w.run.prompter.texts(), messages);
        QVERIFY(!w.control<QPushButton>("按钮3")->isEnabled());
        QVERIFY(!w.control<QPushButton>("按钮4")->isEnabled());
        // Record numbers start at 1, so a current head of 0 means that no account is current.
        QCOMPARE(w.window->accounts().currentHead(), 0);
    }

    void addsAnAccountWithItsStagedPictures()
    {
        Window w;
        QVERIFY(w.filled);
        // Pictures are staged before their account exists; adding the account writes them into its
        // first entry and empties the staging, so that the next account does not get them as well.
        w.window->pictureStaging().stage(QByteArrayLiteral("picture"));
        w.control<QLineEdit>("编辑框2")->setText(u"丙"_qs);
        w.control<QLineEdit>("编辑框3")->setText(u"12"_qs);
        w.click("按钮1");
        QCOMPARE(w.run.prompter.texts(), (QStringList {u"应收款：丙，新增成功。"_qs}));
        QCOMPARE(w.cell("超级列表框1", 2, 1), u"丙"_qs);
        // The fixture uses records 1 to 4, so 丙 is written to record 5.
        w.claims.table().gotoRecord(5);
        QCOMPARE(w.claims.table().readField(ClaimField::picture1(1)).toByteArray(), QByteArrayLiteral("picture"));
        QVERIFY(w.window->pictureStaging().picture(1).isEmpty());
    }

    void zeroBalancesCanBeHidden()
    {
        Window w;
        QVERIFY(w.filled);
        // Unticking the box hides 乙, whose balance is 0, and leaves 甲 with its 106.
        w.control<QCheckBox>("选择框1")->click();
        QCOMPARE(w.rows("超级列表框1"), 1);
        QCOMPARE(w.cell("超级列表框1", 0, 1), u"甲"_qs);
        // Moves to another kind first, so that 浏览 has both the kind and the zero-balance box to
        // put back.
        w.control<QRadioButton>("单选框3")->click();
        w.tool(0)->trigger(); // 浏览: back to every receivable
        QVERIFY(w.control<QRadioButton>("单选框1")->isChecked());
        QVERIFY(w.control<QCheckBox>("选择框1")->isChecked());
        QCOMPARE(w.rows("超级列表框1"), 2);
    }

    void printsAndExportsBothTables()
    {
        Window w;
        QVERIFY(w.filled);
        w.chooseRow(0);
        w.control<QLineEdit>("编辑框2")->setText(u"乙"_qs); // typed over the found 甲: the title keeps 甲
        PdfPrinter printer(w.run.file(QStringLiteral("claims.pdf")));
        w.run.state->setPrinting(printer);
        // Answers are used up in the order they are queued: the first goes to the balance table,
        // the second to the detail table. Two times Yes gives two print jobs and so two files.
        w.run.prompter.answerNext(MessageAnswer::Yes);
        w.run.prompter.answerNext(MessageAnswer::Yes);
        w.tool(2)->trigger();
        QCOMPARE(w.run.prompter.texts(), (QStringList {u"是否打印余额表？"_qs, u"是否打印明细表？"_qs}));
        QCOMPARE(w.run.prompter.shown.first().flags, 36);
        QCOMPARE(w.run.prompter.shown.first().caption, u"询问"_qs);
        QCOMPARE(printer.files.size(), 2);
        const QString balances = pdfText(printer.files[0]);
        QVERIFY2(balances.contains(u"应收款余额表"_qs) && balances.contains(u"2021年3月3日"_qs), qPrintable(balances));
        QVERIFY(balances.contains(u"乙"_qs));
        QVERIFY2(pdfText(printer.files[1]).contains(u"应收款甲明细表"_qs), qPrintable(pdfText(printer.files[1])));

        // Empties the messages of the printing, so that the next comparison sees those of the
        // export alone.
        w.run.prompter.clear();
        const QString sheet = w.run.file(QStringLiteral("details.xlsx"));
        // Declining the balance table leaves one export, so a single path in the file chooser is
        // enough.
        w.run.prompter.answerNext(MessageAnswer::No);
        w.run.prompter.answerNext(MessageAnswer::Yes);
        w.run.fileChooser.paths.enqueue(sheet);
        w.tool(3)->trigger();
        QCOMPARE(w.run.prompter.texts(),
            (QStringList {u"是否导出余额表？"_qs, u"是否导出明细表？"_qs, u"数据导出成功！"_qs}));
        const XlsxSheet read = readXlsxSheet(sheet);
        QCOMPARE(read.error, QString());
        // One row of titles and the seven entries of 甲. The last row, index 7, therefore ends on
        // the account's balance of 106.
        QCOMPARE(read.rows.size(), 8);
        QCOMPARE(read.cell(0, 3), u"    事       由"_qs);
        QCOMPARE(read.cell(7, 4), u"106"_qs);
        // Printing and exporting leave the found account current.
        QVERIFY(w.control<QPushButton>("按钮3")->isEnabled());
    }

    // The pictures window shows the found account's pictures under its name, also when another name was
    // typed over it since (the delete question there names the account it deletes from).
    void picturesButtonOpensThePicturesWindow()
    {
        Window w;
        QVERIFY(w.filled);
        w.control<QLineEdit>("编辑框6")->setText(u"甲"_qs);
        w.click("按钮5");
        w.control<QLineEdit>("编辑框2")->setText(u"乙"_qs);
        // The watcher has to be ready before the click, because the click does not return until
        // the modal window is closed. What the test wants from the dialog is copied out in the
        // callback, while the dialog is open, and reject() then lets the click return.
        ModalWatcher watcher;
        QString label;
        qint64 head = 0;
        watcher.then([&](QDialog *dialog) {
            label = findControl<QLabel>(dialog, u"透明标签1"_qs)->text();
            head = static_cast<ClaimPicturesWindow *>(dialog)->pictures().chain().front();
            dialog->reject();
        });
        w.click("凭证图片");
        QCOMPARE(watcher.seen, QStringList {u"ClaimPicturesWindow"_qs});
        QCOMPARE(label, u"应 收 款 ：甲"_qs);
        // The chain starts at the first record of 甲, so the window was opened on the found account
        // and not on 乙, whose record is 4.
        QCOMPARE(head, 1);
    }

    void journalOpensTheWindow()
    {
        JournalWindowFixture f;
        // Puts a claims table into the journal's run directory before the journal opens. The empty
        // message list at the end shows that the claims window opened without a complaint.
        ClaimsFile claims(f.run);
        f.open();
        ModalWatcher watcher;
        // The index counts every action of the toolbar, separators included, so the button's text
        // is checked before it is triggered.
        QAction *button = f.window->findChild<QToolBar *>(QStringLiteral("工具条"))->actions().at(10);
        QCOMPARE(button->text(), u"资产权债"_qs);
        button->trigger();
        QCOMPARE(watcher.seen, QStringList {u"ClaimsWindow"_qs});
        QVERIFY(f.run.prompter.shown.isEmpty());
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file and not in a header.
TOLVANE_TEST(ClaimsWindowTest)
#include "ClaimsWindowTest.moc"

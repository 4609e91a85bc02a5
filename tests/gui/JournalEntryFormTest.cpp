#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "TestRegistry.h"
#include "journal/JournalWindow.h"
#include "platform/RecordTable.h"
#include "store/JournalRecord.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A period with cash entries (entry i brings in i yuan; openings 100.00 and 50.00) and the journal window
// on it.
class Form : public JournalWindowFixture
{
public:
    explicit Form(int records = 0)
    {
        run.clock.at = QDateTime(QDate(2021, 3, 3), QTime(9, 30));
        if (records > 0)
            period.appendCashEntries(records, Money::fromCents(10000), Money::fromCents(5000));
    }

    JournalWindow *open() { return openActive(); }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    QString text(const char *name) const { return box(name)->text(); }
    QComboBox *kindCombo() const { return control<QComboBox>("科目组合框"); }
    QComboBox *reasonCombo() const { return control<QComboBox>("事由组合框"); }
    QTreeView *list() const { return control<QTreeView>("超级列表框1"); }
    int rowCount() const { return list()->model()->rowCount(); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

    // 删除, 修改, 新增, 保存: "1" enabled, "0" disabled.
    QString entryButtons() const
    {
        QString s;
        for (const char *name : {"删除", "修改", "新增", "保存"})
            s += button(name)->isEnabled() ? u'1' : u'0';
        return s;
    }
    QStringList rowCells(int row) const { return rowTexts(list(), row, JournalColumn::FixedCount); }
    // The row whose first cell is the entry number; -1 for the subtotal row.
    void clickRow(int row) const { tolvane::test::clickRow(list(), row < 0 ? rowCount() - 1 : row); }
    // The kind chosen with the keys, as a cashier would: down from no kind to the item.
    void chooseKind(int kind) const
    {
        kindCombo()->setFocus();
        for (int i = kindCombo()->currentIndex(); i < kind; ++i)
            QTest::keyClick(kindCombo(), Qt::Key_Down);
    }
    void typeAmount(const QString &amount) const
    {
        box("金额编辑框")->clear();
        box("金额编辑框")->setFocus();
        QTest::keyClicks(box("金额编辑框"), amount);
    }
    // Chinese text arrives from the input method, not as keys.
    static void typeChinese(QWidget *widget, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(widget, &event);
    }
    void leaveAmount() const
    {
        QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box("金额编辑框"), &lost);
    }
};

} // namespace

class JournalEntryFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Kind, reason and amount typed, 保存 clicked: the entry is the last row, the report has moved, the
    // form is ready for the next entry of the same kind.
    void cashierSavesAnEntry()
    {
        Form f(2);
        f.open();
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));
        f.chooseKind(0);
        QCOMPARE(f.kindCombo()->currentText(), QStringLiteral("现金收入"));
        f.reasonCombo()->setFocus();
        f.typeChinese(f.reasonCombo()->lineEdit(), QStringLiteral("收房租"));
        QVERIFY(f.control<QWidget>("摘要库")->isEnabled());
        f.typeAmount(QStringLiteral("1680.32"));
        QCOMPARE(f.text("大写编辑框"), QStringLiteral("壹仟陆佰捌拾元叁角贰分"));
        QTest::mouseClick(f.button("保存"), Qt::LeftButton);

        QCOMPARE(f.run.prompter.texts(), QStringList());
        QCOMPARE(f.rowCells(2),
            (QStringList {u"3"_qs, u"收房租"_qs, u"1,680.32"_qs, u""_qs, u"1,783.32"_qs, u""_qs, u""_qs, u"50.00"_qs,
                u"2021年3月3日"_qs, u""_qs}));
        QCOMPARE(f.rowCount(), 4);
        QCOMPARE(f.text("现收报编辑框"), QStringLiteral("1683.32"));
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("1783.32"));
        QCOMPARE(f.text("银余报编辑框"), QStringLiteral("50.00"));
        QCOMPARE(f.control<QLabel>("共有记录透明标签")->text(), QStringLiteral("共有 3 笔"));
        QCOMPARE(f.period.field(3, JournalField::CashIn), QStringLiteral("1680.32"));
        QCOMPARE(f.period.field(3, JournalField::CashBalance), QStringLiteral("1783.32"));

        QCOMPARE(f.text("编号编辑框"), QStringLiteral("4"));
        QCOMPARE(f.text("金额编辑框"), QString());
        QCOMPARE(f.text("大写编辑框"), QString());
        QCOMPARE(f.reasonCombo()->currentText(), QString());
        QCOMPARE(f.kindCombo()->currentText(), QStringLiteral("现金收入"));
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));

        // The next entry needs only reason and amount.
        f.typeAmount(QStringLiteral("20"));
        f.button("保存")->click();
        QCOMPARE(f.period.field(4, JournalField::CashIn), QStringLiteral("20.00"));
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("1803.32"));
    }

    // Choosing a kind brings its phrases and keeps a reason typed before.
    void kindBringsItsPhrases()
    {
        Form f;
        const PhraseLibrary library(RunPaths(f.run.path()).phraseLibraryPath(f.run.state->currentBookName));
        QVERIFY(library.setPhrases(EntryKind::CashOut, {QStringLiteral("买纸"), QStringLiteral("邮费")}));
        f.open();
        f.typeChinese(f.reasonCombo()->lineEdit(), QStringLiteral("付"));
        f.chooseKind(1);
        QCOMPARE(f.reasonCombo()->count(), 2);
        QCOMPARE(f.reasonCombo()->itemText(1), QStringLiteral("邮费"));
        QCOMPARE(f.reasonCombo()->currentText(), QStringLiteral("付"));
    }

    void amountBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("capitalLeft");
        QTest::newRow("12.5") << "12.5"
                              << "12.5"
                              << "壹拾贰元伍角"
                              << "12.50"
                              << "壹拾贰元伍角";
        QTest::newRow("0 empties the box") << "0"
                                           << ""
                                           << ""
                                           << "0.00"
                                           << "零元整";
        QTest::newRow("separators") << "1,000"
                                    << "1,000"
                                    << "壹仟元整"
                                    << "1000.00"
                                    << "壹仟元整";
        QTest::newRow("no number") << "abc"
                                   << "abc"
                                   << "零元整"
                                   << "0.00"
                                   << "零元整";
        QTest::newRow("negative") << "-5"
                                  << "-5"
                                  << "负伍元整"
                                  << "-5.00"
                                  << "负伍元整";
        // A text that holds a number but is not an amount is kept as typed, for the save to refuse.
        QTest::newRow("bad groups") << "1,2,3"
                                    << "1,2,3"
                                    << ""
                                    << "1,2,3"
                                    << "";
        QTest::newRow("two points") << "1..2"
                                    << "1..2"
                                    << ""
                                    << "1..2"
                                    << "";
        QTest::newRow("beyond the capital form") << "1000000000000"
                                                 << "1000000000000"
                                                 << ""
                                                 << "1000000000000.00"
                                                 << "";
    }

    // The capital form follows every keystroke; leaving the box rewrites the amount as an amount text.
    void amountBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, capital);
        QFETCH(QString, left);
        QFETCH(QString, capitalLeft);
        Form f;
        f.open();
        f.typeAmount(typed);
        QCOMPARE(f.text("金额编辑框"), shown);
        QCOMPARE(f.text("大写编辑框"), capital);
        f.leaveAmount();
        QCOMPARE(f.text("金额编辑框"), left);
        QCOMPARE(f.text("大写编辑框"), capitalLeft);
    }

    // A refused save says why and changes nothing; a failed append is told with the reason and leaves
    // the form as typed.
    void refusedAndFailedSaves()
    {
        Form f(1);
        f.open();
        f.typeAmount(QStringLiteral("5"));
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"请选择登账科目"_qs});
        QCOMPARE(f.run.prompter.shown.last().flags, 0);
        QCOMPARE(f.run.prompter.shown.last().caption, QString());

        f.chooseKind(1);
        f.typeAmount(QStringLiteral("-5"));
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.lastText(), QStringLiteral("金额确认是-5吗,不符合财务操作规范。"));
        f.typeAmount(QStringLiteral("1,2,3"));
        f.leaveAmount();
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.lastText(), QStringLiteral("金额“1,2,3”不是正确的金额，请重新填写。"));
        QCOMPARE(f.text("金额编辑框"), QStringLiteral("1,2,3"));

        QVERIFY(f.period.refuseAppends());
        const QByteArray before = f.period.tableBytes();
        f.run.prompter.clear();
        f.reasonCombo()->setEditText(QStringLiteral("买纸"));
        f.typeAmount(QStringLiteral("7"));
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QVERIFY(f.run.prompter.lastText().startsWith(QStringLiteral("保存失败：")));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::IconStop));
        QCOMPARE(f.period.tableBytes(), before);
        QCOMPARE(f.text("金额编辑框"), QStringLiteral("7"));
        QCOMPARE(f.reasonCombo()->currentText(), QStringLiteral("买纸"));
        QCOMPARE(f.kindCombo()->currentIndex(), 1);
        QCOMPARE(f.text("现支报编辑框"), QStringLiteral("0.00"));
        QCOMPARE(f.rowCount(), 2);
    }

    // While the period's balances are not known to be right the reload says why, and a save is refused with
    // the reason (caption "错误"); nothing is written and the form stays as typed.
    void saveWaitsUntilTheBalancesAreKnown()
    {
        Form f(2);
        QVERIFY(f.period.settings().setText(PeriodSettings::openingCash, QStringLiteral("abc")));
        f.open();
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        const QByteArray before = f.period.tableBytes();
        f.run.prompter.clear();
        f.chooseKind(0);
        f.typeAmount(QStringLiteral("5"));
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.shown.size(), 1);
        const QString text = f.run.prompter.lastText();
        QVERIFY2(
            text.startsWith(QStringLiteral("保存失败：")) && text.contains(QStringLiteral("sqxjjy")), qPrintable(text));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("错误"));
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::IconStop));
        QCOMPARE(f.period.tableBytes(), before);
        QCOMPARE(f.text("金额编辑框"), QStringLiteral("5"));
        QCOMPARE(f.rowCount(), 3);
    }

    // A date before the period's start is told when chosen, and the entry is saved with it.
    void dateBeforeThePeriodStart()
    {
        Form f;
        f.open();
        f.control<QDateEdit>("日期框1")->setDate(QDate(2021, 2, 27));
        QCOMPARE(f.run.prompter.texts(), QStringList {u"日期选择错误！"_qs});
        QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconStop));
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("错误"));
        f.control<QDateEdit>("日期框1")->setDate(QDate(2021, 3, 1));
        QCOMPARE(f.run.prompter.shown.size(), 1);
        f.control<QDateEdit>("日期框1")->setDate(QDate(2021, 2, 28));
        f.chooseKind(0);
        f.typeAmount(QStringLiteral("1"));
        f.button("保存")->click();
        QCOMPARE(f.run.prompter.shown.size(), 2);
        QCOMPARE(f.rowCells(0).at(JournalColumn::Date), QStringLiteral("2021年2月28日"));
    }

    // A row chosen fills the form; paging between the choice and 修改 still edits that row's record, and
    // the edited entry's page is shown again. 删除 asks first.
    void chooseModifyAndDelete()
    {
        Form f(45);
        f.open();
        f.clickRow(2); // record 43
        QCOMPARE(f.text("编号编辑框"), QStringLiteral("43"));
        QCOMPARE(f.reasonCombo()->currentText(), QStringLiteral("收入43"));
        QCOMPARE(f.text("金额编辑框"), QStringLiteral("43.00"));
        QCOMPARE(f.text("大写编辑框"), QStringLiteral("肆拾叁元整"));
        QCOMPARE(f.kindCombo()->currentText(), QStringLiteral("现金收入"));
        QCOMPARE(f.entryButtons(), QStringLiteral("1110"));

        f.typeAmount(QStringLiteral("50"));
        f.leaveAmount();
        f.button("首页按钮")->click();
        f.button("修改")->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"修改成功"_qs});
        QCOMPARE(f.run.prompter.shown.last().flags, 0);
        QCOMPARE(f.period.field(43, JournalField::CashIn), QStringLiteral("50.00"));
        QCOMPARE(f.period.field(45, JournalField::CashBalance), QStringLiteral("1142.00"));
        QCOMPARE(f.period.field(1, JournalField::CashIn), QStringLiteral("1.00"));
        QCOMPARE(f.rowCells(2).mid(0, 5), (QStringList {u"43"_qs, u"收入43"_qs, u"50.00"_qs, u""_qs, u"1,053.00"_qs}));
        QCOMPARE(f.text("现收报编辑框"), QStringLiteral("1042.00"));
        QCOMPARE(f.text("编号编辑框"), QStringLiteral("46"));
        QCOMPARE(f.text("金额编辑框"), QString());
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));

        f.run.prompter.clear();
        f.clickRow(3); // record 44
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        f.button("删除")->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"确认要删除该笔账吗？"_qs});
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::OkCancel));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("询问"));
        QCOMPARE(f.period.field(44, JournalField::Status), QString());

        f.button("删除")->click();
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {u"确认要删除该笔账吗？"_qs, u"确认要删除该笔账吗？"_qs, u"删除成功"_qs}));
        QCOMPARE(f.rowCells(3),
            (QStringList {u"44"_qs, u""_qs, u""_qs, u""_qs, u"1,053.00"_qs, u""_qs, u""_qs, u"50.00"_qs,
                u"2021年3月2日"_qs, u"删除"_qs}));
        QCOMPARE(f.text("现收报编辑框"), QStringLiteral("998.00"));
        QCOMPARE(f.text("现余报编辑框"), QStringLiteral("1098.00"));
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));

        // The subtotal row chooses no record: only 新增 can follow.
        f.clickRow(-1);
        QCOMPARE(f.entryButtons(), QStringLiteral("0010"));
        f.run.prompter.clear();
        f.button("新增")->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"输入新的账务信息，增加新的凭证。"_qs});
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.kindCombo()->currentIndex(), -1);
        QCOMPARE(f.reasonCombo()->currentText(), QString());
        QCOMPARE(f.text("编号编辑框"), QStringLiteral("46"));
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));
    }

    // The page shown again after a modify or a delete is the one the page box names, as a jump to it would
    // show it.
    void editedEntrysPageIsInThePageBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("modify") << "修改";
        QTest::newRow("delete") << "删除";
    }

    void editedEntrysPageIsInThePageBox()
    {
        QFETCH(QString, button);
        Form f(45);
        f.open();
        f.button("上一页按钮")->click();
        f.clickRow(2); // record 23, on page 2
        f.button("首页按钮")->click();
        f.run.prompter.answerNext(MessageAnswer::Ok);
        f.button(button.toUtf8().constData())->click();
        QCOMPARE(f.run.prompter.shown.size(), button == QStringLiteral("删除") ? 2 : 1);
        QCOMPARE(f.text("编辑框2"), QStringLiteral("2"));
        QCOMPARE(f.rowCells(0).first(), QStringLiteral("21"));
        QCOMPARE(f.control<QLabel>("当前页透明标签")->text(), QStringLiteral("当前第：2 页"));
    }

    // A button pressed and then disabled by its own action leaves no row of the list current or selected: the
    // focus goes back to the start of the entry form, not into the list.
    void noRowStaysChosenAfterAnEdit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("modify") << "修改";
        QTest::newRow("delete") << "删除";
        QTest::newRow("new entry") << "新增";
    }

    void noRowStaysChosenAfterAnEdit()
    {
        QFETCH(QString, button);
        Form f(5);
        f.open();
        f.clickRow(2);
        f.run.prompter.answerNext(MessageAnswer::Ok);
        QTest::mouseClick(f.button(button.toUtf8().constData()), Qt::LeftButton);
        QCOMPARE(f.entryButtons(), QStringLiteral("0001"));
        QCOMPARE(f.list()->selectionModel()->selectedIndexes().size(), 0);
        QVERIFY(!f.list()->currentIndex().isValid());
        QCOMPARE(QApplication::focusWidget(), f.kindCombo());
    }

    // A screen reader hears the chosen kind from the box and finds it selected among the box's items,
    // whether the cashier chose it or a chosen row brought it.
    void kindBoxTellsItsKind()
    {
        Form f(2);
        f.open();
        const auto told = [&f]() -> QString {
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(f.kindCombo());
            QStringList selected;
            QAccessibleInterface *items = box->child(0);
            for (int i = 0; items && i < items->childCount(); ++i)
                if (items->child(i)->state().selected)
                    selected << items->child(i)->text(QAccessible::Name);
            return box->text(QAccessible::Value) + u'|' + selected.join(u',');
        };
        QCOMPARE(told(), QStringLiteral("|"));
        f.chooseKind(1);
        QCOMPARE(told(), QStringLiteral("现金支出|现金支出"));
        f.clickRow(0);
        QCOMPARE(told(), QStringLiteral("现金收入|现金收入"));
        f.button("新增")->click();
        QCOMPARE(told(), QStringLiteral("|"));
    }

    // With several accounts a bank kind asks for the account, showing each account's balance.
    void bankKindAsksForTheAccount()
    {
        Form f;
        f.period.setAccounts(
            {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("10.00"), QStringLiteral("40.00")});
        f.open();
        QList<QStringList> asked;
        std::optional<int> answer = 2;
        f.window->setBankAccountChooser([&](const QStringList &names, const QStringList &balances) {
            asked << names << balances;
            return answer;
        });
        f.chooseKind(2);
        QCOMPARE(asked, (QList<QStringList> {{u"工行"_qs, u"农行"_qs}, {u"10.00"_qs, u"40.00"_qs}}));
        f.typeAmount(QStringLiteral("5"));
        f.button("保存")->click();
        QCOMPARE(f.period.field(1, JournalField::BankAccountNumber), QStringLiteral("2"));
        QCOMPARE(f.period.field(1, JournalField::accountBalance(2)), QStringLiteral("45.00"));
        QCOMPARE(cellText(f.list(), 0, JournalColumn::accountIn(2)), QStringLiteral("5.00"));

        asked.clear();
        answer.reset();
        f.chooseKind(3);
        QCOMPARE(asked.value(1), (QStringList {u"10.00"_qs, u"45.00"_qs}));
        f.typeAmount(QStringLiteral("1"));
        f.button("保存")->click();
        QCOMPARE(f.period.field(2, JournalField::BankAccountNumber), QString());
        QCOMPARE(f.period.field(2, JournalField::accountBalance(2)), QStringLiteral("45.00"));
        QCOMPARE(f.text("银余报编辑框"), QStringLiteral("54.00"));
    }
};

TOLVANE_TEST(JournalEntryFormTest)
#include "JournalEntryFormTest.moc"

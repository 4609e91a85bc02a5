/*
 * Tests what choosing a journal row puts into the entry draft, and how the journal's pages appear
 * in a Qt table model. ListedPeriod, the shared fixture, writes entries to a period in a temporary
 * directory, loads them into a journal model and shows the last page. The choice tests then pick
 * rows by record number and compare the model's draft, while the list tests hand its pages to a
 * JournalListModel and read the cells back. Whatever a test changes in the period afterwards
 * reaches the model through another reload, followed by showing a page.
 */
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "journal/JournalListModel.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "store/JournalRecord.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Accounts are numbered from 1 in the column functions, so 工行 is account 1 and 建行 account 3.
const QStringList threeAccounts {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};

// A period with the entries given ("cashIn,cashOut,bankIn,bankOut" each) and its journal model.
class ListedPeriod
{
public:
    explicit ListedPeriod(const QStringList &amounts, int pageSize = 20)
        : period(run), model(run.state->periodTable, period.path())
    {
        // The cash balance starts at 100.00, which the balance expected in listShowsThePages
        // builds on. qFatal ends the run here, since a QVERIFY in a constructor would only return
        // from it and let the test go on with a half-built period.
        if (!period.appendWithBalances(amounts, Money::fromCents(10000), Money::fromCents(5000)))
            qFatal("append failed");
        // The page size comes before the last page is shown, because it decides which entries that
        // page holds.
        model.setPageSize(pageSize);
        if (!model.reload().isEmpty())
            qFatal("reload failed");
        model.showLastPage();
    }

    // The row of the record chosen on the page shown; 0 chooses the subtotal row.
    bool choose(qint64 record) { return chooseJournalRecord(model, record); }

    // The order of these three members matters: period is built from run, and model from both, and
    // members are initialised in the order they are declared.
    TempRunDirectory run;
    JournalPeriod period;
    JournalModel model;
};

} // namespace

// Qt Test runs each private slot as a test and pairs a _data slot with the test of the same name.
// As the class is defined in a .cpp file, its moc output has to be included at the end.
class JournalRowChoiceTest : public QObject
{
    Q_OBJECT
private slots:
    // A chosen row gives the form its kind and amount by what its amount columns show, a later test
    // overriding an earlier one: 现金收入 (kind 4 with 银行支出, else 0), 现金支出 (5 with 银行收入, else 1),
    // 银行收入 without 现金支出 (2), 银行支出 without 现金收入 (3). A row that shows no amount (a deleted
    // entry) keeps the kind and amount chosen before; the subtotal row shows all four page sums.
    void rowChoiceGivesKindAndAmount_data()
    {
        // The values streamed into a row must match these columns in order and exact type, hence
        // the qint64 casts. Qt Test stores a plain string literal as a QString.
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<qint64>("chosenBefore"); // -1: nothing chosen before
        QTest::addColumn<qint64>("chosen"); // 0: the subtotal row
        QTest::addColumn<int>("kind"); // -1: none
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("isEntry");

        const qint64 none = -1;
        QTest::newRow("cash income") << QStringList {u"12.5,0,0,0"_qs} << 20 << none << qint64(1) << 0 << "12.50"
                                     << true;
        QTest::newRow("cash expense with thousands")
            << QStringList {u"0,1234.5,0,0"_qs} << 20 << none << qint64(1) << 1 << "1234.50" << true;
        QTest::newRow("transfer income") << QStringList {u"0,0,3,0"_qs} << 20 << none << qint64(1) << 2 << "3.00"
                                         << true;
        QTest::newRow("transfer expense with millions")
            << QStringList {u"0,0,0,1234567.8"_qs} << 20 << none << qint64(1) << 3 << "1234567.80" << true;
        QTest::newRow("bank to cash") << QStringList {u"200,0,0,200"_qs} << 20 << none << qint64(1) << 4 << "200.00"
                                      << true;
        QTest::newRow("cash to bank") << QStringList {u"0,300,300,0"_qs} << 20 << none << qint64(1) << 5 << "300.00"
                                      << true;
        // What counts is the text shown, not its value: "0" leaves a column without an amount,
        // while "0.00" fills it.
        QTest::newRow("0.00 is an amount")
            << QStringList {u"0.00,0,0,0"_qs} << 20 << none << qint64(1) << 0 << "0.00" << true;
        QTest::newRow("cash and bank income: the bank test comes later")
            << QStringList {u"1,0,3,0"_qs} << 20 << none << qint64(1) << 2 << "3.00" << true;
        // Cash income with bank expense first gives kind 4 and 1.00, then cash expense with bank
        // income replaces that with 5 and 2.00. Both bank tests fail, as each needs the opposite
        // cash column to be empty.
        QTest::newRow("all four amounts: cash expense with bank income")
            << QStringList {u"1,2,3,4"_qs} << 20 << none << qint64(1) << 5 << "2.00" << true;
        QTest::newRow("deleted entry keeps the kind and amount chosen before")
            << QStringList {u"0,0,0,7"_qs, u"0,0,0,0"_qs} << 20 << qint64(1) << qint64(2) << 3 << "7.00" << true;
        QTest::newRow("deleted entry with nothing chosen before")
            << QStringList {u"0,0,0,0"_qs} << 20 << none << qint64(1) << -1 << "0" << true;
        // The sums are 1.00, 2.50, 3.00 and 0.00, and all of them are shown, so the row always
        // ends at kind 5 with the cash expense.
        QTest::newRow("subtotal row: the page's cash expense, as cash to bank")
            << QStringList {u"1,0,0,0"_qs, u"0,2.5,0,0"_qs, u"0,0,3,0"_qs} << 20 << none << qint64(0) << 5 << "2.50"
            << false;
        QTest::newRow("subtotal row of a page without amounts")
            << QStringList {u"0,0,0,0"_qs} << 20 << qint64(1) << qint64(0) << 5 << "0.00" << false;
        // With two entries to a page, the last page holds only the third, so the sum is 1000.00
        // and not 1002.00.
        QTest::newRow("subtotal row sums the page shown only")
            << QStringList {u"0,1,0,0"_qs, u"0,1,0,0"_qs, u"0,1000,0,0"_qs} << 2 << none << qint64(0) << 5 << "1000.00"
            << false;
    }

    void rowChoiceGivesKindAndAmount()
    {
        QFETCH(QStringList, amounts);
        QFETCH(int, pageSize);
        QFETCH(qint64, chosenBefore);
        QFETCH(qint64, chosen);
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(bool, isEntry);
        ListedPeriod p(amounts, pageSize);
        // 0 would choose the subtotal row, so only a negative number can mean that nothing was
        // chosen.
        if (chosenBefore >= 0)
            p.choose(chosenBefore);
        // False here means that the subtotal row was chosen, not that the choice failed: the draft
        // is filled either way.
        QCOMPARE(p.choose(chosen), isEntry);
        const EntryDraft &draft = p.model.draft();
        QCOMPARE(draft.kind ? int(*draft.kind) : -1, kind);
        QCOMPARE(draft.amount, amount);
        // The amount goes into the fields its kind names.
        EntryDraft routed = draft;
        // Routing a copy once more must change nothing, which shows that choosing the row had
        // already routed the amount.
        routeAmount(routed);
        QCOMPARE(draft.routed, routed.routed);
        QCOMPARE(p.model.chosenRecord(), isEntry ? chosen : qint64(0));
    }

    // The rest of the form comes from the chosen record; the subtotal row has no number, no date and no
    // bank account of its own, and its reason is the row's "小  计".
    void rowChoiceFillsTheForm()
    {
        ListedPeriod p({});
        TestEntry entry;
        entry.bankIn = QStringLiteral("8.00");
        entry.reason = QStringLiteral("收房租");
        entry.status = QStringLiteral("结账");
        entry.date = QDate(2021, 3, 9);
        entry.bankAccount = QStringLiteral("2");
        QVERIFY(p.period.append(entry));
        // The fixture loaded the period while it was still empty, so the new entry needs a reload
        // and a page shown before it can be chosen.
        QVERIFY(p.model.reload().isEmpty());
        p.model.showLastPage();

        QVERIFY(p.choose(1));
        EntryDraft draft = p.model.draft();
        QCOMPARE(draft.entryNumber, qint64(1));
        QCOMPARE(draft.reason, QStringLiteral("收房租"));
        QCOMPARE(draft.status, QStringLiteral("结账"));
        QCOMPARE(draft.date, QDate(2021, 3, 9));
        QCOMPARE(draft.bankAccount, QStringLiteral("2"));

        QVERIFY(!p.choose(0));
        draft = p.model.draft();
        QCOMPARE(draft.entryNumber, qint64(0));
        QCOMPARE(draft.reason, QStringLiteral("小  计"));
        QCOMPARE(draft.status, QString());
        // The date and bank account are still those of entry 1, chosen just before, whereas the
        // number and status have been cleared.
        QCOMPARE(draft.date, QDate(2021, 3, 9));
        QCOMPARE(draft.bankAccount, QStringLiteral("2"));
        QCOMPARE(p.model.chosenRecord(), qint64(0));
    }
};

class JournalListModelTest : public QObject
{
    Q_OBJECT
private slots:
    // The list over the pages the journal model shows, checked by Qt's model tester while the pages and the
    // accounts' columns change: each row's cells and record, then the subtotal row.
    void listShowsThePages()
    {
        // 45 entries at 20 to a page leave records 41 to 45 on the last page, in rows 0 to 4, with
        // the subtotal in row 5.
        QStringList amounts(44, QStringLiteral("1,0,0,0"));
        amounts << QStringLiteral("0,1234.5,0,0");
        ListedPeriod p(amounts);
        JournalListModel list;
        // Attached before the first page is set, so that the tester sees every later change of
        // rows and columns.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto cell = [&list](int row, int column) { return list.index(row, column).data().toString(); };

        list.setPage(p.model.shownPage());
        QCOMPARE(list.columnCount(), int(JournalColumn::FixedCount));
        QCOMPARE(list.rowCount(), 6);
        QCOMPARE(list.recordAt(0), qint64(41));
        QCOMPARE(list.index(4, 3).data(JournalListModel::RecordNumberRole).toLongLong(), qint64(45));
        QCOMPARE(list.recordAt(5), qint64(0));
        QCOMPARE(cell(0, JournalColumn::EntryNumber), QStringLiteral("41"));
        QCOMPARE(cell(0, JournalColumn::CashIn), QStringLiteral("1.00"));
        QCOMPARE(cell(0, JournalColumn::CashOut), QString());
        QCOMPARE(cell(4, JournalColumn::CashOut), QStringLiteral("1,234.50"));
        // 100.00 at the start plus 44 incomes of 1.00 less 1,234.50 gives -1,090.50. The list
        // groups thousands, unlike the draft's amount.
        QCOMPARE(cell(4, JournalColumn::CashBalance), QStringLiteral("-1,090.50"));
        QCOMPARE(cell(5, JournalColumn::EntryNumber), QString());
        QCOMPARE(cell(5, JournalColumn::Reason), QStringLiteral("小  计"));
        QCOMPARE(cell(5, JournalColumn::CashIn), QStringLiteral("4.00"));
        QCOMPARE(cell(5, JournalColumn::CashBalance), QString());

        list.setPage(p.model.showFirstPage());
        QCOMPARE(list.rowCount(), 21);
        QCOMPARE(list.recordAt(19), qint64(20));
        QCOMPARE(list.recordAt(20), qint64(0));
        // Row 21 is past the end and gives 0 just as the subtotal row does, so 0 alone does not
        // prove that a row exists.
        QCOMPARE(list.recordAt(21), qint64(0));

        p.period.setAccounts(threeAccounts, {QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("3.00")});
        QVERIFY(p.model.reload().isEmpty());
        list.setAccountColumns(p.model.bankAccountNames());
        // Setting the account columns empties the list, so a page has to be set again afterwards.
        QCOMPARE(list.rowCount(), 0);
        list.setPage(p.model.showLastPage());
        QCOMPARE(list.columnCount(), JournalColumn::count(3));
        QCOMPARE(list.headerData(JournalColumn::accountIn(1), Qt::Horizontal).toString(), QStringLiteral("工行（收）"));
        QCOMPARE(
            list.headerData(JournalColumn::accountBalance(3), Qt::Horizontal).toString(), QStringLiteral("建行（余）"));
        // The entries move cash only, so the account still has the 3.00 it was given.
        QCOMPARE(cell(0, JournalColumn::accountBalance(3)), QStringLiteral("3.00"));
        QCOMPARE(cell(5, JournalColumn::accountIn(2)), QStringLiteral("0.00"));

        list.setAccountColumns({});
        list.setPage(JournalPage());
        QCOMPARE(list.columnCount(), int(JournalColumn::FixedCount));
        // A page without entries still has its subtotal row, unlike the list just after its
        // columns were set.
        QCOMPARE(list.rowCount(), 1);
    }

    // Titles and cells alike: the fixed columns left, centred (the amounts and balances) or right (date and
    // status); the accounts' columns left.
    void columnAlignments_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("alignment");
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        const int right = int(Qt::AlignRight | Qt::AlignVCenter);
        const int centred = int(Qt::AlignCenter);
        // One alignment for each fixed column, in column order: the loop below reads this array by
        // column number.
        const int expected[] = {left, left, centred, centred, centred, centred, centred, centred, right, right};
        for (int column = 0; column < JournalColumn::FixedCount; ++column)
            QTest::addRow("%d", column) << column << expected[column];
        QTest::newRow("account 1 income") << JournalColumn::accountIn(1) << left;
        QTest::newRow("account 3 balance") << JournalColumn::accountBalance(3) << left;
    }

    void columnAlignments()
    {
        QFETCH(int, column);
        QFETCH(int, alignment);
        // A single entry makes row 0 the entry and row 1 the subtotal, the two rows checked below.
        ListedPeriod p({QStringLiteral("1,0,0,0")});
        p.period.setAccounts(threeAccounts, {QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("3.00")});
        QVERIFY(p.model.reload().isEmpty());
        JournalListModel list;
        list.setAccountColumns(p.model.bankAccountNames());
        list.setPage(p.model.showLastPage());
        // A variant that holds no alignment converts to 0, which matches none of the expected
        // values, so a missing alignment fails the test.
        const auto code = [](const QVariant &value) { return int(value.value<Qt::Alignment>()); };
        QCOMPARE(code(list.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)), alignment);
        QCOMPARE(code(list.index(0, column).data(Qt::TextAlignmentRole)), alignment);
        QCOMPARE(code(list.index(1, column).data(Qt::TextAlignmentRole)), alignment);
    }
};

TOLVANE_TEST(JournalRowChoiceTest)
TOLVANE_TEST(JournalListModelTest)

#include "JournalListTest.moc"

#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "store/JournalRecord.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A period with the entries given ("cashIn,cashOut,bankIn,bankOut" each) and its journal model.
class ListedPeriod
{
public:
    explicit ListedPeriod(const QStringList &amounts, int pageSize = 20)
        : period(run), model(run.state->periodTable, period.path())
    {
        if (!period.appendWithBalances(amounts, Money::fromCents(10000), Money::fromCents(5000)))
            qFatal("append failed");
        model.setPageSize(pageSize);
        if (!model.reload().isEmpty())
            qFatal("reload failed");
        model.showLastPage();
    }

    // The row of the record chosen on the page shown; 0 chooses the subtotal row.
    bool choose(qint64 record) { return chooseJournalRecord(model, record); }

    TempRunDirectory run;
    JournalPeriod period;
    JournalModel model;
};

} // namespace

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
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<qint64>("chosenBefore"); // -1: nothing chosen before
        QTest::addColumn<qint64>("chosen"); // 0: the subtotal row
        QTest::addColumn<int>("kind"); // -1: none
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("isEntry");

        const qint64 none = -1;
        QTest::newRow("cash income") << QStringList {"12.5,0,0,0"} << 20 << none << qint64(1) << 0 << "12.50" << true;
        QTest::newRow("cash expense with thousands")
            << QStringList {"0,1234.5,0,0"} << 20 << none << qint64(1) << 1 << "1234.50" << true;
        QTest::newRow("transfer income") << QStringList {"0,0,3,0"} << 20 << none << qint64(1) << 2 << "3.00" << true;
        QTest::newRow("transfer expense with millions")
            << QStringList {"0,0,0,1234567.8"} << 20 << none << qint64(1) << 3 << "1234567.80" << true;
        QTest::newRow("bank to cash") << QStringList {"200,0,0,200"} << 20 << none << qint64(1) << 4 << "200.00"
                                      << true;
        QTest::newRow("cash to bank") << QStringList {"0,300,300,0"} << 20 << none << qint64(1) << 5 << "300.00"
                                      << true;
        QTest::newRow("0.00 is an amount")
            << QStringList {"0.00,0,0,0"} << 20 << none << qint64(1) << 0 << "0.00" << true;
        QTest::newRow("cash and bank income: the bank test comes later")
            << QStringList {"1,0,3,0"} << 20 << none << qint64(1) << 2 << "3.00" << true;
        QTest::newRow("all four amounts: cash expense with bank income")
            << QStringList {"1,2,3,4"} << 20 << none << qint64(1) << 5 << "2.00" << true;
        QTest::newRow("deleted entry keeps the kind and amount chosen before")
            << QStringList {"0,0,0,7", "0,0,0,0"} << 20 << qint64(1) << qint64(2) << 3 << "7.00" << true;
        QTest::newRow("deleted entry with nothing chosen before")
            << QStringList {"0,0,0,0"} << 20 << none << qint64(1) << -1 << "0" << true;
        QTest::newRow("subtotal row: the page's cash expense, as cash to bank")
            << QStringList {"1,0,0,0", "0,2.5,0,0", "0,0,3,0"} << 20 << none << qint64(0) << 5 << "2.50" << false;
        QTest::newRow("subtotal row of a page without amounts")
            << QStringList {"0,0,0,0"} << 20 << qint64(1) << qint64(0) << 5 << "0.00" << false;
        QTest::newRow("subtotal row sums the page shown only")
            << QStringList {"0,1,0,0", "0,1,0,0", "0,1000,0,0"} << 2 << none << qint64(0) << 5 << "1000.00" << false;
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
        if (chosenBefore >= 0)
            p.choose(chosenBefore);
        QCOMPARE(p.choose(chosen), isEntry);
        const EntryDraft &draft = p.model.draft();
        QCOMPARE(draft.kind ? int(*draft.kind) : -1, kind);
        QCOMPARE(draft.amount, amount);
        // The amount goes into the fields its kind names.
        EntryDraft routed = draft;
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
        QCOMPARE(draft.date, QDate(2021, 3, 9));
        QCOMPARE(draft.bankAccount, QStringLiteral("2"));
        QCOMPARE(p.model.chosenRecord(), qint64(0));
    }
};

TOLVANE_TEST(JournalRowChoiceTest)

#include "JournalListTest.moc"

/*
 * Runs the questions that offer a ledger entry to the claims accounts, with scripted answers in
 * place of a user. Each data row gives an entry's reason, its kind and the answers; the test
 * writes seven account records, lets ClaimsPosting::ask work through them, then compares the
 * questions shown and the planned entries returned. An entry can reach an existing account, known
 * by its record number in head, or come from the window callback, which leaves head at 0. A second
 * test keeps one ClaimsLedger alive while its table changes, to show that the names it finds
 * follow the file.
 */
#include "ledger/ClaimsPosting.h"
#include "ClaimsFile.h"
#include "ScriptedPrompter.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/ClaimAccountRecord.h"

#include <QTest>

using namespace tolvane;
using tolvane::test::ClaimsFile;
using tolvane::test::TempRunDirectory;

// Lets the optional kind travel through QVariant, which is how Qt Test stores a data column and
// hands it back to QFETCH.
Q_DECLARE_METATYPE(std::optional<tolvane::EntryKind>)

namespace {

const QString receivableIncome = QStringLiteral("在应收款台账中有-张三-账户，是否将该笔收入加入台账中？");
const QString debtsQuestion = QStringLiteral("是否将该笔添加到应收应付台账中？");
const QString fundsQuestion = QStringLiteral("是否将该笔添加到专项款台账中？");
const QString assetsQuestion = QStringLiteral("是否将该笔添加到固定资产台账中？");

} // namespace

class ClaimsPostingTest : public QObject
{
    Q_OBJECT
private slots:
    // Which questions come, in which order, and which account receives the entry.
    void asksInRecordOrderUntilOneAccepts_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<std::optional<EntryKind>>("kind");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("receivers"); // "head:<n>" or "window:<n>"
        const int yes = MessageAnswer::Yes;
        const int no = MessageAnswer::No;
        const std::optional<EntryKind> cashIn = EntryKind::CashIn;
        // The reason also holds the keyword 借, yet debtsQuestion is not expected: a Yes to an
        // account ends the asking.
        QTest::newRow("accepted, no keyword question") << u"还张三借款"_qs << cashIn << QList<int> {yes}
                                                       << QStringList {receivableIncome} << QStringList {u"head:1"_qs};
        // The same entry with the account declined goes on to the keyword question, and a second
        // No leaves nothing planned.
        QTest::newRow("declined, the keyword question follows")
            << u"还张三借款"_qs << cashIn << QList<int> {no, no} << QStringList {receivableIncome, debtsQuestion}
            << QStringList();
        // The name in record 1 is the beginning of the name in record 3, so this reason names
        // both, and record 2 as well. Questions follow the record order 1, 2, 3 and not the order
        // in the text; the Yes comes third, hence head:3. TransferOut counts as an expense, so the
        // wording has 支出 where an income has 收入.
        QTest::newRow("a name inside another: both asked, expense")
            << u"付张三丰和李四"_qs << std::optional<EntryKind>(EntryKind::TransferOut) << QList<int> {no, no, yes}
            << QStringList {u"在应收款台账中有-张三-账户，是否将该笔支出加入台账中？"_qs,
                   u"在应付款台账中有-李四-账户，是否将该笔支出加入台账中？"_qs,
                   u"在应收款台账中有-张三丰-账户，是否将该笔支出加入台账中？"_qs}
            << QStringList {u"head:3"_qs};
        QTest::newRow("deleted and continuation records, empty and blank names are never asked")
            << u"王五 赵六的借款"_qs << cashIn << QList<int> {no} << QStringList {debtsQuestion} << QStringList();
        // BankToCash is neither income nor expense here, so the account named in the reason is
        // passed over and only the keyword 借 leads to a question.
        QTest::newRow("no direction: no account asked, keyword questions still")
            << u"张三借"_qs << std::optional<EntryKind>(EntryKind::BankToCash) << QList<int> {no}
            << QStringList {debtsQuestion} << QStringList();
        // Unlike an accepted account, a Yes to a keyword question does not stop the ones after it:
        // 借, 专项 and 资产 are each asked about.
        QTest::newRow("three keyword groups, each Yes opens the window")
            << u"借专项资产"_qs << cashIn << QList<int> {yes, yes, yes}
            << QStringList {debtsQuestion, fundsQuestion, assetsQuestion}
            << QStringList {u"window:1"_qs, u"window:2"_qs, u"window:3"_qs};
    }
    void asksInRecordOrderUntilOneAccepts()
    {
        QFETCH(QString, reason);
        QFETCH(std::optional<EntryKind>, kind);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, receivers);
        TempRunDirectory run;
        ClaimsFile claims(run);
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::payable, u"李四"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三丰"_qs));
        QVERIFY(claims.appendRecord(u"sc1"_qs, u"王五"_qs));
        QVERIFY(claims.appendRecord(u"w1"_qs, u"赵六"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::fixedAsset, QString()));
        QVERIFY(claims.appendRecord(ClaimKind::specialFund, u" "_qs));

        int windows = 0;
        // Stands in for the entry window. It numbers its calls in the name, so the third call
        // returns 窗口3, and head 0 marks the entry as not taken from an asked account.
        ClaimsPosting posting(claims.table(), run.prompter, u"2021年3月1日"_qs, [&](const ClaimsOffer &offer) {
            ++windows;
            return std::optional<PlannedClaimEntry>(PlannedClaimEntry {0, ClaimKind::receivable,
                QStringLiteral("窗口%1").arg(windows), ClaimDirection::Income, ClaimEntry {}, false});
        });
        // The answers must be queued first, because ask puts its questions and takes the replies
        // within the one call.
        for (const int answer : answers)
            run.prompter.answerNext(answer);
        const ClaimsOffer offer {reason, u"12.50"_qs, Money::fromCents(1250), u"8"_qs, kind, {}, {}};
        const QList<PlannedClaimEntry> planned = posting.ask(offer);

        QCOMPARE(run.prompter.texts(), questions);
        for (const auto &shown : std::as_const(run.prompter.shown)) {
            QCOMPARE(shown.flags, 36);
            QCOMPARE(shown.caption, u"询问"_qs);
        }
        QStringList got;
        for (const PlannedClaimEntry &entry : planned) {
            // mid(2) cuts the two characters 窗口 and leaves the call number, so 窗口2 becomes
            // window:2.
            got << (entry.head > 0 ? QStringLiteral("head:%1").arg(entry.head)
                                   : QStringLiteral("window:") + entry.name.mid(2));
            if (entry.head > 0) {
                QCOMPARE(entry.entry.period, u"2021年3月1日"_qs);
                QCOMPARE(entry.entry.entryNumber, u"8"_qs);
                QCOMPARE(entry.entry.amount.cents(), 1250);
                QCOMPARE(entry.entry.remark, QString());
            }
        }
        QCOMPARE(got, receivers);
        QCOMPARE(claims.table().recordCount(), 7); // asking writes nothing
    }

    // The names are kept between saves, and what was written since, here or elsewhere, is seen.
    void namesWrittenSinceAreSeen()
    {
        TempRunDirectory run;
        ClaimsFile claims(run);
        QVERIFY(claims.appendRecord(ClaimKind::receivable, u"张三"_qs));
        ClaimsLedger ledger(claims.table());
        // The text names all three accounts from the start, so a difference between two calls can
        // only come from the table.
        const auto named = [&ledger] {
            QStringList names;
            for (const NamedClaimAccount &account : ledger.accountsNamedIn(u"张三还李四王五"_qs))
                names << account.name;
            return names;
        };
        QCOMPARE(named(), QStringList {u"张三"_qs});
        // A second RecordTable on the same file plays the other writer; the ledger's own table
        // object takes no part in this append.
        RecordTable elsewhere;
        QVERIFY(elsewhere.openTable(claims.file()));
        QVERIFY(elsewhere.appendRecord({ClaimKind::payable, u"李四"_qs}));
        QCOMPARE(named(), QStringList({u"张三"_qs, u"李四"_qs}));
        // writeField changes the current record, so the table is first moved to record 1. With the
        // kind sc1 that account drops out, although its name is still in the record.
        claims.table().gotoRecord(1);
        QVERIFY(claims.table().writeField(ClaimField::Kind, u"sc1"_qs));
        QVERIFY(claims.appendRecord(ClaimKind::specialFund, u"王五"_qs));
        QCOMPARE(named(), QStringList({u"李四"_qs, u"王五"_qs}));
    }
};

TOLVANE_TEST(ClaimsPostingTest)

#include "ClaimsPostingTest.moc"

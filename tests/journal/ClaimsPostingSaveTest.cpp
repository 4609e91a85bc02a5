#include "ClaimsFile.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "journal/JournalModel.h"
#include "ledger/ClaimsPosting.h"
#include "store/ClaimAccountRecord.h"
#include "store/JournalRecord.h"

#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A period, its book's claims table with the receivable account 张三 (one entry of 100.00 lent), and the
// journal model on the period.
class ClaimsSave
{
public:
    ClaimsSave() : period(run), claims(run), model(run.state->periodTable, period.path())
    {
        ClaimsLedger ledger(claims.table());
        if (!ledger.createClaimAccount(ClaimKind::receivable, u"张三"_qs, ClaimDirection::Expense,
                ClaimEntry {u"2021年3月1日"_qs, u"1"_qs, Money::fromCents(10000), u"借款"_qs, {}, {}, {}}))
            qFatal("the account could not be made");
        if (!model.reload().isEmpty())
            qFatal("the period did not load");
    }

    // The window opened from the save gives the account 李四 (receivable) with the remark "窗口".
    EntryOutcome save(const QString &reason, const QList<int> &answers)
    {
        for (const int answer : answers)
            run.prompter.answerNext(answer);
        ClaimsPosting posting(
            claims.table(), run.prompter, run.state->currentPeriodName, [&](const ClaimsOffer &offer) {
                return std::optional<PlannedClaimEntry>(
                    PlannedClaimEntry {0, ClaimKind::receivable, u"李四"_qs, ClaimDirection::Income,
                        ClaimEntry {u"2021年3月1日"_qs, offer.entryNumber, offer.amount, offer.reason, u"窗口"_qs,
                            offer.picture1, offer.picture2},
                        false});
            });
        EntryDraft &draft = model.draft();
        draft.reason = reason;
        draft.date = QDate(2021, 3, 5);
        draft.amount = u"30.25"_qs;
        draft.pictures[0] = QByteArrayLiteral("first");
        draft.pictures[1] = QByteArrayLiteral("second");
        draft.pictures[2] = QByteArrayLiteral("third");
        model.chooseKind(EntryKind::CashIn);
        return model.saveEntry(&posting);
    }

    TempRunDirectory run;
    JournalPeriod period;
    ClaimsFile claims;
    JournalModel model;
};

} // namespace

class ClaimsPostingSaveTest : public QObject
{
    Q_OBJECT
private slots:
    void acceptedAccountReceivesTheEntry()
    {
        ClaimsSave s;
        const EntryOutcome outcome = s.save(u"收回张三借款"_qs, {MessageAnswer::Yes});
        QVERIFY2(outcome.isDone(), qPrintable(outcome.failure));
        QCOMPARE(s.run.prompter.texts(), QStringList {u"在应收款台账中有-张三-账户，是否将该笔收入加入台账中？"_qs});
        QCOMPARE(s.run.state->periodTable.recordCount(), 1);
        QCOMPARE(s.claims.field(1, ClaimField::period(2)), s.run.state->currentPeriodName);
        QCOMPARE(s.claims.field(1, ClaimField::entryNumber(2)), u"1"_qs);
        QCOMPARE(s.claims.amountField(1, ClaimField::amount(2)).cents(), 3025);
        QCOMPARE(s.claims.field(1, ClaimField::reason(2)), u"收回张三借款"_qs);
        QCOMPARE(s.claims.amountField(1, ClaimField::balance(2)).cents(), 10000 - 3025);
        QCOMPARE(s.claims.field(1, ClaimField::remark(2)), QString());
        s.claims.table().gotoRecord(1);
        QCOMPARE(s.claims.table().readField(ClaimField::picture1(2)).toByteArray(), QByteArrayLiteral("first"));
        QCOMPARE(s.claims.table().readField(ClaimField::picture2(2)).toByteArray(), QByteArrayLiteral("second"));
        // Both files are whole on their own again: no journal of the joint commit is left beside them.
        for (const QString &name : disk(s.run.file(u"data"_qs)).keys())
            QVERIFY2(!name.contains(u"-journal"_qs) && !name.contains(u"-mj"_qs), qPrintable(name));
    }

    // Entries the claims entry window gave are written with the record and reported once written.
    void windowEntriesLandWithTheRecord()
    {
        ClaimsSave s;
        const EntryOutcome outcome = s.save(u"暂收押金"_qs, {MessageAnswer::Yes});
        QVERIFY2(outcome.isDone(), qPrintable(outcome.failure));
        QCOMPARE(s.run.prompter.texts(), QStringList({u"是否将该笔添加到应收应付台账中？"_qs, u"李四账户保存成功"_qs}));
        QCOMPARE(s.claims.table().recordCount(), 2);
        QCOMPARE(s.claims.field(2, ClaimField::Name), u"李四"_qs);
        QCOMPARE(s.claims.field(2, ClaimField::remark(1)), u"窗口"_qs);
        QCOMPARE(s.claims.amountField(2, ClaimField::balance(1)).cents(), -3025);
    }

    // A journal record that cannot be appended takes its claims entry with it, and the other way round.
    void recordAndClaimsEntryLandTogether_data()
    {
        QTest::addColumn<bool>("journalFails");
        QTest::newRow("journal append fails") << true;
        QTest::newRow("claims write fails") << false;
    }
    void recordAndClaimsEntryLandTogether()
    {
        QFETCH(bool, journalFails);
        ClaimsSave s;
        const QByteArray refuse
            = "CREATE TRIGGER refuse BEFORE %1 ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        QVERIFY(journalFails ? s.period.refuseAppends() : s.claims.runSql(QByteArray(refuse).replace("%1", "UPDATE")));
        const QByteArray claimsBefore = s.claims.bytes();
        const QByteArray periodBefore = s.period.tableBytes();

        const EntryOutcome outcome = s.save(u"收回张三借款"_qs, {MessageAnswer::Yes});
        QVERIFY(!outcome.isDone());
        QVERIFY2(outcome.failure.startsWith(u"保存失败："_qs), qPrintable(outcome.failure));
        // The message names the file that refused.
        const QString refusing = journalFails ? u"2021年3月1日.edb"_qs : u"nidode.edb"_qs;
        QVERIFY2(outcome.failure.contains(refusing), qPrintable(outcome.failure));
        QCOMPARE(s.claims.bytes(), claimsBefore);
        QCOMPARE(s.period.tableBytes(), periodBefore);
        QCOMPARE(s.run.state->periodTable.recordCount(), 0);
        QCOMPARE(s.claims.field(1, ClaimField::period(2)), QString());
        // The tables work on: once the disk takes writes again, the same save lands whole.
        QVERIFY(journalFails ? s.period.allowWrites() : s.claims.runSql("DROP TRIGGER refuse;"));
        QVERIFY(s.model.saveEntry().isDone());
    }
};

TOLVANE_TEST(ClaimsPostingSaveTest)

#include "ClaimsPostingSaveTest.moc"

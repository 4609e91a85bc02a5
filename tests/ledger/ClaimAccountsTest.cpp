#include "ledger/ClaimAccounts.h"
#include "ClaimsFile.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "ledger/ClaimPictureStaging.h"
#include "store/ClaimAccountRecord.h"

#include <QTest>

using namespace tolvane;
using tolvane::test::ClaimsFile;
using tolvane::test::TempRunDirectory;

namespace {

ClaimEntry entryOf(qint64 cents)
{
    return ClaimEntry {QStringLiteral("2021年3月1日"), QStringLiteral("7"), Money::fromCents(cents),
        QStringLiteral("借款"), QString(), QByteArray(), QByteArray()};
}

// The claims window's work on a fresh claims table of the test book.
struct Accounts
{
    Accounts() : claims(run), ledger(claims.table()), accounts(claims.table(), run.prompter, run.clock, staging) { }

    bool expenses(qint64 head, const QString &kind, int count, qint64 cents)
    {
        for (int i = 0; i < count; ++i) {
            if (!ledger.appendClaimEntry(head, kind, ClaimDirection::Expense, entryOf(cents)))
                return false;
        }
        return true;
    }

    // 甲 in three records, 乙 opened after 甲's head, 丙 in two records opened between 甲's continuations;
    // beside them an account of another kind and a deleted one of this kind.
    bool threeAccounts(const QString &kind)
    {
        const QString other = kind == ClaimKind::receivable ? ClaimKind::payable : ClaimKind::receivable;
        return ledger.openClaimAccount(kind, u"甲"_qs, Money::fromCents(10050), entryOf(0)) // 1
            && ledger.openClaimAccount(kind, u"乙"_qs, Money(), entryOf(0)) // 2
            && expenses(1, kind, 6, 25) // 3: 甲's first continuation
            && ledger.openClaimAccount(kind, u"丙"_qs, Money::fromCents(2000), entryOf(0)) // 4
            && ledger.openClaimAccount(other, u"丁"_qs, Money::fromCents(500), entryOf(0)) // 5
            && claims.appendRecord(u"sc"_qs + kind, u"戊"_qs, 0, 7) // 6
            && expenses(1, kind, 6, 25) // 7: 甲's second continuation
            && expenses(4, kind, 6, 110); // 8: 丙's continuation
    }

    QStringList rows() const
    {
        QStringList texts;
        const ClaimBalanceList &list = accounts.balanceList();
        for (int r = 0; r < list.rowCount(); ++r)
            texts << list.cellText(r, 0) + u'|' + list.cellText(r, 1) + u'|' + list.cellText(r, 2);
        return texts;
    }

    TempRunDirectory run;
    ClaimsFile claims;
    ClaimsLedger ledger;
    ClaimPictureStaging staging;
    ClaimAccounts accounts;
};

ClaimAccountBoxes typed(const QString &name, const QString &balance)
{
    return {name, balance, QStringLiteral("期初"), QStringLiteral("来自会计期末科目结余")};
}

} // namespace

class ClaimAccountsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each head of the kind once, in record order, with the balance of the last entry of its whole chain;
    // continuation records, deleted accounts and other kinds are not listed.
    void listsEveryAccountOfTheKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("withoutZero");
        QTest::newRow("应收") << ClaimKind::receivable << QStringList {u"1|甲|103.5"_qs, u"2|乙|0"_qs, u"3|丙|26.6"_qs}
                              << QStringList {u"1|甲|103.5"_qs, u"2|丙|26.6"_qs};
        QTest::newRow("应付") << ClaimKind::payable << QStringList {u"1|甲|97.5"_qs, u"2|乙|0"_qs, u"3|丙|13.4"_qs}
                              << QStringList {u"1|甲|97.5"_qs, u"2|丙|13.4"_qs};
        QTest::newRow("固定资产") << ClaimKind::fixedAsset
                                  << QStringList {u"1|甲|103.5"_qs, u"2|乙|0"_qs, u"3|丙|26.6"_qs}
                                  << QStringList {u"1|甲|103.5"_qs, u"2|丙|26.6"_qs};
        QTest::newRow("专项") << ClaimKind::specialFund << QStringList {u"1|甲|97.5"_qs, u"2|乙|0"_qs, u"3|丙|13.4"_qs}
                              << QStringList {u"1|甲|97.5"_qs, u"2|丙|13.4"_qs};
    }
    void listsEveryAccountOfTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, withoutZero);
        Accounts a;
        QVERIFY(a.threeAccounts(kind));
        QCOMPARE(a.ledger.chainRecords(1), (std::vector<qint64> {1, 3, 7}));
        a.accounts.chooseKind(kind);
        QCOMPARE(a.rows(), rows);
        QCOMPARE(a.accounts.currentHead(), 0);
        QCOMPARE(a.accounts.boxes().name, u"丙"_qs); // the last account of the kind
        QCOMPARE(a.accounts.boxes().balance, rows.last().section(u'|', 2));
        a.accounts.setShowZeroBalances(false);
        QCOMPARE(a.rows(), withoutZero);
        QVERIFY(a.run.prompter.shown.isEmpty());
    }

    // A balance is zero by its cents: an older table's single-precision remainder is zero too.
    void zeroIsTheValueInCents()
    {
        Accounts a;
        QVERIFY(a.ledger.openClaimAccount(ClaimKind::receivable, u"甲"_qs, Money::fromCents(1), entryOf(0)));
        QVERIFY(a.ledger.openClaimAccount(ClaimKind::receivable, u"乙"_qs, Money::fromCents(1), entryOf(0)));
        QVERIFY(a.claims.runSql("UPDATE records SET c7 = 0.000999 WHERE recno = 2"));
        a.accounts.setShowZeroBalances(false);
        QCOMPARE(a.rows(), (QStringList {u"1|甲|0.01"_qs}));
    }

    // The entries of the account along its whole chain, its last one in the boxes; only then can it be
    // adjusted or deleted.
    void findsTheAccountWithItsEntries()
    {
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        a.accounts.refreshClaimAccounts();
        QVERIFY(!a.accounts.adjustAccount(typed(u"甲"_qs, u"1"_qs)));
        QVERIFY(!a.accounts.deleteAccount());
        QCOMPARE(a.claims.table().recordCount(), 8);

        QVERIFY(a.accounts.findAccount(u"甲"_qs));
        QCOMPARE(a.accounts.currentHead(), 1);
        const ClaimEntryList &entries = a.accounts.entryList();
        QCOMPARE(entries.rowCount(), 13);
        QCOMPARE(entries.cellText(0, 4), u"100.5"_qs);
        QCOMPARE(entries.cellText(12, 2), u"0.25"_qs);
        QCOMPARE(entries.cellText(12, 4), u"103.5"_qs);
        QCOMPARE(a.accounts.boxes().balance, u"103.5"_qs);

        QVERIFY(!a.accounts.findAccount(u"甲 "_qs)); // whole names only
        QCOMPARE(a.run.prompter.lastText(), u"未找到应收款中甲 相关纪录。"_qs);
        QCOMPARE(a.run.prompter.shown.last().flags, int(MessageFlag::IconInformation));
        QCOMPARE(a.run.prompter.shown.last().caption, QString());
        QCOMPARE(a.accounts.entryList().rowCount(), 13); // left as it was
        QCOMPARE(a.accounts.currentHead(), 0);
    }

    void addsAnAccount()
    {
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        a.accounts.refreshClaimAccounts();
        a.staging.stage(QByteArrayLiteral("one"));
        a.staging.stage(QByteArrayLiteral("two"));
        QVERIFY(a.accounts.addAccount(typed(u"戊"_qs, u"-12.5"_qs))); // a deleted account's name
        QCOMPARE(a.run.prompter.texts(), (QStringList {u"应收款：戊，新增成功。"_qs}));
        QCOMPARE(a.run.prompter.shown.last().caption, u"新增科目"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::Kind), u"1"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::Name), u"戊"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::period(1)), u"2021年3月3日"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::entryNumber(1)), QString());
        QCOMPARE(a.claims.amountField(9, ClaimField::amount(1)), Money());
        QCOMPARE(a.claims.amountField(9, ClaimField::balance(1)), Money::fromCents(-1250));
        QCOMPARE(a.claims.field(9, ClaimField::reason(1)), u"期初"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::remark(1)), u"来自会计期末科目结余"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::period(2)), QString());
        QCOMPARE(a.claims.field(9, ClaimField::Next), u"0"_qs);
        a.claims.table().gotoRecord(9);
        QCOMPARE(a.claims.table().readField(ClaimField::picture1(1)).toByteArray(), QByteArrayLiteral("one"));
        QCOMPARE(a.claims.table().readField(ClaimField::picture2(1)).toByteArray(), QByteArrayLiteral("two"));
        QVERIFY(a.staging.picture(1).isEmpty() && a.staging.picture(2).isEmpty());
        QCOMPARE(a.rows().last(), u"4|戊|-12.5"_qs);
    }

    void refusesAnAccountItCannotAdd_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << ClaimKind::receivable << u"乙"_qs << u"1"_qs
                                   << u"应收款中已经存在同名账号，新增失败。"_qs;
        QTest::newRow("same name, special fund")
            << ClaimKind::specialFund << u"丙"_qs << u"1"_qs << u"专项款中已经存在同名账号，新增失败。"_qs;
        QTest::newRow("empty") << ClaimKind::receivable << QString() << u"1"_qs << u"姓名不许为空。"_qs;
        QTest::newRow("blank") << ClaimKind::fixedAsset << u" \u3000"_qs << u"1"_qs << u"名称不许为空。"_qs;
        QTest::newRow("not an amount") << ClaimKind::receivable << u"己"_qs << u"12abc"_qs
                                       << u"金额“12abc”不是正确的金额，请重新填写。"_qs;
    }
    void refusesAnAccountItCannotAdd()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, balance);
        QFETCH(QString, message);
        Accounts a;
        QVERIFY(a.threeAccounts(kind));
        a.accounts.chooseKind(kind);
        QVERIFY(!a.accounts.addAccount(typed(name, balance)));
        QCOMPARE(a.run.prompter.texts(), QStringList {message});
        QCOMPARE(a.run.prompter.shown.last().caption, u"提示"_qs);
        QCOMPARE(a.claims.table().recordCount(), 8);
    }

    // The typed balance as the account's next entry: into the free slot, or into a continuation record that
    // names the record it continues and carries the account's name.
    void adjustsTheFoundAccount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("record"); // that takes the entry
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("message");
        QTest::newRow("free slot") << ClaimKind::receivable << u"丙"_qs << 8 << 2 << u"调整应收款丙余额，操作成功。"_qs;
        QTest::newRow("free slot, special fund")
            << ClaimKind::specialFund << u"丙"_qs << 8 << 2 << u"专项款丙余额，操作成功。"_qs;
        QTest::newRow("roll-over") << ClaimKind::receivable << u"甲"_qs << 9 << 1 << u"应收款：甲余额，调整成功。"_qs;
        QTest::newRow("roll-over, special fund")
            << ClaimKind::specialFund << u"甲"_qs << 9 << 1 << u"专项款：甲余额，调整成功。"_qs;
    }
    void adjustsTheFoundAccount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, record);
        QFETCH(int, slot);
        QFETCH(QString, message);
        Accounts a;
        QVERIFY(a.threeAccounts(kind));
        QVERIFY(a.expenses(1, kind, 5, 25)); // 甲's last record full
        a.accounts.chooseKind(kind);
        QVERIFY(a.accounts.findAccount(name));
        a.staging.stage(QByteArrayLiteral("one"));
        a.claims.table().gotoRecord(2); // wherever the cursor stands, the found account is adjusted
        QVERIFY(a.accounts.adjustAccount(typed(u"另一个名字"_qs, u"55.55"_qs)));
        QCOMPARE(a.run.prompter.texts(), QStringList {message});
        QCOMPARE(a.run.prompter.shown.last().caption, u"调整"_qs);
        QCOMPARE(a.claims.table().recordCount(), record);
        QCOMPARE(a.claims.amountField(record, ClaimField::balance(slot)), Money::fromCents(5555));
        QCOMPARE(a.claims.amountField(record, ClaimField::amount(slot)), Money());
        QCOMPARE(a.claims.field(record, ClaimField::period(slot)), u"2021年3月3日"_qs);
        QCOMPARE(a.claims.field(record, ClaimField::Name), name);
        a.claims.table().gotoRecord(record);
        QCOMPARE(a.claims.table().readField(ClaimField::picture1(slot)).toByteArray(), QByteArrayLiteral("one"));
        QVERIFY(a.staging.picture(1).isEmpty());
        if (record == 9) {
            QCOMPARE(a.claims.field(7, ClaimField::Next), u"9"_qs);
            QCOMPARE(a.claims.field(9, ClaimField::Kind), u"w7"_qs);
            QCOMPARE(a.claims.field(9, ClaimField::Next), u"0"_qs);
        }
        QCOMPARE(a.accounts.currentHead(), 0);
        QVERIFY(a.rows().join(u';').contains(name + u"|55.55"));
    }

    void deletesTheFoundAccount()
    {
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        a.accounts.refreshClaimAccounts();
        QVERIFY(a.accounts.findAccount(u"甲"_qs));
        QVERIFY(a.accounts.deleteAccount());
        QCOMPARE(a.run.prompter.texts(), (QStringList {u"应收款：甲，删除成功。"_qs}));
        QCOMPARE(a.run.prompter.shown.last().caption, u"删除"_qs);
        QCOMPARE(a.claims.field(1, ClaimField::Kind), u"sc1"_qs);
        QCOMPARE(a.claims.field(3, ClaimField::Kind), u"w1"_qs);
        QCOMPARE(a.rows(), (QStringList {u"1|乙|0"_qs, u"2|丙|26.6"_qs}));
        QVERIFY(a.accounts.addAccount(typed(u"甲"_qs, u"1"_qs)));
        QCOMPARE(a.rows().last(), u"3|甲|1"_qs);
    }

    // A write that fails says why; no success is announced and the staged pictures wait for the next try.
    void failedWritesAreReported_data()
    {
        QTest::addColumn<int>("action"); // 0 add, 1 adjust, 2 delete
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << 0 << u"新增失败："_qs;
        QTest::newRow("adjust") << 1 << u"调整失败："_qs;
        QTest::newRow("delete") << 2 << u"删除失败："_qs;
    }
    void failedWritesAreReported()
    {
        QFETCH(int, action);
        QFETCH(QString, message);
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        QVERIFY(a.claims.runSql(
            "CREATE TRIGGER refuse_append BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
        a.accounts.refreshClaimAccounts();
        QVERIFY(a.accounts.findAccount(u"丙"_qs));
        a.staging.stage(QByteArrayLiteral("one"));
        const bool done = action == 0 ? a.accounts.addAccount(typed(u"己"_qs, u"1"_qs))
            : action == 1             ? a.accounts.adjustAccount(typed(u"丙"_qs, u"1"_qs))
                                      : a.accounts.deleteAccount();
        QVERIFY(!done);
        QCOMPARE(a.run.prompter.shown.size(), 1);
        QVERIFY2(a.run.prompter.lastText().startsWith(message), qPrintable(a.run.prompter.lastText()));
        QCOMPARE(a.run.prompter.shown.last().caption, u"错误"_qs);
        QCOMPARE(a.staging.picture(1), QByteArrayLiteral("one"));
        QCOMPARE(a.claims.table().recordCount(), 8);
        QCOMPARE(a.claims.field(4, ClaimField::Kind), u"1"_qs);
        QCOMPARE(a.claims.field(8, ClaimField::period(2)), QString());
    }
};

TOLVANE_TEST(ClaimAccountsTest)
#include "ClaimAccountsTest.moc"

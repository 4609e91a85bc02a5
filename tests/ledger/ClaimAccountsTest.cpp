/*
 * Exercises the claims accounts on a table in a temporary run directory: listing, finding, adding,
 * adjusting, deleting and printing them, and writes that the database refuses. A shared fixture
 * writes eight records through the ledger; the tests then act through the accounts object and
 * compare its lists and boxes, the stored fields and the prompter's messages. Expected record
 * numbers follow from the order in which the fixture writes, so a step added or moved there shifts
 * them. Adjusting and deleting need a successful find first: the head it sets returns to 0 after
 * an adjustment or a failed find, but survives a failed write.
 */
#include "ledger/ClaimAccounts.h"
#include "ClaimsFile.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "ledger/ClaimPictureStaging.h"
#include "ledger/ClaimsPrint.h"
#include "platform/Printing.h"
#include "store/ClaimAccountRecord.h"

#include <QTest>

using namespace tolvane;
using tolvane::test::ClaimsFile;
using tolvane::test::TempRunDirectory;

namespace {

// The period, number and reason are fixed because the print test expects them in its last detail
// row. Entries the accounts write themselves are dated 2021年3月3日 instead, so the two sources can
// be told apart.
ClaimEntry entryOf(qint64 cents)
{
    return ClaimEntry {QStringLiteral("2021年3月1日"), QStringLiteral("7"), Money::fromCents(cents),
        QStringLiteral("借款"), QString(), QByteArray(), QByteArray()};
}

// The claims window's work on a fresh claims table of the test book.
struct Accounts
{
    // Members are built in the order they are declared, not as listed here. Each is handed only
    // members declared above it: the ledger needs the claims table, and the accounts need the
    // staging, so staging must stay declared before accounts.
    Accounts() : claims(run), ledger(claims.table()), accounts(claims.table(), run.prompter, run.clock, staging) { }

    // Appends count equal entries to the account headed by record head, and stops at the first
    // refusal. The result is returned rather than checked here, since a QVERIFY inside a helper
    // would leave only the helper and let the test run on.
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
        // The foreign account must never be of the kind under test: it is payable for receivable,
        // and receivable for the other kinds.
        const QString other = kind == ClaimKind::receivable ? ClaimKind::payable : ClaimKind::receivable;
        // The trailing numbers are the records created, and they hold only if every step succeeds,
        // which the && chain enforces. A record takes six entries: 甲's opening and five expenses
        // fill record 1, the sixth expense opens record 3. Six more put five in record 3 and one
        // in record 7, 13 entries in all. 丙 likewise fills record 4 and has one entry in record 8.
        return ledger.openClaimAccount(kind, u"甲"_qs, Money::fromCents(10050), entryOf(0)) // 1
            && ledger.openClaimAccount(kind, u"乙"_qs, Money(), entryOf(0)) // 2
            && expenses(1, kind, 6, 25) // 3: 甲's first continuation
            && ledger.openClaimAccount(kind, u"丙"_qs, Money::fromCents(2000), entryOf(0)) // 4
            && ledger.openClaimAccount(other, u"丁"_qs, Money::fromCents(500), entryOf(0)) // 5
            && claims.appendRecord(u"sc"_qs + kind, u"戊"_qs, 0, 7) // 6
            && expenses(1, kind, 6, 25) // 7: 甲's second continuation
            && expenses(4, kind, 6, 110); // 8: 丙's continuation
    }

    // One text per shown row, as serial number, name and balance joined by bars. The columns count
    // from 0 here, unlike those of the printed grids, which count from 1.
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

// Keeps the grids it is given to print.
class GridCapture : public Printing
{
public:
    // Appends copies of the grids, so they can be examined after the call, and the total is the
    // same whether the tables arrive in one call or in two.
    PrintResult printGrids(QObject *, const std::vector<GridReport> &printed, const QString &) override
    {
        grids.insert(grids.end(), printed.begin(), printed.end());
        return {};
    }
    PrintResult printImage(QObject *, const QImage &, const QString &) override { return {}; }

    std::vector<GridReport> grids;
};

// Only name and balance vary between tests; the reason and remark are the ones the add test later
// expects in the new record's first slot.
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
        // An expense raises what is receivable: 甲 has 100.50 + 12 × 0.25 = 103.50, 丙 has 20.00 + 6
        // × 1.10 = 26.60. Without the zero balance of 乙 the serial numbers close up, so 丙 moves
        // from 3 to 2.
        QTest::newRow("应收") << ClaimKind::receivable << QStringList {u"1|甲|103.5"_qs, u"2|乙|0"_qs, u"3|丙|26.6"_qs}
                              << QStringList {u"1|甲|103.5"_qs, u"2|丙|26.6"_qs};
        // Here the same expenses lower the balance: 100.50 - 3.00 = 97.50 for 甲 and 20.00 - 6.60 =
        // 13.40 for 丙. Special funds behave like payables, fixed assets like receivables.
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
        // Confirms the layout before anything is listed: the chain of 甲 skips over the records of
        // the other accounts, so a listing that assumed neighbouring records would give a wrong
        // balance.
        QCOMPARE(a.ledger.chainRecords(1), (std::vector<qint64> {1, 3, 7}));
        a.accounts.chooseKind(kind);
        QCOMPARE(a.rows(), rows);
        // Choosing a kind fills the boxes but finds no account, so a name visible in the boxes
        // does not mean there is one to adjust or delete.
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
        // Puts 0.000999, a tenth of a cent, in place of the balance of 乙. A comparison with exact
        // zero would keep the row; 甲, at one cent, is the smallest balance that must still show.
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
        // The boxes already show 丙 here, yet both calls are refused because nothing has been
        // found; the count of 8 confirms that no record was appended.
        QVERIFY(!a.accounts.adjustAccount(typed(u"甲"_qs, u"1"_qs)));
        QVERIFY(!a.accounts.deleteAccount());
        QCOMPARE(a.claims.table().recordCount(), 8);

        QVERIFY(a.accounts.findAccount(u"甲"_qs));
        QCOMPARE(a.accounts.currentHead(), 1);
        const ClaimEntryList &entries = a.accounts.entryList();
        // The opening and twelve expenses from records 1, 3 and 7. Row 0 is the opening with its
        // balance of 100.50, row 12 the last expense.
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
        // The list still shows 甲 after the failed search, but the head is cleared, so a following
        // adjustment or deletion cannot hit the account found earlier.
        QCOMPARE(a.accounts.currentHead(), 0);
    }

    void addsAnAccount()
    {
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        a.accounts.refreshClaimAccounts();
        a.staging.stage(QByteArrayLiteral("one"));
        a.staging.stage(QByteArrayLiteral("two"));
        // Record 6 still holds this name, but under a deleted kind, so it does not count as a
        // duplicate. The new head becomes record 9, after the fixture's eight.
        QVERIFY(a.accounts.addAccount(typed(u"戊"_qs, u"-12.5"_qs))); // a deleted account's name
        QCOMPARE(a.run.prompter.texts(), (QStringList {u"应收款：戊，新增成功。"_qs}));
        QCOMPARE(a.run.prompter.shown.last().caption, u"新增科目"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::Kind), u"1"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::Name), u"戊"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::period(1)), u"2021年3月3日"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::entryNumber(1)), QString());
        // The typed figure is an opening balance and not a movement: the amount stays zero and
        // -12.5 goes into the balance as -1250 cents.
        QCOMPARE(a.claims.amountField(9, ClaimField::amount(1)), Money());
        QCOMPARE(a.claims.amountField(9, ClaimField::balance(1)), Money::fromCents(-1250));
        QCOMPARE(a.claims.field(9, ClaimField::reason(1)), u"期初"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::remark(1)), u"来自会计期末科目结余"_qs);
        QCOMPARE(a.claims.field(9, ClaimField::period(2)), QString());
        QCOMPARE(a.claims.field(9, ClaimField::Next), u"0"_qs);
        // The table reads fields from its current record, so the cursor has to be on record 9
        // before the pictures are read.
        a.claims.table().gotoRecord(9);
        QCOMPARE(a.claims.table().readField(ClaimField::picture1(1)).toByteArray(), QByteArrayLiteral("one"));
        QCOMPARE(a.claims.table().readField(ClaimField::picture2(1)).toByteArray(), QByteArrayLiteral("two"));
        // A successful save empties the staging; otherwise the same pictures would be attached to
        // the next entry as well.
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
        // An ordinary space followed by the ideographic space U+3000: a name made up only of
        // blanks counts as empty, whichever width they have. The wording also depends on the kind,
        // 名称 here and 姓名 for receivables.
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
        // A refusal must come before any write, so the eight fixture records are still all there
        // are.
        QCOMPARE(a.claims.table().recordCount(), 8);
    }

    // The typed balance as the account's next entry: into the free slot, or into a continuation record that
    // names the record it continues and carries the head's name.
    void adjustsTheFoundAccount_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("record"); // that takes the entry
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("message");
        // The chain of 丙 ends in record 8 with only slot 1 used, so the adjustment goes into slot
        // 2 and no record is added.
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
        // Record 7 held one entry; five more make six, which forces the next entry of 甲 into a new
        // record 9.
        QVERIFY(a.expenses(1, kind, 5, 25)); // 甲's last record full
        // A continuation that holds another name than the head's; the next one takes the head's again.
        a.claims.table().gotoRecord(7);
        QVERIFY(a.claims.table().writeField(ClaimField::Name, u"甲先生"_qs));
        a.accounts.chooseKind(kind);
        QVERIFY(a.accounts.findAccount(name));
        a.staging.stage(QByteArrayLiteral("one"));
        a.claims.table().gotoRecord(2); // wherever the cursor stands, the found account is adjusted
        // The name typed in the boxes is ignored here: the adjustment goes to the account that was
        // found, and the new entry's record keeps that account's name.
        QVERIFY(a.accounts.adjustAccount(typed(u"另一个名字"_qs, u"55.55"_qs)));
        QCOMPARE(a.run.prompter.texts(), QStringList {message});
        QCOMPARE(a.run.prompter.shown.last().caption, u"调整"_qs);
        // One check serves both cases: a free slot leaves the count at 8, a roll-over raises it to
        // 9, and either way the record taking the entry is the last one.
        QCOMPARE(a.claims.table().recordCount(), record);
        QCOMPARE(a.claims.amountField(record, ClaimField::balance(slot)), Money::fromCents(5555));
        QCOMPARE(a.claims.amountField(record, ClaimField::amount(slot)), Money());
        QCOMPARE(a.claims.field(record, ClaimField::period(slot)), u"2021年3月3日"_qs);
        QCOMPARE(a.claims.field(record, ClaimField::Name), name);
        a.claims.table().gotoRecord(record);
        QCOMPARE(a.claims.table().readField(ClaimField::picture1(slot)).toByteArray(), QByteArrayLiteral("one"));
        QVERIFY(a.staging.picture(1).isEmpty());
        // A roll-over has to join the chain in both directions: record 7 points on to 9, and the
        // kind w7 of record 9 points back. The 0 in its next field ends the chain.
        if (record == 9) {
            QCOMPARE(a.claims.field(7, ClaimField::Next), u"9"_qs);
            QCOMPARE(a.claims.field(9, ClaimField::Kind), u"w7"_qs);
            QCOMPARE(a.claims.field(9, ClaimField::Next), u"0"_qs);
        }
        // The account has to be found again before a second adjustment.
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
        // Deleting marks the head's kind with sc and keeps the records; the continuation's kind
        // stays w1. Without a live head the whole chain drops out of the list.
        QCOMPARE(a.claims.field(1, ClaimField::Kind), u"sc1"_qs);
        QCOMPARE(a.claims.field(3, ClaimField::Kind), u"w1"_qs);
        QCOMPARE(a.rows(), (QStringList {u"1|乙|0"_qs, u"2|丙|26.6"_qs}));
        // A deleted name is free again, so adding 甲 opens a new account that is listed last and
        // does not revive the old chain.
        QVERIFY(a.accounts.addAccount(typed(u"甲"_qs, u"1"_qs)));
        QCOMPARE(a.rows().last(), u"3|甲|1"_qs);
    }

    // Both tables as the window prints them: the title and the date over all columns, the column titles
    // without blanks, the rows; the widths, sizes, alignments and page settings of the claims tables.
    void laysOutBothTablesForPrint()
    {
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        a.accounts.refreshClaimAccounts();
        QVERIFY(a.accounts.findAccount(u"甲"_qs));
        // One answer is queued for each question, balances first and details second; both must be
        // Yes for two grids to reach the printer.
        a.run.prompter.answerNext(MessageAnswer::Yes);
        a.run.prompter.answerNext(MessageAnswer::Yes);
        GridCapture printer;
        printClaimsTables(a.accounts, u"甲"_qs, u"2021年3月3日"_qs, printer, nullptr, a.run.prompter);
        QCOMPARE(a.run.prompter.texts(), (QStringList {u"是否打印余额表？"_qs, u"是否打印明细表？"_qs}));
        QCOMPARE(a.run.prompter.shown.last().flags, 36);
        QCOMPARE(a.run.prompter.shown.last().caption, u"询问"_qs);
        QCOMPARE(printer.grids.size(), std::size_t(2));

        const auto row = [](const GridReport &grid, int r) {
            QStringList texts;
            for (int c = 1; c <= grid.gridColumnCount(); ++c)
                texts << grid.cellText(r, c);
            return texts;
        };
        const auto widths = [](const GridReport &grid) {
            QList<int> all;
            for (int c = 1; c <= grid.gridColumnCount(); ++c)
                all << grid.columnWidth(c);
            return all;
        };
        const GridReport &balances = printer.grids[0];
        // Three rows precede the data in both grids: title, date and column titles. With three
        // accounts the balances take 6 rows; with 13 entries the details take 16, so row 16 is the
        // last entry.
        QCOMPARE(balances.gridRowCount(), 3 + 3);
        QCOMPARE(balances.cellText(1, 1), u"应收款余额表"_qs);
        QCOMPARE(balances.cellText(2, 1), u"2021年3月3日"_qs);
        QCOMPARE(row(balances, 3), (QStringList {u"序号"_qs, u"名称"_qs, u"金额"_qs}));
        QCOMPARE(row(balances, 4), (QStringList {u"1"_qs, u"甲"_qs, u"103.5"_qs}));
        QCOMPARE(widths(balances), (QList<int> {200, 500, 350}));
        const GridReport &details = printer.grids[1];
        QCOMPARE(details.gridRowCount(), 3 + 13);
        QCOMPARE(details.cellText(1, 1), u"应收款甲明细表"_qs);
        QCOMPARE(
            row(details, 3), (QStringList {u"期间"_qs, u"编号"_qs, u"金额"_qs, u"事由"_qs, u"余额"_qs, u"备注"_qs}));
        QCOMPARE(row(details, 16),
            (QStringList {u"2021年3月1日"_qs, u"7"_qs, u"0.25"_qs, u"借款"_qs, u"103.5"_qs, QString()}));
        QCOMPARE(widths(details), (QList<int> {350, 120, 230, 550, 250, GridReport::defaultColumnWidth}));

        for (const GridReport &grid : printer.grids) {
            const int columns = grid.gridColumnCount();
            // Asking at the last column and getting a block that starts at column 1 shows that the
            // merge spans the full width; the title and date rows are merged separately.
            QCOMPARE(grid.mergeAt(1, columns), (GridBlock {1, 1, 1, columns}));
            QCOMPARE(grid.mergeAt(2, columns), (GridBlock {2, 1, 1, columns}));
            QCOMPARE(grid.rowHeight(1), 80);
            QCOMPARE(grid.cell(1, 1).textSize, 45);
            for (int r = 1; r <= grid.gridRowCount(); ++r) {
                if (r >= 3)
                    QCOMPARE(grid.rowHeight(r), 70);
                for (int c = 1; c <= columns; ++c) {
                    const GridCell &cell = grid.cell(r, c);
                    QCOMPARE(cell.alignment, r <= 3 ? int(GridStyle::Centre) : int(GridStyle::MiddleRight));
                    if (r >= 3) {
                        QCOMPARE(cell.textSize, 36);
                        QCOMPARE(cell.textStyle, 0);
                        QVERIFY(cell.lineLeft && cell.lineTop && cell.lineRight && cell.lineBottom);
                    }
                }
            }
            const PageSettings page = grid.readPageSettings();
            QList<int> fields;
            for (int n = 1; n <= 7; ++n)
                fields << page.field(n);
            QCOMPARE(fields, (QList<int> {2, 0, 80, 100, 80, 100, 0}));
        }
    }

    // A write that fails says why; no success is announced, the chain is as it was (a roll-over's link to
    // its continuation goes back with it) and the staged pictures wait for the next try.
    void failedWritesAreReported_data()
    {
        QTest::addColumn<int>("action"); // 0 add, 1 adjust, 2 delete
        QTest::addColumn<QString>("account"); // found before
        QTest::addColumn<bool>("updates"); // refused as well as appends
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << 0 << u"丙"_qs << true << u"新增失败："_qs;
        QTest::newRow("adjust") << 1 << u"丙"_qs << true << u"调整失败："_qs;
        // The chain's last record is full, so this try needs both a link in record 7 and a new
        // record; with updates refused too, neither may remain.
        QTest::newRow("adjust, roll-over") << 1 << u"甲"_qs << true << u"调整失败："_qs;
        // Only appends are refused, so the link to record 9 can be written before the new record
        // fails. It must be taken back, or the chain would point to a record that does not exist.
        QTest::newRow("adjust, roll-over, link written") << 1 << u"甲"_qs << false << u"调整失败："_qs;
        QTest::newRow("delete") << 2 << u"丙"_qs << true << u"删除失败："_qs;
    }
    void failedWritesAreReported()
    {
        QFETCH(int, action);
        QFETCH(QString, account);
        QFETCH(bool, updates);
        QFETCH(QString, message);
        Accounts a;
        QVERIFY(a.threeAccounts(ClaimKind::receivable));
        QVERIFY(a.expenses(1, ClaimKind::receivable, 5, 25)); // 甲's last record full
        QByteArray refusals
            = "CREATE TRIGGER refuse_append BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        if (updates)
            refusals
                += "CREATE TRIGGER refuse_update BEFORE UPDATE ON records BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        // The triggers go in after the fixture, which has to write, and before the refresh and the
        // find, which must therefore manage without inserting, or without updating where that is
        // refused too.
        QVERIFY(a.claims.runSql(refusals));
        a.accounts.refreshClaimAccounts();
        QVERIFY(a.accounts.findAccount(account));
        a.staging.stage(QByteArrayLiteral("one"));
        const bool done = action == 0 ? a.accounts.addAccount(typed(u"己"_qs, u"1"_qs))
            : action == 1             ? a.accounts.adjustAccount(typed(account, u"1"_qs))
                                      : a.accounts.deleteAccount();
        QVERIFY(!done);
        // The message names the data file and carries the database's general constraint error; the
        // trigger's own text, disk full, does not appear in it.
        QCOMPARE(a.run.prompter.texts(),
            QStringList {message + u"写入数据文件“" + a.claims.file() + u"”失败：constraint failed。"});
        QCOMPARE(a.run.prompter.shown.last().caption, u"错误"_qs);
        QCOMPARE(a.staging.picture(1), QByteArrayLiteral("one"));
        // The checks from here on run for every action, though each guards a particular one: the
        // count guards appends, the kind of record 4 the deletion, slot 2 of record 8 the plain
        // adjustment, and the link of record 7 the roll-over.
        QCOMPARE(a.claims.table().recordCount(), 8);
        QCOMPARE(a.claims.field(4, ClaimField::Kind), u"1"_qs);
        QCOMPARE(a.claims.field(8, ClaimField::period(2)), QString());
        QCOMPARE(a.claims.field(7, ClaimField::Next), u"0"_qs);
        QCOMPARE(a.accounts.currentHead(), account == u"甲" ? 1 : 4); // still found, for another try
    }
};

TOLVANE_TEST(ClaimAccountsTest)
#include "ClaimAccountsTest.moc"

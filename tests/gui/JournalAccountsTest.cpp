/*
 * Drives the journal window and its dialogs through their controls and checks that opening
 * balances, bank accounts and stored records stay in step. Journal prepares a period and the
 * window on it; the tests fill the period first, open the window, act on it, then compare stored
 * fields, settings, shown texts and the messages the prompter recorded. Dialogs that run their own
 * loop are answered by steps queued in a ModalWatcher before the action that opens them, since
 * that action returns only after the dialog has ended.
 */
#include "ControlLookup.h"
#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TestRegistry.h"
#include "books/BankAccountsWindow.h"
#include "journal/JournalWindow.h"
#include "store/JournalRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <array>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The order gives the account numbers used in records: 工行 is 1, 农行 is 2, 建行 is 3. List and combo
// box positions are one lower, so index 1 means account 2.
const QStringList threeAccounts {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};

// A period of three bank accounts (openings 10.00, 20.00, 30.00; cash 100.00) and the journal window on it.
class Journal : public JournalWindowFixture
{
public:
    // The bank opening has to equal the sum of the account openings set below: 10.00 + 20.00 +
    // 30.00 = 60.00.
    Journal() : JournalWindowFixture(QStringLiteral("100.00"), QStringLiteral("60.00"))
    {
        // A fixed clock keeps whatever is read from it independent of the day the test runs.
        run.clock.at = QDateTime(QDate(2021, 3, 3), QTime(9, 30));
        period.setAccounts(threeAccounts, {QStringLiteral("10.00"), QStringLiteral("20.00"), QStringLiteral("30.00")});
    }

    // Entry i (1..count) with right balances: every fifth a cash income of i yuan, the others a bank income
    // of i yuan (odd i) or a bank expense of 1 yuan (even i) of account (i - 1) mod 3 + 1.
    void appendEntries(int count)
    {
        // These running balances, in cents, repeat the constructor's openings and must be changed
        // together with them.
        Money cash = Money::fromCents(10000);
        std::array<Money, 3> accounts {Money::fromCents(1000), Money::fromCents(2000), Money::fromCents(3000)};
        for (int i = 1; i <= count; ++i) {
            TestEntry e;
            const Money amount = Money::fromCents(i % 2 ? i * 100 : 100);
            // Accounts rotate with the entry number, cash entries included: entry 4 belongs to
            // account 1, and entry 5 would be account 2's turn but is cash.
            const int k = (i - 1) % 3 + 1;
            if (i % 5 == 0) {
                e.cashIn = Money::fromCents(i * 100).toAmountText();
                cash += Money::fromCents(i * 100);
            } else if (i % 2) {
                e.kind = 2;
                e.bankIn = amount.toAmountText();
                // Each account owns three neighbouring fields: income, expense, balance. Entry 2
                // is an expense of account 2, so it fills index 3 * 1 + 1 = 4, and that account's
                // balance goes to index 5.
                e.accountFields[3 * (k - 1)] = e.bankIn;
                accounts[k - 1] += amount;
                e.bankAccount = QString::number(k);
            } else {
                e.kind = 3;
                e.bankOut = amount.toAmountText();
                e.accountFields[3 * (k - 1) + 1] = e.bankOut;
                accounts[k - 1] -= amount;
                e.bankAccount = QString::number(k);
            }
            // A cash entry carries the account balances too, unchanged from the entry before,
            // because every record holds the balance of every account. After entry 3 they read
            // 11.00, 19.00 and 33.00, with a bank balance of 63.00.
            for (int a = 1; a <= 3; ++a)
                e.accountFields[3 * (a - 1) + 2] = accounts[a - 1].toAmountText();
            e.cashBalance = cash.toAmountText();
            e.bankBalance = (accounts[0] + accounts[1] + accounts[2]).toAmountText();
            QVERIFY(period.append(e));
        }
    }
    JournalWindow *open() { return openActive(); }
    // A stored field of every record, in record order.
    QStringList fields(int number) const
    {
        QStringList values;
        // Record numbers start at 1, so the count itself is still a valid number.
        for (qint64 r = 1; r <= run.state->periodTable.recordCount(); ++r)
            values << period.field(r, number);
        return values;
    }
    // Builds the expected texts after an opening has changed: the same difference is added to each
    // amount, so 19.00 moved by 5.00 becomes 24.00.
    static QStringList shifted(const QStringList &amounts, Money by)
    {
        QStringList result;
        for (const QString &amount : amounts)
            result << (Money::parse(amount) + by).toAmountText();
        return result;
    }
};

// Finds a control in any given window, where the fixture's own lookup serves the journal window.
// The name must be UTF-8, so a name built at run time is converted before the call.
template<typename T> T *child(QWidget *window, const char *name)
{
    return findControl<T>(window, QString::fromUtf8(name));
}

void chooseAccount(QDialog *accounts, int index)
{
    auto *names = child<QComboBox>(accounts, "银行组合框1");
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user; it is emitted by hand so that the window reacts as to a cashier.
    names->setCurrentIndex(index);
    emit names->activated(index);
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies rows, and its namesake
// runs once for each row. Each test builds its own Journal, so no records or settings pass from
// one to the next.
class JournalAccountsTest : public QObject
{
    Q_OBJECT
private slots:
    // The cashier corrects an account's opening amount while the last page is shown: every stored balance of
    // that account and of the bank follows, from the first record on, and no modify message appears.
    void openingAmountChangeRebuildsEveryRecord()
    {
        Journal j;
        j.appendEntries(30);
        j.open();
        QCOMPARE(j.control<QLabel>("当前页透明标签")->text(), QStringLiteral("当前第：2 页"));
        // The stored texts are taken before the change, as the base from which the expected ones
        // are computed.
        const QStringList cash = j.fields(JournalField::CashBalance);
        const QStringList bank = j.fields(JournalField::BankBalance);
        std::array<QStringList, 3> accounts;
        for (int k = 1; k <= 3; ++k)
            accounts[k - 1] = j.fields(JournalField::accountBalance(k));

        ModalWatcher watcher;
        watcher.then([](QDialog *adjust) {
            // The accounts window is run from inside the adjustment window's own loop.
            QTimer::singleShot(0, adjust, [adjust] {
                QVERIFY(!child<QLineEdit>(adjust, "上期银行结余编辑框")->isEnabled());
                // The journal's bank opening: the sum of the accounts' openings.
                QCOMPARE(child<QLineEdit>(adjust, "上期银行结余编辑框")->text(), QStringLiteral("60.00"));
                // The click returns only when the accounts window has ended, with the second
                // queued step run inside it. The next line can therefore already read the new sum:
                // 10.00 + 25.00 + 30.00 = 65.00.
                child<QToolButton>(adjust, "多账户")->click();
                QCOMPARE(child<QLineEdit>(adjust, "上期银行结余编辑框")->text(), QStringLiteral("65.00"));
                child<QPushButton>(adjust, "调整按钮")->click();
                child<QPushButton>(adjust, "按钮2")->click();
            });
        });
        watcher.then([](QDialog *accounts) {
            chooseAccount(accounts, 1);
            child<QLineEdit>(accounts, "编辑框1")->setText(QStringLiteral("25"));
            child<QPushButton>(accounts, "按钮4")->click();
            child<QPushButton>(accounts, "按钮2")->click();
        });
        j.menuAction(QStringLiteral("期初调整"))->trigger();

        QCOMPARE(watcher.seen, (QStringList {u"OpeningAdjustWindow"_qs, u"BankAccountsWindow"_qs}));
        // The account's two messages come first because the accounts window finishes before the
        // adjustment itself is confirmed.
        QCOMPARE(j.run.prompter.texts(),
            (QStringList {u"确定要将‘农行’的余额，调整为25.00元吗？"_qs, u"农行调整成功。"_qs,
                u"确定要将上期银行余额调整为65.00吗"_qs, u"上期银行余额已调整为65.00"_qs}));
        QCOMPARE(j.period.settings().text(PeriodSettings::accountOpenings), QStringLiteral("10.00,25.00,30.00,"));
        QCOMPARE(j.period.settings().text(PeriodSettings::openingBank), QStringLiteral("65.00"));

        const Money five = Money::fromCents(500);
        // Only account 2 and the bank total move, by 25.00 - 20.00 = 5.00; the other accounts and
        // the cash stay as they were.
        QCOMPARE(j.fields(JournalField::accountBalance(1)), accounts[0]);
        QCOMPARE(j.fields(JournalField::accountBalance(2)), Journal::shifted(accounts[1], five));
        QCOMPARE(j.fields(JournalField::accountBalance(3)), accounts[2]);
        QCOMPARE(j.fields(JournalField::BankBalance), Journal::shifted(bank, five));
        QCOMPARE(j.fields(JournalField::CashBalance), cash);

        // The journal is reloaded from the saved lists.
        QCOMPARE(j.text("上期银行余额编辑框"), QStringLiteral("65.00"));
        QCOMPARE(j.text("银余报编辑框"), Journal::shifted(bank, five).last());
        QCOMPARE(j.control<QLabel>("当前页透明标签")->text(), QStringLiteral("当前第：2 页"));
        const QTreeView *list = j.control<QTreeView>("超级列表框1");
        // Page 2 starts at record 21, so row 9 is record 30. Account 2 stood at 20.00 + 80.00 -
        // 4.00 = 96.00 there, and the cell now shows 101.00.
        QCOMPARE(cellText(list, 9, JournalColumn::accountBalance(2)), Journal::shifted(accounts[1], five).last());
    }

    // The deletion check of the accounts window counts the bank movements of the open journal.
    void accountDeletionSeesTheJournalsBankMovement_data()
    {
        QTest::addColumn<bool>("bankEntries");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("namesAfter");
        QTest::newRow("bank entries") << true << QStringList {u"本期间已有银行账户发生业务，不允许删除账户。"_qs}
                                      << QStringLiteral("工行,农行,建行,");
        QTest::newRow("cash entries only") << false << QStringList() << QStringLiteral("工行,建行,");
    }

    void accountDeletionSeesTheJournalsBankMovement()
    {
        QFETCH(bool, bankEntries);
        QFETCH(QStringList, messages);
        QFETCH(QString, namesAfter);
        Journal j;
        // Both rows use the same openings, so only the kind of entries differs between them. The
        // cash row passes their sum, 40.00, as the bank opening.
        j.period.setAccounts(threeAccounts, {QStringLiteral("10.00"), QStringLiteral("0.00"), QStringLiteral("30.00")});
        if (bankEntries)
            j.appendEntries(3);
        else
            j.period.appendCashEntries(3, Money::fromCents(10000), Money::fromCents(4000));
        j.open();
        BankAccountsWindow accounts(*j.run.state, *j.window, {}, j.window);
        // Shown without a loop of its own, so the test can click directly and needs no watcher.
        accounts.show();
        chooseAccount(&accounts, 1);
        child<QPushButton>(&accounts, "按钮3")->click();
        accounts.close();
        QCOMPARE(j.run.prompter.texts(), messages);
        QCOMPARE(j.period.settings().text(PeriodSettings::accountNames), namesAfter);
        // The open window's model must have followed the deletion without being reopened. The
        // added comma matches the stored form, where each name is followed by one.
        QCOMPARE(j.window->model().bankAccountNames().join(u',') + u',', namesAfter);
    }

    // A changed opening cash balance rebases the stored cash balance of every record.
    void openingCashAdjustmentRebasesEveryRecord()
    {
        Journal j;
        // Drops the constructor's accounts, leaving a period with only cash and a bank total.
        j.period.setAccounts({}, {});
        j.period.appendCashEntries(30, Money::fromCents(10000), Money::fromCents(6000));
        j.open();
        const QStringList cash = j.fields(JournalField::CashBalance);
        ModalWatcher watcher;
        watcher.then([](QDialog *adjust) {
            child<QLineEdit>(adjust, "上期现金结余编辑框")->setText(QStringLiteral("250"));
            child<QPushButton>(adjust, "调整按钮")->click();
            child<QPushButton>(adjust, "按钮2")->click();
        });
        j.menuAction(QStringLiteral("期初调整"))->trigger();
        QCOMPARE(j.run.prompter.texts(),
            (QStringList {u"确定要将上期现金余额调整为250.00吗"_qs, u"上期现金余额已调整为250.00"_qs}));
        // The difference is 250.00 - 100.00 = 150.00. The last balance goes from 100.00 + 465.00 =
        // 565.00 to 715.00.
        QCOMPARE(j.fields(JournalField::CashBalance), Journal::shifted(cash, Money::fromCents(15000)));
        QCOMPARE(j.text("上期现金余额编辑框"), QStringLiteral("250.00"));
        QCOMPARE(j.text("现余报编辑框"), Journal::shifted(cash, Money::fromCents(15000)).last());
    }

    // The account choice of a bank entry shows each account's balance before the entry; only a confirmed
    // account goes with it.
    void bankEntryChoosesItsAccount_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("chosenRow"); // -1: a new entry
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<QString>("account");
        QTest::newRow("empty period, confirmed")
            << 0 << -1 << 2 << QStringLiteral("ok") << QStringList {u"10.00"_qs, u"20.00"_qs, u"30.00"_qs}
            << QStringLiteral("2");
        QTest::newRow("after one record, cancelled")
            << 1 << -1 << 2 << QStringLiteral("cancel") << QStringList {u"11.00"_qs, u"20.00"_qs, u"30.00"_qs}
            << QString();
        // Row 2 is record 3, an income of 3.00 to account 3. The balances expected are those
        // before it, so account 3 shows 30.00 and not 33.00.
        QTest::newRow("a chosen row, another bank kind, closed by the frame")
            << 3 << 2 << 3 << QStringLiteral("frame") << QStringList {u"11.00"_qs, u"19.00"_qs, u"30.00"_qs}
            << QString();
    }

    void bankEntryChoosesItsAccount()
    {
        QFETCH(int, records);
        QFETCH(int, chosenRow);
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QStringList, balances);
        QFETCH(QString, account);
        Journal j;
        j.appendEntries(records);
        j.open();
        auto *list = j.control<QTreeView>("超级列表框1");
        if (chosenRow >= 0) {
            clickRow(list, chosenRow);
            // Rows count from 0 and records from 1; the two differ by just one here because the
            // few records fit on the first page.
            QCOMPARE(j.window->model().chosenRecord(), qint64(chosenRow + 1));
        }
        QStringList shown;
        ModalWatcher watcher;
        watcher.then([&](QDialog *choice) {
            for (int i = 1; i <= 3; ++i)
                shown << child<QLineEdit>(choice, QStringLiteral("编辑框%1").arg(7 + i).toUtf8().constData())->text();
            // Account 2 is marked in all cases, so the cancelled and closed ones prove that
            // marking alone is not enough.
            child<QRadioButton>(choice, "单选框2")->click();
            if (how == QStringLiteral("ok"))
                child<QPushButton>(choice, "选择银行帐号按钮1")->click();
            else if (how == QStringLiteral("cancel"))
                child<QPushButton>(choice, "按钮2")->click();
            else
                choice->close();
        });
        auto *kinds = j.control<QComboBox>("科目组合框");
        kinds->setFocus();
        // The kind chosen with the keys, down from the kind the form holds.
        for (int i = kinds->currentIndex(); i < kind; ++i)
            QTest::keyClick(kinds, Qt::Key_Down);
        // Exactly one window is expected, so the cash kinds passed on the way must not ask for an
        // account.
        QCOMPARE(watcher.seen, QStringList {u"BankAccountChoiceWindow"_qs});
        QCOMPARE(shown, balances);
        // Without confirmation the account is empty, even for the chosen record, which was written
        // with account 3.
        QCOMPARE(j.window->model().draft().bankAccount, account);
    }
};

// The class is declared in a source file with Q_OBJECT, so its moc include has to come after the
// class.
TOLVANE_TEST(JournalAccountsTest)
#include "JournalAccountsTest.moc"

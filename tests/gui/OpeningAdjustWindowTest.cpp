/*
 * Checks the window that corrects the opening cash and bank balances of an open period. The
 * Fixture holds a real period on disk and a FakeJournal that counts reloads and rebuilds; a test
 * arranges both and only then calls open(). Amounts typed in the boxes pass through formatting,
 * comparison with the stored text, a question and, if accepted, the period's settings. With
 * several accounts the bank box takes its amount from their sum, which is changed in a modal
 * accounts window driven by a zero timer. Closing is tested for its reload and for the warning
 * when stored balance and sum disagree.
 */
#include "closing/OpeningAdjustWindow.h"
#include "FakeJournal.h"
#include "FormChecks.h"
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "books/BankAccountsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Caption of the questions only; the notices that follow them carry 提示.
const QString askCaption = QStringLiteral("调整初值");

// An open period, its journal and the opening adjustment on them.
class Fixture : public WindowFixture<OpeningAdjustWindow>
{
public:
    // Leaves the window unopened, so a test can still change the run state, the accounts or the
    // journal before open().
    explicit Fixture(const QString &cash = QStringLiteral("100.00"), const QString &bank = QStringLiteral("50.00"))
        : period(run, cash, bank)
    {
        journal.periodPath = period.path();
        period.settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
        period.settings().setText(PeriodSettings::periodNumber, QStringLiteral("3"));
    }
    // The window goes before the period and the journal it works on.
    ~Fixture() { delete window.data(); }

    // With several accounts the journal shows their sum as the opening bank balance.
    void useAccounts(const QStringList &names, const QStringList &openings, const QString &shownSum)
    {
        // Must be called before open(). The sum is passed as text and not worked out here, so the
        // caller has to keep it in line with openings, as 300.00 is with 100.00 and 200.00.
        period.setAccounts(names, openings);
        run.state->multiBankAccounts = true;
        journal.previousBank = shownSum;
    }
    OpeningAdjustWindow *open()
    {
        window = new OpeningAdjustWindow(*run.state, journal);
        window->show();
        return window;
    }
    QLineEdit *cashBox() const { return control<QLineEdit>("上期现金结余编辑框"); }
    QLineEdit *bankBox() const { return control<QLineEdit>("上期银行结余编辑框"); }
    QPushButton *adjustButton() const { return control<QPushButton>("调整按钮"); }
    QPushButton *closeButton() const { return control<QPushButton>("按钮2"); }
    // Reads the setting as raw text, so a stored 12.3 is not mistaken for 12.30; "(none)" stands
    // for a missing key.
    QString stored(const QString &key) const { return period.settings().text(key).value_or(QStringLiteral("(none)")); }
    // The whole file as bytes, for checking that nothing was written. A file that cannot be opened
    // gives an empty array.
    QByteArray settingsBytes() const
    {
        QFile file(period.settings().path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Built with run, which belongs to the base class and therefore exists before this member is
    // initialised.
    JournalPeriod period;
    FakeJournal journal;
};

// Sends the focus-out event straight to the box, so the test does not depend on the window really
// having the keyboard focus. sendEvent() delivers before it returns, which is why the event can
// live on the stack and the text can be checked at once.
void leave(QLineEdit *box)
{
    QFocusEvent event(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &event);
}

} // namespace

class OpeningAdjustWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsThePeriod()
    {
        Fixture f;
        // Set before open(), because the book's name is read from the run state for the window.
        f.run.state->currentBookName = QStringLiteral("村账");
        f.open();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("期初调整"));
        QVERIFY(f.window->isModal());
        QCOMPARE(f.control<QLineEdit>("编辑框1")->text(), QStringLiteral("村账"));
        QCOMPARE(f.control<QLineEdit>("单位编辑框")->text(), QStringLiteral("某某村委会"));
        QCOMPARE(f.cashBox()->text(), QStringLiteral("100.00"));
        QCOMPARE(f.bankBox()->text(), QStringLiteral("50.00"));
        QVERIFY(f.bankBox()->isEnabled());
        QCOMPARE(f.control<QDateEdit>("日期框1")->date(), QDate(2021, 3, 1));
        QCOMPARE(f.control<QLineEdit>("编辑框2")->text(), QStringLiteral("3"));
        QVERIFY(!f.control<QLineEdit>("编辑框2")->isEnabled());
        // One account: its opening is typed here, the accounts window is not reached.
        QVERIFY(!f.control<QToolButton>("多账户")->isEnabled());
        QCOMPARE(f.adjustButton()->text(), QStringLiteral("调  整"));
        QVERIFY(f.adjustButton()->isDefault());
        QCOMPARE(f.closeButton()->text(), QStringLiteral("关  闭"));
    }

    void severalAccountsShowTheirSum()
    {
        // The stored balance 999.00 is deliberately not the sum of the accounts, so the 300.00
        // expected in the box can only have come from the journal's figure.
        Fixture f(QStringLiteral("100.00"), QStringLiteral("999.00"));
        f.useAccounts({QStringLiteral("工行"), QStringLiteral("农行")},
            {QStringLiteral("100.00"), QStringLiteral("200.00")}, QStringLiteral("300.00"));
        f.open();
        QCOMPARE(f.bankBox()->text(), QStringLiteral("300.00"));
        // With several accounts the balance is not typed here but follows from the accounts, so
        // the box is off and 多账户 is on; with one account it is the other way round.
        QVERIFY(!f.bankBox()->isEnabled());
        QVERIFY(f.control<QToolButton>("多账户")->isEnabled());
    }

    void amountsShowTwoDecimalsOnLeavingTheBox()
    {
        Fixture f;
        f.open();
        // setText() alone leaves the text as typed; the two decimals appear when the box is left.
        f.cashBox()->setText(QStringLiteral("12.3"));
        leave(f.cashBox());
        QCOMPARE(f.cashBox()->text(), QStringLiteral("12.30"));
        // The leading space and the thousands comma are both dropped: " 1,234.5" becomes 1234.50.
        f.bankBox()->setText(QStringLiteral(" 1,234.5"));
        leave(f.bankBox());
        QCOMPARE(f.bankBox()->text(), QStringLiteral("1234.50"));
    }

    // One answer is listed for each prompt, notices included: taking both amounts gives question,
    // notice, question, notice and so needs four. A declined question has no notice, so declining
    // cash and taking bank needs three.
    void adjustAsksInOrder_data()
    {
        QTest::addColumn<QString>("storedCash");
        QTest::addColumn<QString>("typedCash");
        QTest::addColumn<QString>("typedBank");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("cashAfter");
        QTest::addColumn<QString>("bankAfter");
        const int ok = MessageAnswer::Ok;
        const int cancel = MessageAnswer::Cancel;
        QTest::newRow("both unchanged") << QStringLiteral("100.00") << QStringLiteral("100.00")
                                        << QStringLiteral("50.00") << QList<int>() << QStringList()
                                        << QStringLiteral("100.00") << QStringLiteral("50.00");
        // The typed text is formatted before it is compared: 12.3 becomes 12.30 and 50 becomes
        // 50.00, both equal to what is stored, so nothing is asked.
        QTest::newRow("12.3 against a stored 12.30")
            << QStringLiteral("12.30") << QStringLiteral("12.3") << QStringLiteral("50") << QList<int>()
            << QStringList() << QStringLiteral("12.30") << QStringLiteral("50.00");
        QTest::newRow("both changed, both taken")
            << QStringLiteral("100.00") << QStringLiteral("12.3") << QStringLiteral("60") << QList<int> {ok, ok, ok, ok}
            << QStringList {QStringLiteral("确定要将上期现金余额调整为12.30吗"),
                   QStringLiteral("上期现金余额已调整为12.30"), QStringLiteral("确定要将上期银行余额调整为60.00吗"),
                   QStringLiteral("上期银行余额已调整为60.00")}
            << QStringLiteral("12.30") << QStringLiteral("60.00");
        QTest::newRow("cash declined, bank still asked")
            << QStringLiteral("100.00") << QStringLiteral("1") << QStringLiteral("60") << QList<int> {cancel, ok, ok}
            << QStringList {QStringLiteral("确定要将上期现金余额调整为1.00吗"),
                   QStringLiteral("确定要将上期银行余额调整为60.00吗"), QStringLiteral("上期银行余额已调整为60.00")}
            << QStringLiteral("100.00") << QStringLiteral("60.00");
        // The stored side is compared as it stands. The box gives 12.30, the settings hold 12.3,
        // so the question comes although the amounts are equal; after Cancel the stored text is
        // still 12.3.
        QTest::newRow("a stored 12.3 is offered as 12.30")
            << QStringLiteral("12.3") << QStringLiteral("12.3") << QStringLiteral("50.00") << QList<int> {cancel}
            << QStringList {QStringLiteral("确定要将上期现金余额调整为12.30吗")} << QStringLiteral("12.3")
            << QStringLiteral("50.00");
    }

    void adjustAsksInOrder()
    {
        QFETCH(QString, storedCash);
        QFETCH(QString, typedCash);
        QFETCH(QString, typedBank);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, cashAfter);
        QFETCH(QString, bankAfter);
        Fixture f(storedCash);
        // Taken before the window opens, so a write made by merely opening it would be noticed
        // too.
        const QByteArray before = f.settingsBytes();
        f.open();
        // Typed and pressed without leaving the boxes.
        f.cashBox()->setText(typedCash);
        // The boxes are not left before the button is pressed, so the adjustment itself has to do
        // the formatting.
        f.bankBox()->setText(typedBank);
        for (const int answer : answers)
            f.run.prompter.answerNext(answer);
        f.adjustButton()->click();

        QCOMPARE(f.run.prompter.texts(), messages);
        for (const ScriptedPrompter::Shown &shown : f.run.prompter.shown) {
            // Questions are told from notices by their first word: the texts that ask begin with
            // 确定, the notices with 上期.
            const bool question = shown.text.startsWith(QStringLiteral("确定"));
            QCOMPARE(shown.flags,
                question ? MessageFlag::OkCancel | MessageFlag::IconQuestion : int(MessageFlag::IconInformation));
            QCOMPARE(shown.caption, question ? askCaption : QStringLiteral("提示"));
        }
        QCOMPARE(f.stored(PeriodSettings::openingCash), cashAfter);
        QCOMPARE(f.stored(PeriodSettings::openingBank), bankAfter);
        // Comparing bytes is stricter than comparing the two keys: rewriting the same values in
        // another layout would fail here.
        if (messages.isEmpty())
            QCOMPARE(f.settingsBytes(), before);
        // The cash box shows the formatted amount even where the change was declined: a typed 1
        // reads 1.00 while 100.00 stays stored.
        QCOMPARE(f.cashBox()->text(), Money::parse(typedCash).toAmountText());
        // The journal is reloaded and the window stays open.
        QCOMPARE(f.journal.reloads, 1);
        QVERIFY(f.window->isVisible());
    }

    // The button and Esc reload the journal once; closing by the window frame does not.
    void closeReloadsButNotByTheFrame_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("reloads");
        QTest::newRow("关  闭") << QStringLiteral("button") << 1;
        QTest::newRow("Esc") << QStringLiteral("escape") << 1;
        QTest::newRow("window frame") << QStringLiteral("frame") << 0;
    }

    void closeReloadsButNotByTheFrame()
    {
        QFETCH(QString, how);
        QFETCH(int, reloads);
        Fixture f;
        f.open();
        closeBy(how, f.window, f.closeButton());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.journal.reloads, reloads);
        QCOMPARE(f.run.prompter.texts(), QStringList());
    }

    void accountsWindowGivesTheNewSum_data()
    {
        QTest::addColumn<int>("bankAnswer");
        QTest::addColumn<QString>("bankAfter");
        QTest::addColumn<QString>("closingMessage");
        QTest::newRow("the sum stored") << int(MessageAnswer::Ok) << QStringLiteral("350.00") << QString();
        // Declining keeps 300.00 in the settings while the accounts already add up to 350.00, and
        // the warning on closing names both figures.
        QTest::newRow("the sum declined")
            << int(MessageAnswer::Cancel) << QStringLiteral("300.00")
            << QStringLiteral("上期银行余额（300.00）与各银行账户的期初余额之和（350.00）不一致。");
    }

    void accountsWindowGivesTheNewSum()
    {
        QFETCH(int, bankAnswer);
        QFETCH(QString, bankAfter);
        QFETCH(QString, closingMessage);
        Fixture f(QStringLiteral("100.00"), QStringLiteral("300.00"));
        f.useAccounts({QStringLiteral("工行"), QStringLiteral("农行")},
            {QStringLiteral("100.00"), QStringLiteral("200.00")}, QStringLiteral("300.00"));
        f.open();
        bool shown = false;
        // The lambda may capture locals by reference because the click below returns only after
        // the accounts window has closed.
        QTimer::singleShot(0, [&] {
            auto *accounts = qobject_cast<BankAccountsWindow *>(QApplication::activeModalWidget());
            // A failing QVERIFY leaves only the lambda, not the test; the check of shown after the
            // click is there to stop the test in that case.
            QVERIFY(accounts);
            shown = true;
            auto *names = accounts->findChild<QComboBox *>(QStringLiteral("银行组合框1"));
            names->setCurrentIndex(1);
            // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so
            // the test sends it itself.
            emit names->activated(1);
            // 农行 goes from 200.00 to 250, which makes the new sum 100.00 + 250.00 = 350.00.
            accounts->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(QStringLiteral("250"));
            accounts->findChild<QPushButton *>(QStringLiteral("按钮4"))->click();
            accounts->findChild<QPushButton *>(QStringLiteral("按钮2"))->click();
        });
        f.control<QToolButton>("多账户")->click();
        QVERIFY(shown);
        QCOMPARE(f.period.settings().text(PeriodSettings::accountOpenings), QStringLiteral("100.00,250.00,"));
        QCOMPARE(f.bankBox()->text(), QStringLiteral("350.00"));
        // Changing an account's opening rebuilds the journal once, before the total itself has
        // been adjusted.
        QCOMPARE(f.journal.rebuilds, 1);

        // Drops the prompts left from the accounts window, so that first() below is the question
        // about the bank balance.
        f.run.prompter.clear();
        f.run.prompter.answerNext(bankAnswer);
        f.adjustButton()->click();
        QCOMPARE(f.run.prompter.texts().first(), QStringLiteral("确定要将上期银行余额调整为350.00吗"));
        QCOMPARE(f.stored(PeriodSettings::openingBank), bankAfter);

        f.run.prompter.clear();
        f.closeButton()->click();
        // The warning does not hold the window back: in both rows it is gone afterwards.
        QCOMPARE(f.run.prompter.texts(), closingMessage.isEmpty() ? QStringList() : QStringList {closingMessage});
        if (!closingMessage.isEmpty())
            QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::IconExclamation));
        QVERIFY(!f.window->isVisible());
    }

    void oneAccountIsNotCheckedAgainstItsSum()
    {
        Fixture f(QStringLiteral("100.00"), QStringLiteral("999.00"));
        // One account with 10.00 against a stored 999.00: the figures differ, yet closing says
        // nothing, as the comparison is made only in multi-account mode, which this test leaves
        // unset.
        f.period.setAccounts({QStringLiteral("工行")}, {QStringLiteral("10.00")});
        f.open();
        f.window->close();
        QCOMPARE(f.run.prompter.texts(), QStringList());
    }
};

TOLVANE_TEST(OpeningAdjustWindowTest)
#include "OpeningAdjustWindowTest.moc"

/*
 * Checks the window that adds, adjusts and deletes the bank accounts of a period. The fixture
 * writes accounts to a temporary period, opens the window on it with a fake journal, and reads the
 * settings file back to see what was really saved. Adding and adjusting save at once, while
 * deletions wait for the close, which also rebuilds the journal and reports the new total through
 * a callback. Names and openings are two parallel lists, so the tests compare both after a change.
 */
#include "books/BankAccountsWindow.h"
#include "FakeJournal.h"
#include "FormChecks.h"
#include "JournalPeriod.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// An open period with the accounts given, and the accounts window on it.
class Fixture : public WindowFixture<BankAccountsWindow>
{
public:
    // The accounts and the journal's period path are set before the window is built, so that it
    // finds them when it fills its lists.
    Fixture(const QStringList &names, const QStringList &openings) : period(run)
    {
        period.setAccounts(names, openings);
        journal.periodPath = period.path();
        window = new BankAccountsWindow(*run.state, journal, [this](const QString &total) { received = total; });
        window->show();
    }
    // The window goes before the period and the journal it works on.
    ~Fixture() { delete window.data(); }

    // This list and the one of amounts run in parallel: the same index in both belongs to the same
    // account.
    QComboBox *names() const { return control<QComboBox>("银行组合框1"); }
    QComboBox *amounts() const { return control<QComboBox>("组合框2"); }
    QLineEdit *amountBox() const { return control<QLineEdit>("编辑框1"); }
    QPushButton *addButton() const { return control<QPushButton>("按钮1"); }
    QPushButton *adjustButton() const { return control<QPushButton>("按钮4"); }
    QPushButton *deleteButton() const { return control<QPushButton>("按钮3"); }
    QPushButton *closeButton() const { return control<QPushButton>("按钮2"); }

    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand to make the window react as it would to one.
    void choose(int index)
    {
        names()->setCurrentIndex(index);
        emit names()->activated(index);
    }
    // Types the name into the combo box's edit field instead of choosing an item, as a user does
    // for a new account. The amount goes in as raw text, so the window's own checks and formatting
    // apply.
    void add(const QString &name, const QString &amount)
    {
        names()->setEditText(name);
        amountBox()->setText(amount);
        addButton()->click();
    }
    // Reads the file and not the window, so unsaved changes do not show. The fallback text keeps a
    // missing key apart from a list that was saved empty.
    QString stored(const QString &key) const
    {
        return IniFile::readValue(
            RunPaths::periodSettingsPathOf(period.path()), QStringLiteral("csz"), key, QStringLiteral("(none)"));
    }
    // A saved list has a comma after each item, the last one included: two accounts give 工行,农行,
    // and none gives an empty text.
    QString storedNames() const { return stored(QStringLiteral("sqyhjydzhmc")); }
    QString storedOpenings() const { return stored(QStringLiteral("sqyhjydzhje")); }

    JournalPeriod period;
    FakeJournal journal;
    // Stays without a value until the window's callback runs, which keeps a total that was not
    // reported apart from one reported as empty text.
    std::optional<QString> received;
};

const QStringList threeNames {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};

} // namespace

class BankAccountsWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void formShowsThePeriodsAccounts()
    {
        Fixture f(threeNames, {QStringLiteral("100.00"), QStringLiteral("0.00"), QStringLiteral("20.5")});
        QCOMPARE(f.window->windowTitle(), QStringLiteral("银行账户管理"));
        QVERIFY(f.window->isModal());
        QCOMPARE(comboItems(f.names()), threeNames);
        // The list shows the amounts just as they were stored, so 20.5 is not padded here.
        QCOMPARE(comboItems(f.amounts()),
            (QStringList {QStringLiteral("100.00"), QStringLiteral("0.00"), QStringLiteral("20.5")}));
        const QLabel *label = labelWithText(f.window, QStringLiteral("期初余额（元）："));
        QVERIFY(label);
        QCOMPARE(label->buddy(), f.amountBox());
        QCOMPARE(f.addButton()->text(), QStringLiteral("添  加"));
        QCOMPARE(f.adjustButton()->text(), QStringLiteral("调  整"));
        QCOMPARE(f.deleteButton()->text(), QStringLiteral("删  除"));
        QCOMPARE(f.closeButton()->text(), QStringLiteral("关  闭"));

        f.choose(2);
        // Choosing the account does format the amount: the stored 20.5 arrives in the box with two
        // decimals.
        QCOMPARE(f.amountBox()->text(), QStringLiteral("20.50"));
    }

    void sevenAreAllowedTheEighthIsRefused()
    {
        // Six accounts leave one place free, so the first addition reaches the limit of seven and
        // the second goes past it.
        Fixture f(numbered(6, QStringLiteral("银行")), QStringList(6, QStringLiteral("1.00")));
        f.add(QStringLiteral("农行"), QStringLiteral("7"));
        // The typed 7 is already formatted as 7.00 in the question, the same text that is saved.
        // No answer is queued, so the prompter's default confirms.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("‘农行’的余额7.00元,确定要添加吗？"), QStringLiteral("农行账号添加成功。")}));
        // Added accounts are saved at once, in the period's settings.
        QCOMPARE(f.storedNames(), numbered(6, QStringLiteral("银行")).join(u',') + QStringLiteral(",农行,"));
        QCOMPARE(f.storedOpenings(), QStringList(6, QStringLiteral("1.00")).join(u',') + QStringLiteral(",7.00,"));
        QCOMPARE(f.amountBox()->text(), QString());

        // Cleared so that the next comparison also proves that the refusal comes without a
        // question before it.
        f.run.prompter.clear();
        f.add(QStringLiteral("建行"), QStringLiteral("8.00"));
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("提示：最多只能保存7个银行账户。")});
        QCOMPARE(f.names()->count(), 7);
        QVERIFY(!f.storedNames().contains(QStringLiteral("建行")));
    }

    void typedAmountsAreStoredAsAmountTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lastMessage");
        QTest::addColumn<QString>("storedOpenings");
        // The store as the fixture wrote it. A refused addition has to leave exactly this text,
        // and an accepted one appends its amount and a comma.
        const QString before = QStringLiteral("100.00,");
        QTest::newRow("one decimal") << QStringLiteral("招行") << QStringLiteral("12.3")
                                     << QStringLiteral("招行账号添加成功。") << before + QStringLiteral("12.30,");
        // Text that is no number is not refused when adding; it is stored as 0.00.
        QTest::newRow("blanks and no number")
            << QStringLiteral("招行") << QStringLiteral(" abc") << QStringLiteral("招行账号添加成功。")
            << before + QStringLiteral("0.00,");
        // The comma separates the items of a saved list, so 1,000.00 would be read back as two
        // openings and shift the accounts after it.
        QTest::newRow("comma in the amount") << QStringLiteral("招行") << QStringLiteral("1,000.00")
                                             << QStringLiteral("初始金额不能含有“,”或换行。") << before;
        QTest::newRow("comma in the name") << QStringLiteral("招,行") << QStringLiteral("5")
                                           << QStringLiteral("账户名称不能含有“,”或换行。") << before;
        // Adding refuses an empty amount, while adjusting takes an empty box as zero.
        QTest::newRow("empty amount") << QStringLiteral("招行") << QString() << QStringLiteral("初始金额不允许空。")
                                      << before;
    }

    void typedAmountsAreStoredAsAmountTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, lastMessage);
        QFETCH(QString, storedOpenings);
        Fixture f({QStringLiteral("工行")}, {QStringLiteral("100.00")});
        f.add(name, typed);
        QCOMPARE(f.run.prompter.lastText(), lastMessage);
        QCOMPARE(f.storedOpenings(), storedOpenings);
        // One comma per account: equal counts show that both lists grew together, to two, or both
        // stayed at one.
        QCOMPARE(f.storedNames().count(u','), storedOpenings.count(u','));
    }

    void deleteFollowsBothRefusals_data()
    {
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<qint64>("bankIncomeCents");
        QTest::addColumn<qint64>("bankExpenseCents");
        QTest::addColumn<QString>("message"); // "" when deleted
        const QString nonZero = QStringLiteral("上期余额不为0，不允许删除账户。");
        const QString moved = QStringLiteral("本期间已有银行账户发生业务，不允许删除账户。");
        const QStringList zeroSecond {QStringLiteral("100.00"), QStringLiteral("0.00"), QStringLiteral("5.00")};
        QTest::newRow("0.00 without bank movement") << zeroSecond << 1 << qint64(0) << qint64(0) << QString();
        // The opening is compared as an amount and not as text, so a bare 0 allows the deletion
        // just as 0.00 does.
        QTest::newRow("stored as 0") << QStringList {QStringLiteral("1.00"), QStringLiteral("0"),
            QStringLiteral("2.00")} << 1
                                     << qint64(0) << qint64(0) << QString();
        QTest::newRow("non-zero opening") << zeroSecond << 2 << qint64(0) << qint64(0) << nonZero;
        // One cent is the smallest opening that has to block the deletion.
        QTest::newRow("a cent") << QStringList {QStringLiteral("1.00"), QStringLiteral("0.01"), QStringLiteral("2.00")}
                                << 1 << qint64(0) << qint64(0) << nonZero;
        // With no account chosen the refusal is the one for a non-zero opening, although no
        // opening was looked at by the user.
        QTest::newRow("no account chosen") << zeroSecond << -1 << qint64(0) << qint64(0) << nonZero;
        QTest::newRow("bank income in the period") << zeroSecond << 1 << qint64(1) << qint64(0) << moved;
        QTest::newRow("bank expense in the period") << zeroSecond << 1 << qint64(0) << qint64(2500) << moved;
        // Both grounds hold here, an opening of 100.00 and income of 100 cents. One message is
        // expected, the one about the opening.
        QTest::newRow("non-zero opening is told first") << zeroSecond << 0 << qint64(100) << qint64(0) << nonZero;
    }

    void deleteFollowsBothRefusals()
    {
        QFETCH(QStringList, openings);
        QFETCH(int, chosen);
        QFETCH(qint64, bankIncomeCents);
        QFETCH(qint64, bankExpenseCents);
        QFETCH(QString, message);
        Fixture f(threeNames, openings);
        // Set after the window was built, so the refusal for movement shows that the window takes
        // the totals from the journal later than that.
        f.journal.totals = {Money::fromCents(bankIncomeCents), Money::fromCents(bankExpenseCents)};
        if (chosen >= 0)
            f.choose(chosen);
        // Kept to check that a refusal leaves the box as it was.
        const QString typed = f.amountBox()->text();
        f.deleteButton()->click();

        const QString storedNames = f.storedNames();
        const QString storedOpenings = f.storedOpenings();
        QCOMPARE(storedNames, QStringLiteral("工行,农行,建行,")); // deletions are saved on close
        if (message.isEmpty()) {
            QCOMPARE(f.run.prompter.texts(), QStringList());
            // The expected lists lose the same index on both sides. Deleting 1 from 100.00, 0.00,
            // 5.00 leaves 100.00, 5.00 beside 工行, 建行.
            QStringList names = threeNames;
            names.removeAt(chosen);
            QStringList left = openings;
            left.removeAt(chosen);
            QCOMPARE(comboItems(f.names()), names);
            QCOMPARE(comboItems(f.amounts()), left);
            QCOMPARE(f.amountBox()->text(), QString());
            f.closeButton()->click();
            QCOMPARE(f.storedNames(), names.join(u',') + u',');
            QCOMPARE(f.storedOpenings(), left.join(u',') + u',');
        } else {
            QCOMPARE(f.run.prompter.texts(), QStringList {message});
            QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::Ok));
            QCOMPARE(comboItems(f.names()), threeNames);
            QCOMPARE(comboItems(f.amounts()), openings);
            QCOMPARE(f.amountBox()->text(), typed);
            // Closing saves the lists after a refusal as well, so it has to write back the same
            // texts, without reformatting an amount.
            f.closeButton()->click();
            QCOMPARE(f.storedNames(), storedNames);
            QCOMPARE(f.storedOpenings(), storedOpenings);
        }
    }

    void adjustChangesOneAmount_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("storedOpenings");
        const QString question = QStringLiteral("确定要将‘农行’的余额，调整为8.50元吗？");
        const QString before = QStringLiteral("100.00,0.00,5.00,");
        const int ok = MessageAnswer::Ok;
        QTest::newRow("adjusted") << 1 << QStringLiteral("8.5") << ok
                                  << QStringList {question, QStringLiteral("农行调整成功。")}
                                  << QStringLiteral("100.00,8.50,5.00,");
        // The empty box becomes 0.00 in the question as well as in the store, so 建行 goes from 5.00
        // to 0.00.
        QTest::newRow("an empty box adjusts to zero")
            << 2 << QString() << ok
            << QStringList {QStringLiteral("确定要将‘建行’的余额，调整为0.00元吗？"), QStringLiteral("建行调整成功。")}
            << QStringLiteral("100.00,0.00,0.00,");
        QTest::newRow("cancelled") << 1 << QStringLiteral("8.5") << int(MessageAnswer::Cancel) << QStringList {question}
                                   << before;
        // This amount and the 8,5 of the next row both hold a comma but are refused with different
        // messages: 8,500.00 for its comma, 8,5 as no amount at all.
        QTest::newRow("comma refused") << 1 << QStringLiteral("8,500.00") << ok
                                       << QStringList {QStringLiteral("初始金额不能含有“,”或换行。")} << before;
        QTest::newRow("8,5 is not an amount")
            << 1 << QStringLiteral("8,5") << ok << QStringList {QStringLiteral("金额“8,5”不是正确的金额，请重新填写。")}
            << before;
        // The question still comes, with an empty name in it. Confirming it changes nothing, and
        // no success message follows.
        QTest::newRow("no account chosen")
            << -1 << QStringLiteral("8.5") << ok << QStringList {QStringLiteral("确定要将‘’的余额，调整为8.50元吗？")}
            << before;
    }

    void adjustChangesOneAmount()
    {
        QFETCH(int, chosen);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, storedOpenings);
        Fixture f(threeNames, {QStringLiteral("100.00"), QStringLiteral("0.00"), QStringLiteral("5.00")});
        if (chosen >= 0)
            f.choose(chosen);
        f.amountBox()->setText(typed);
        f.run.prompter.answerNext(answer);
        f.adjustButton()->click();
        QCOMPARE(f.run.prompter.texts(), messages);
        // The adjustment is saved at once.
        QCOMPARE(f.storedOpenings(), storedOpenings);
        // Two messages mean the question and then the success. After that the window drops the
        // choice and empties the box, so the next adjustment needs a new choice.
        if (messages.size() == 2) {
            QCOMPARE(f.run.prompter.shown.first().flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
            QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("询问"));
            QCOMPARE(f.names()->currentIndex(), -1);
            QCOMPARE(f.amountBox()->text(), QString());
            // The list in the window and the saved text have to agree; the added comma brings the
            // joined items into the saved form.
            QCOMPARE(comboItems(f.amounts()).join(u',') + u',', storedOpenings);
        }
    }

    void everyCloseSavesAndRebuilds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<int>("deleted"); // the first accounts, each of "0.00", deleted before the close
        QTest::addColumn<QString>("total");
        // Deleting the first account leaves 100.00 and 5.00, hence the total of 105.00 for each of
        // the three ways to close.
        const QStringList openings {QStringLiteral("0.00"), QStringLiteral("100.00"), QStringLiteral("5.00")};
        QTest::newRow("关  闭") << QStringLiteral("button") << openings << 1 << QStringLiteral("105.00");
        QTest::newRow("Esc") << QStringLiteral("escape") << openings << 1 << QStringLiteral("105.00");
        QTest::newRow("window frame") << QStringLiteral("frame") << openings << 1 << QStringLiteral("105.00");
        QTest::newRow("one account left")
            << QStringLiteral("button")
            << QStringList {QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("100.00")} << 2
            << QStringLiteral("100.00");
        // With no account left there is no total, and the empty text in this column means that the
        // callback must not run.
        QTest::newRow("none left") << QStringLiteral("button") << QStringList(3, QStringLiteral("0.00")) << 3
                                   << QString();
    }

    void everyCloseSavesAndRebuilds()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, openings);
        QFETCH(int, deleted);
        QFETCH(QString, total);
        Fixture f(threeNames, openings);
        for (int i = 0; i < deleted; ++i) {
            // Index 0 each time, because the next account moves up once the first is deleted. With
            // two deletions, 工行 goes first and then 农行.
            f.choose(0);
            f.deleteButton()->click();
        }
        // The deletions alone must not rebuild the journal; that belongs to the close.
        QCOMPARE(f.journal.rebuilds, 0);

        closeBy(how, f.window, f.closeButton());
        QVERIFY(!f.window->isVisible());
        const QStringList left = threeNames.mid(deleted);
        // An empty list is saved as an empty text and not as a lone comma, which would read back
        // as items without a name.
        const QString savedNames = left.isEmpty() ? QString() : left.join(u',') + u',';
        QCOMPARE(f.storedNames(), savedNames);
        QCOMPARE(f.received, total.isEmpty() ? std::nullopt : std::optional<QString>(total));
        // The journal is rebuilt once, from the lists as saved.
        QCOMPARE(f.journal.rebuilds, 1);
        QCOMPARE(f.journal.namesAtRebuild, savedNames);
    }
};

TOLVANE_TEST(BankAccountsWindowTest)
#include "BankAccountsWindowTest.moc"

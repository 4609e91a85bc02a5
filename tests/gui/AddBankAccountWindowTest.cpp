/*
 * Drives the window that adds and deletes a book's bank accounts and compares three things: its
 * two lists, the book's settings file and the total it hands back on closing. Names are stored
 * under key 8 and opening amounts under key 9 of section csj, with a comma after each item. An
 * addition is written at once, a deletion when the window closes. Accounts have to be stored
 * before the window is built, as it fills its lists from them.
 */
#include "books/AddBankAccountWindow.h"
#include "FileBytes.h"
#include "FormChecks.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "books/BankAccountList.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");

// A run directory, the book's stored accounts and the window on them.
class Fixture : public WindowFixture<AddBankAccountWindow>
{
public:
    // Accounts are saved before the window is built, so that it finds them; with no names nothing
    // is written, as for a new book. The callback keeps the total that the window reports.
    explicit Fixture(const QStringList &names = {}, const QStringList &openings = {})
    {
        if (!names.isEmpty())
            store.save(BankAccountList(names, openings));
        window = new AddBankAccountWindow(*run.state, book, [this](const QString &total) { received = total; });
        window->show();
    }
    QComboBox *names() const { return control<QComboBox>("银行组合框"); }
    QComboBox *amounts() const { return control<QComboBox>("组合框1"); }
    QLineEdit *amountBox() const { return control<QLineEdit>("编辑框1"); }
    QPushButton *addButton() const { return control<QPushButton>("添加银行账户按钮1"); }
    QPushButton *deleteButton() const { return control<QPushButton>("按钮3"); }
    QPushButton *closeButton() const { return control<QPushButton>("按钮2"); }

    // Types the name as new text instead of choosing it from the list, then clicks as a user
    // would.
    void add(const QString &name, const QString &amount)
    {
        names()->setEditText(name);
        amountBox()->setText(amount);
        addButton()->click();
    }
    // Reads the file itself and not the window, so it shows what has really been saved. "(none)"
    // tells a missing key from an empty value.
    QString stored(const QString &key) const
    {
        return IniFile::readValue(
            RunPaths(run.path()).bookSettingsPath(book), QStringLiteral("csj"), key, QStringLiteral("(none)"));
    }

    BookBankAccounts store {run.path(), book};
    // Stays empty as long as the window has reported no total, which differs from reporting an
    // empty or zero one.
    std::optional<QString> received;
};

} // namespace

class AddBankAccountWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void formHasItsControls()
    {
        Fixture f({QStringLiteral("工行")}, {QStringLiteral("1500.00")});
        QCOMPARE(f.window->windowTitle(), QStringLiteral("添加银行账户"));
        QVERIFY(f.window->isModal());
        QCOMPARE(comboItems(f.names()), QStringList {QStringLiteral("工行")});
        QCOMPARE(comboItems(f.amounts()), QStringList {QStringLiteral("1500.00")});
        const QLabel *label = labelWithText(f.window, QStringLiteral("期初余额（元）："));
        QVERIFY(label);
        // The label is tied to the amount box, so its shortcut and screen readers lead there.
        QCOMPARE(label->buddy(), f.amountBox());
        QCOMPARE(f.addButton()->text(), QStringLiteral("添  加"));
        QCOMPARE(f.deleteButton()->text(), QStringLiteral("删  除"));
        QCOMPARE(f.closeButton()->text(), QStringLiteral("关  闭"));
        // As the default button it is pressed by the Enter key.
        QVERIFY(f.addButton()->isDefault());
    }

    void sevenAreAllowedTheEighthIsRefused()
    {
        // Six stored accounts leave room for one: the first addition makes seven, the next one
        // meets the limit.
        Fixture f(numbered(6, QStringLiteral("银行")), QStringList(6, QStringLiteral("1.00")));
        f.add(QStringLiteral("农行"), QStringLiteral("7"));
        // The typed 7 is already shown as 7.00 in the question, which comes before the report of
        // success.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("‘农行’的余额7.00元,确定要添加吗？"), QStringLiteral("农行账号添加成功。")}));
        QCOMPARE(comboItems(f.names()), numbered(6, QStringLiteral("银行")) << QStringLiteral("农行"));
        QCOMPARE(comboItems(f.amounts()).last(), QStringLiteral("7.00"));
        // After a successful addition both boxes are empty, ready for the next account.
        QCOMPARE(f.names()->currentText(), QString());
        QCOMPARE(f.amountBox()->text(), QString());
        QVERIFY(f.run.state->multiBankAccounts);
        // Read while the window is still open: an addition does not wait for the closing.
        QCOMPARE(
            f.stored(QStringLiteral("8")), numbered(6, QStringLiteral("银行")).join(u',') + QStringLiteral(",农行,"));

        // Forgets the question and report of the first addition, so that the refusal is compared
        // alone.
        f.run.prompter.clear();
        f.add(QStringLiteral("建行"), QStringLiteral("8.00"));
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("提示：最多只能保存7个银行账户。")});
        QCOMPARE(f.names()->count(), 7);
        QVERIFY(!f.stored(QStringLiteral("8")).contains(QStringLiteral("建行")));
    }

    void refusedNamesStoreNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << QStringLiteral("工行") << QStringLiteral("同一内容已存在,添加失败");
        // Names are stored separated by commas, so a name with a comma in it would read back as
        // two accounts.
        QTest::newRow("comma") << QStringLiteral("工,行") << QStringLiteral("账户名称不能含有“,”或换行。");
    }

    void refusedNamesStoreNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f({QStringLiteral("工行")}, {QStringLiteral("1500.00")});
        f.add(name, QStringLiteral("5.00"));
        QCOMPARE(f.run.prompter.lastText(), message);
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(comboItems(f.names()), QStringList {QStringLiteral("工行")});
        QCOMPARE(comboItems(f.amounts()), QStringList {QStringLiteral("1500.00")});
        // Lists and file both have to keep the one account, and the flag for several accounts must
        // stay off.
        QCOMPARE(f.stored(QStringLiteral("8")), QStringLiteral("工行,"));
        QCOMPARE(f.stored(QStringLiteral("9")), QStringLiteral("1500.00,"));
        QVERIFY(!f.run.state->multiBankAccounts);
        // For a duplicate the name box is emptied as well; for the comma no such check is made.
        if (message == QStringLiteral("同一内容已存在,添加失败"))
            QCOMPARE(f.names()->currentText(), QString());
    }

    void choosingAnAccountShowsItsAmount()
    {
        Fixture f({QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("1500"), QStringLiteral("500.5")});
        f.names()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // signal is sent by hand.
        emit f.names()->activated(1);
        // Stored as 500.5, the amount is shown with two decimals.
        QCOMPARE(f.amountBox()->text(), QStringLiteral("500.50"));
    }

    void everyCloseSaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("multiBankAccounts");
        QTest::newRow("关  闭") << QStringLiteral("button") << true;
        QTest::newRow("Esc") << QStringLiteral("escape") << true;
        QTest::newRow("window frame") << QStringLiteral("frame") << true;
        // Same way of closing as the first row, but with the flag off: the accounts are saved
        // while no total is reported.
        QTest::newRow("no account added in this run") << QStringLiteral("button") << false;
    }

    void everyCloseSaves()
    {
        QFETCH(QString, how);
        QFETCH(bool, multiBankAccounts);
        Fixture f(
            {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("1500.00"), QStringLiteral("500.50")});
        // Set directly, since the accounts come from the fixture and were not added through the
        // window.
        f.run.state->multiBankAccounts = multiBankAccounts;
        f.names()->setCurrentIndex(0);
        emit f.names()->activated(0);
        QCOMPARE(f.amountBox()->text(), QStringLiteral("1500.00"));
        // Deletes 工行, chosen above, from both lists; name and amount share an index, so they have
        // to go together.
        f.deleteButton()->click();
        QCOMPARE(comboItems(f.names()), QStringList {QStringLiteral("农行")});
        QCOMPARE(comboItems(f.amounts()), QStringList {QStringLiteral("500.50")});
        QCOMPARE(f.amountBox()->text(), QString());
        QCOMPARE(f.stored(QStringLiteral("8")), QStringLiteral("工行,农行,")); // saved only on close

        closeBy(how, f.window, f.closeButton());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.stored(QStringLiteral("8")), QStringLiteral("农行,"));
        QCOMPARE(f.stored(QStringLiteral("9")), QStringLiteral("500.50,"));
        // 500.50 is the sum of what is left after 1500.00 was deleted. With the flag off the
        // callback must not have been called.
        QCOMPARE(f.received, multiBankAccounts ? std::optional<QString>(QStringLiteral("500.50")) : std::nullopt);
    }

    void closingWithoutAChangeWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stored"); // the book's settings hold accounts, written by hand
        QTest::newRow("new book name, 关  闭") << QStringLiteral("button") << false;
        QTest::newRow("new book name, Esc") << QStringLiteral("escape") << false;
        QTest::newRow("accounts stored, window frame") << QStringLiteral("frame") << true;
        QTest::newRow("accounts stored, a delete not carried out") << QStringLiteral("delete") << true;
    }

    void closingWithoutAChangeWritesNothing()
    {
        QFETCH(QString, how);
        QFETCH(bool, stored);
        // Built without the Fixture, which would store the accounts through BookBankAccounts and
        // so already in the writer's form.
        TempRunDirectory run;
        const QString settingsPath = RunPaths(run.path()).bookSettingsPath(book);
        if (stored) {
            QVERIFY(QDir(run.path()).mkpath(QStringLiteral("data/帐")));
            // Not in the form the settings writer gives, so that a rewrite shows.
            writeBytes(settingsPath, QByteArrayLiteral("[csj]\n8=工行,农行,\n9=1500.00,500.50,\n"));
        }
        // Taken after the settings are written by hand and before the window exists, so a change
        // made by opening or closing it shows.
        const QMap<QString, QByteArray> before = disk(run.path());
        {
            // The inner block destroys the window before the disk is compared, so a write made by
            // its destructor would show too.
            AddBankAccountWindow window(*run.state, book, [](const QString &) {});
            window.show();
            auto *names = window.findChild<QComboBox *>(QStringLiteral("银行组合框"));
            QCOMPARE(names->count(), stored ? 2 : 0);
            auto *closeButton = window.findChild<QPushButton *>(QStringLiteral("按钮2"));
            if (how == QStringLiteral("delete")) {
                // The delete button with no account chosen leaves the lists as they are.
                names->setCurrentIndex(1);
                names->setEditText(QString());
                window.findChild<QPushButton *>(QStringLiteral("按钮3"))->click();
                closeButton->click();
            } else {
                closeBy(how, &window, closeButton);
            }
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(disk(run.path()), before);
        QCOMPARE(run.prompter.texts(), QStringList());
    }

    // Row 1 was selected, but emptying the name box means that no account is chosen. Removing a
    // row from just one list would pair names with the wrong amounts.
    void deleteWithoutAChosenAccountKeepsBothLists()
    {
        Fixture f(
            {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("1500.00"), QStringLiteral("500.50")});
        f.names()->setCurrentIndex(1);
        f.names()->setEditText(QString());
        f.deleteButton()->click();
        QCOMPARE(comboItems(f.names()).size(), 2);
        QCOMPARE(comboItems(f.amounts()).size(), 2);
    }

    void totalOfManyAmountsIsExact()
    {
        Fixture f({QStringLiteral("工行")}, {QStringLiteral("1234567.89")});
        f.add(QStringLiteral("农行"), QStringLiteral("0.11"));
        f.closeButton()->click();
        // 1234567.89 + 0.11 carries through the cents to 1234568.00; a rounding error in the sum
        // would show here. The addition has turned the flag on, so the total is reported.
        QCOMPARE(f.received, std::optional<QString>(QStringLiteral("1234568.00")));
    }
};

TOLVANE_TEST(AddBankAccountWindowTest)
#include "AddBankAccountWindowTest.moc"

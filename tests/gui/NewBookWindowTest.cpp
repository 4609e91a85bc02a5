/*
 * Fills in the new book form as a cashier would and checks the messages, the bookCreated signal,
 * the state of the boxes and what is stored on disk. The scripted prompter supplies the answers,
 * while a timer acts on the bank accounts window during its modal loop; both are set up before the
 * click that needs them. Accounts are saved under the typed book name before the book exists, and
 * their total then takes over the opening bank balance. The last test follows that balance from
 * the form through the period settings to the journal.
 */
#include "books/NewBookWindow.h"
#include "JournalOpening.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "books/AddBankAccountWindow.h"
#include "books/BankAccountList.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");

class Fixture : public WindowFixture<NewBookWindow>
{
public:
    // The base class builds the window first, so the spy can attach to it here and sees each
    // bookCreated signal from before the first click.
    Fixture()
        : WindowFixture([](TempRunDirectory &run) { return new NewBookWindow(*run.state); }),
          created(window.data(), &NewBookWindow::bookCreated)
    {
    }

    QDateEdit *dateBox() const { return control<QDateEdit>("日期框1"); }
    QLineEdit *numberBox() const { return control<QLineEdit>("编辑框2"); }
    // The bank accounts window also has a control of this name, but there it takes the opening
    // amount.
    QLineEdit *bookBox() const { return control<QLineEdit>("编辑框1"); }
    QLineEdit *unitBox() const { return control<QLineEdit>("单位编辑框"); }
    QLineEdit *cashBox() const { return control<QLineEdit>("上期现金结余编辑框"); }
    QLineEdit *bankBox() const { return control<QLineEdit>("上期银行结余编辑框"); }
    QPushButton *accountsButton() const { return control<QPushButton>("多账户"); }
    QPushButton *createButton() const { return control<QPushButton>("新建账套按钮"); }

    // The date box keeps its default, the test clock's today, so the period made is the one of 3
    // March 2021.
    void fill(const QString &name = book)
    {
        bookBox()->setText(name);
        unitBox()->setText(QStringLiteral("某单位"));
        cashBox()->setText(QStringLiteral("100.00"));
        bankBox()->setText(QStringLiteral("200.00"));
    }

    // Reads a key from the csz section of the period's settings. The default "(none)" tells a
    // missing key from one stored empty. The lookup goes by the constant book, so the test must
    // have created its book under that name.
    QString stored(const QString &period, const QString &key) const
    {
        return IniFile::readValue(RunPaths(run.path()).periodSettingsPath(book, period), QStringLiteral("csz"), key,
            QStringLiteral("(none)"));
    }

    QSignalSpy created;
};

// Runs the action on the account window once it runs modally, then closes it; false when none opened.
void whenAccountWindowOpens(bool &opened, const std::function<void(AddBankAccountWindow *)> &action)
{
    // The button's click() blocks while the account window runs, so this must be queued before it;
    // the timer then fires inside the modal loop. The flag is held by reference and has to be in
    // scope until the timer has fired.
    QTimer::singleShot(0, [&opened, action] {
        auto *dialog = qobject_cast<AddBankAccountWindow *>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (!dialog)
            return;
        action(dialog);
        // Ends the modal loop, so that the click() in the test returns.
        dialog->close();
    });
}

// What the cashier does in the bank accounts window of the book being made.
enum class AccountsChange { None, AddTwo, AddTwoThenDeleteAll };

void addAccount(AddBankAccountWindow *dialog, const QString &name, const QString &opening)
{
    dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"))->setEditText(name);
    dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(opening);
    dialog->findChild<QPushButton *>(QStringLiteral("添加银行账户按钮1"))->click();
}

void deleteEveryAccount(AddBankAccountWindow *dialog)
{
    auto *names = dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"));
    // The remaining accounts move up, so index 0 is the next one each time. The loop ends only
    // because a delete takes its account out of the combo box.
    while (names->count() > 0) {
        names->setCurrentIndex(0);
        dialog->findChild<QPushButton *>(QStringLiteral("按钮3"))->click();
    }
}

} // namespace

// addColumn() and QFETCH need the enum as a meta-type, and the macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(AccountsChange)

class NewBookWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void formHasItsControls()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("新建账套"));
        // Label texts and the object names of their buddies. As a map, the comparison does not
        // depend on the order of the children, and a label with an unexpected buddy fails it too.
        const QMap<QString, QString> buddies {{QStringLiteral("初始日期："), QStringLiteral("日期框1")},
            {QStringLiteral("第"), QStringLiteral("编辑框2")},
            {QStringLiteral("账套名称："), QStringLiteral("编辑框1")},
            {QStringLiteral("单位名称："), QStringLiteral("单位编辑框")},
            {QStringLiteral("现金初额："), QStringLiteral("上期现金结余编辑框")},
            {QStringLiteral("银行初额："), QStringLiteral("上期银行结余编辑框")}};
        QMap<QString, QString> found;
        bool periodLabel = false;
        for (const QLabel *label : f.window->findChildren<QLabel *>()) {
            if (label->buddy())
                found.insert(label->text(), label->buddy()->objectName());
            // This label has no buddy and is found by its text alone; with a buddy it would turn
            // up in found and break the comparison below.
            periodLabel = periodLabel || label->text() == QStringLiteral("期");
        }
        QCOMPARE(found, buddies);
        QVERIFY(periodLabel);
        QCOMPARE(f.numberBox()->text(), QStringLiteral("01"));
        QCOMPARE(f.dateBox()->date(), f.run.clock.today());
        QCOMPARE(f.dateBox()->displayFormat(), QStringLiteral("yyyy年M月d日"));
        QVERIFY(f.dateBox()->calendarPopup());
        QCOMPARE(f.accountsButton()->text(), QStringLiteral("银行多账户"));
        QCOMPARE(f.createButton()->text(), QStringLiteral("新建账套"));
        QVERIFY(f.createButton()->isDefault());
        QCOMPARE(f.control<QPushButton>("按钮2")->text(), QStringLiteral("关  闭"));
    }

    void creatingAsksWhetherToGoOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes keeps the window for the next book") << int(MessageAnswer::Yes);
        QTest::newRow("No closes it") << int(MessageAnswer::No);
    }

    void creatingAsksWhetherToGoOn()
    {
        QFETCH(int, answer);
        Fixture f;
        f.window->show();
        f.fill();
        f.numberBox()->setText(QStringLiteral("3"));
        // The answers go in message order: the date question, book created, period created, and
        // last the question whether to go on.
        for (const int a : {int(MessageAnswer::Ok), int(MessageAnswer::Ok), int(MessageAnswer::Ok), answer})
            f.run.prompter.answerNext(a);
        f.createButton()->click();

        // The period's name comes from the date box and not from the 3 in the number box:
        // bankOpeningIsTheTotalOfTheBooksAccounts() leaves the number at 01 and gets the same
        // name.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("账务期间初始日期为：2021年3月3日，确定吗？"),
                QStringLiteral("帐账套创建成功！"), QStringLiteral("帐的2021年3月3日期间创建成功！"),
                QStringLiteral("是否继续新建账套")}));
        const QList<ScriptedPrompter::Shown> &shown = f.run.prompter.shown;
        QCOMPARE(shown.at(1).flags, int(MessageFlag::IconInformation));
        QCOMPARE(shown.at(1).caption, QString());
        QCOMPARE(shown.at(2).caption, QStringLiteral("提示"));
        QCOMPARE(shown.at(3).flags, int(MessageFlag::YesNo | MessageFlag::IconQuestion));
        QCOMPARE(shown.at(3).caption, QStringLiteral("询问"));
        QCOMPARE(f.created.size(), 1);
        QCOMPARE(f.created.first().first().toString(), book);
        QVERIFY(QFile::exists(RunPaths(f.run.path()).periodDatabaseFile(book, QStringLiteral("2021年3月3日"))));

        if (answer == MessageAnswer::Yes) {
            QVERIFY(f.window->isVisible());
            for (QLineEdit *box : {f.bookBox(), f.unitBox(), f.cashBox(), f.bankBox()})
                QCOMPARE(box->text(), QString());
            // Unlike the name, the unit and the amounts, the number stays for the next book.
            QCOMPARE(f.numberBox()->text(), QStringLiteral("3"));
            QVERIFY(f.dateBox()->isEnabled());
        } else {
            QVERIFY(!f.window->isVisible());
            QCOMPARE(f.window->result(), int(QDialog::Accepted));
        }
    }

    void bookAppearsOnlyOnceCreated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("blockArchiveFolder");
        QTest::newRow("refused name") << QStringLiteral("..") << false;
        QTest::newRow("folder cannot be made") << book << true;
    }

    void bookAppearsOnlyOnceCreated()
    {
        QFETCH(QString, name);
        QFETCH(bool, blockArchiveFolder);
        Fixture f;
        if (blockArchiveFolder) {
            // A plain file takes the place of the book's archive folder, so the folder cannot be
            // made.
            QFile blocker(f.run.file(QStringLiteral("期末备份/") + name));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        f.window->show();
        f.fill(name);
        f.createButton()->click();
        QCOMPARE(f.created.size(), 0);
        QVERIFY(f.window->isVisible());
        QVERIFY(f.dateBox()->isEnabled());
        QCOMPARE(f.bookBox()->text(), name);
        // With ".." the path is the run directory itself, which exists in any case, so that row is
        // exempt. For the other row no half-made book folder may be left behind.
        QVERIFY(!QDir(f.run.file(QStringLiteral("data/") + name)).exists() || name == QStringLiteral(".."));
        QVERIFY(!f.run.prompter.texts().contains(name + QStringLiteral("账套创建成功！")));
    }

    void bankAccountsNeedABookName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("请先填写账套名称，再添加银行账户。");
        QTest::newRow("no folder name") << QStringLiteral("a/b")
                                        << QStringLiteral("账套名称不能含有以下字符：/ \\ < > : \" | ? *");
        QTest::newRow("existing book") << QStringLiteral("旧账")
                                       << QStringLiteral("账套“旧账”已存在，请换一个账套名称。");
    }

    void bankAccountsNeedABookName()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        // The subfolder named like the book is what makes this folder count as an existing book.
        QVERIFY(QDir(f.run.path()).mkpath(QStringLiteral("data/旧账/旧账")));
        f.bookBox()->setText(name);
        bool opened = false;
        whenAccountWindowOpens(opened, [](AddBankAccountWindow *) {});
        f.accountsButton()->click();
        // After a refusal no modal loop has run and the timer is still pending. It has to fire
        // here, while opened is in scope, and finds no modal window.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(f.run.prompter.texts(), QStringList {message});
        QCOMPARE(f.run.prompter.shown.first().caption, QStringLiteral("提示"));
        QVERIFY(!QFile::exists(f.run.file(QStringLiteral("data/旧账/peizhi.ini"))));
    }

    void bankAccountsGoToTheBookAndTheirTotalToTheBankBox()
    {
        Fixture f;
        f.window->show();
        f.fill();
        bool opened = false;
        whenAccountWindowOpens(opened, [](AddBankAccountWindow *dialog) {
            const auto names = dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"));
            const auto amount = dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"));
            const auto add = dialog->findChild<QPushButton *>(QStringLiteral("添加银行账户按钮1"));
            names->setEditText(QStringLiteral("工行"));
            amount->setText(QStringLiteral("1500"));
            add->click();
            names->setEditText(QStringLiteral("农行"));
            amount->setText(QStringLiteral("0.5"));
            add->click();
        });
        f.accountsButton()->click();
        QVERIFY(opened);
        // 1500 + 0.5, in place of the 200.00 that fill() typed.
        QCOMPARE(f.bankBox()->text(), QStringLiteral("1500.50"));
        QVERIFY(f.run.state->multiBankAccounts);
        // The accounts are already stored under the book's name, in the order they were added,
        // although the book has not been created.
        QCOMPARE(BookBankAccounts(f.run.path(), book).load().names(),
            (QStringList {QStringLiteral("工行"), QStringLiteral("农行")}));
    }

    void shownTotalComesFromThePeriodSettings()
    {
        Fixture f;
        // With this flag on, the box shows the total of the accounts, so the 123.00 typed below is
        // replaced.
        f.run.state->multiBankAccounts = true;
        f.bookBox()->setText(book);
        f.bankBox()->setText(QStringLiteral("123.00"));
        f.window->show();
        // The period does not exist yet: its list is empty.
        QCOMPARE(f.bankBox()->text(), QStringLiteral("0.00"));
    }

    // Where accounts exist the box is read-only and the typed 500 is lost, so their total of
    // 300.00 is stored. Where none exist or all were deleted, the 500 counts.
    void bankOpeningIsTheTotalOfTheBooksAccounts_data()
    {
        QTest::addColumn<bool>("leftOver"); // the book's name already holds 工行 100.00 and 农行 200.00
        QTest::addColumn<AccountsChange>("change");
        QTest::addColumn<QString>("shown"); // in the bank box before 500 is typed over it
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("openingBank"); // stored after typing 500 and creating
        QTest::addColumn<QString>("accountOpenings");
        QTest::newRow("no accounts") << false << AccountsChange::None << QString() << false << QStringLiteral("500.00")
                                     << QStringLiteral("(none)");
        QTest::newRow("工行 and 农行 added in 银行多账户")
            << false << AccountsChange::AddTwo << QStringLiteral("300.00") << true << QStringLiteral("300.00")
            << QStringLiteral("100.00,200.00,");
        QTest::newRow("every account deleted in 银行多账户")
            << false << AccountsChange::AddTwoThenDeleteAll << QStringLiteral("0.00") << false
            << QStringLiteral("500.00") << QStringLiteral("(none)");
        QTest::newRow("accounts entered earlier under the name typed")
            << true << AccountsChange::None << QStringLiteral("300.00") << true << QStringLiteral("300.00")
            << QStringLiteral("100.00,200.00,");
    }

    // The opening bank balance that is stored is the one the journal of the new book's period works with.
    void bankOpeningIsTheTotalOfTheBooksAccounts()
    {
        QFETCH(bool, leftOver);
        QFETCH(AccountsChange, change);
        QFETCH(QString, shown);
        QFETCH(bool, readOnly);
        QFETCH(QString, openingBank);
        QFETCH(QString, accountOpenings);
        Fixture f;
        if (leftOver)
            QVERIFY(BookBankAccounts(f.run.path(), book)
                        .save(BankAccountList({QStringLiteral("工行"), QStringLiteral("农行")},
                            {QStringLiteral("100.00"), QStringLiteral("200.00")})));
        f.window->show();
        f.bookBox()->setText(book);
        // setText() moves no focus, so the event of tabbing out of the name box is sent by hand.
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.bookBox(), &left);
        f.unitBox()->setText(QStringLiteral("某单位"));
        f.cashBox()->setText(QStringLiteral("1.00"));
        if (change != AccountsChange::None) {
            bool opened = false;
            whenAccountWindowOpens(opened, [](AddBankAccountWindow *dialog) {
                addAccount(dialog, QStringLiteral("工行"), QStringLiteral("100"));
                addAccount(dialog, QStringLiteral("农行"), QStringLiteral("200"));
            });
            f.accountsButton()->click();
            QVERIFY(opened);
            QCOMPARE(f.bankBox()->text(), QStringLiteral("300.00"));
            QVERIFY(f.bankBox()->isReadOnly());
            // Deleting the accounts in a second visit must unlock the box again; it then shows
            // 0.00, not an empty text.
            if (change == AccountsChange::AddTwoThenDeleteAll) {
                whenAccountWindowOpens(opened, deleteEveryAccount);
                f.accountsButton()->click();
            }
        }
        QCOMPARE(f.bankBox()->text(), shown);
        QCOMPARE(f.bankBox()->isReadOnly(), readOnly);

        // Selecting first makes the keys replace the text: 0.00 becomes 500 and not 0.00500. A
        // read-only line edit ignores the keys, so 300.00 stays.
        f.bankBox()->selectAll();
        QTest::keyClicks(f.bankBox(), QStringLiteral("500"));
        // Yes as the last answer keeps the window open for the checks on the emptied bank box.
        for (const int a :
            {int(MessageAnswer::Ok), int(MessageAnswer::Ok), int(MessageAnswer::Ok), int(MessageAnswer::Yes)})
            f.run.prompter.answerNext(a);
        f.createButton()->click();
        QCOMPARE(f.created.size(), 1);
        const QString period = QStringLiteral("2021年3月3日");
        QCOMPARE(f.stored(period, QStringLiteral("sqyhjy")), openingBank);
        // A comma follows each amount, the last one included; without accounts the key reads as
        // "(none)".
        QCOMPARE(f.stored(period, QStringLiteral("sqyhjydzhje")), accountOpenings);
        // The next book starts without accounts: its bank opening is typed.
        QCOMPARE(f.bankBox()->text(), QString());
        QVERIFY(!f.bankBox()->isReadOnly());
        // The journal must open with the same balance as the setting checked above.
        QCOMPARE(journalOpeningBank(RunPaths(f.run.path()).periodDatabasePath(book, period)), openingBank);
    }
};

TOLVANE_TEST(NewBookWindowTest)
#include "NewBookWindowTest.moc"

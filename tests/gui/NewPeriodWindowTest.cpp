/*
 * Drives the window that starts a new accounting period for a book, against books laid out on disk
 * in the run's own folder. A Fixture writes the periods and settings first, then opens the window
 * on them. The tests fill in boxes, click the create button and compare three results: the prompts
 * that were shown, the periodCreated signal and the values stored for the new period. Where the
 * bank accounts window is needed, a zero timer set beforehand works it from inside its modal loop.
 * The table-driven test at the end follows the opening bank balance from the accounts to the
 * stored settings and the journal.
 */
#include "books/NewPeriodWindow.h"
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

// A book with the periods of 1 March (unit 某单位) and 1 May 2021 (unit 新名称), laid out by hand, and the
// bank accounts given in the book's settings.
class Fixture : public WindowFixture<NewPeriodWindow>
{
public:
    // Files come first and the window last, so a test gets a window that already stands on a
    // complete book. Nothing may be added to the book's starting state after the constructor;
    // tests pass accounts in instead.
    explicit Fixture(const BankAccountList &accounts = {})
    {
        // An empty list is not saved at all, so the "no accounts" case runs on a book whose
        // settings were never given any accounts.
        if (accounts.count() > 0)
            BookBankAccounts(run.path(), book).save(accounts);
        const RunPaths paths(run.path());
        // The literal path repeats the name held in book; change the two together, or the files
        // below are opened in a folder that was not made.
        QDir(run.path()).mkpath(QStringLiteral("data/帐/帐"));
        // The later period is made first on purpose: the unit expected in the window is 某单位 of 1
        // March, so a window that took the period made first would show 新名称 and fail.
        for (const auto &[period, unit] : {std::pair {QStringLiteral("2021年5月1日"), QStringLiteral("新名称")},
                 std::pair {QStringLiteral("2021年3月1日"), QStringLiteral("某单位")}}) {
            QFile table(paths.periodDatabaseFile(book, period));
            // Opening for writing is what creates the file. It stays empty, and it is closed when
            // table goes out of scope at the end of the pass.
            table.open(QIODevice::WriteOnly);
            // QDir::mkdir makes one level only, so the book's folder must already exist here.
            QDir(paths.bookFolder(book)).mkdir(period);
            IniFile::writeValue(
                paths.periodSettingsPath(book, period), QStringLiteral("csz"), QStringLiteral("dwmc"), unit);
        }
        window = new NewPeriodWindow(*run.state, book);
        // The spy is attached before any click, as it records only the signals sent after it was
        // made.
        created = std::make_unique<QSignalSpy>(window.data(), &NewPeriodWindow::periodCreated);
        window->show();
    }
    QLineEdit *bookBox() const { return control<QLineEdit>("编辑框1"); }
    QLineEdit *unitBox() const { return control<QLineEdit>("单位编辑框"); }
    QLineEdit *bankBox() const { return control<QLineEdit>("上期银行结余编辑框"); }
    QDateEdit *dateBox() const { return control<QDateEdit>("日期框1"); }
    QLineEdit *numberBox() const { return control<QLineEdit>("编辑框2"); }
    QPushButton *createButton() const { return control<QPushButton>("新建期间按钮"); }
    // The fallback "(none)" tells a key that was never written from one written with an empty
    // value.
    QString stored(const QString &period, const QString &key) const
    {
        return IniFile::readValue(RunPaths(run.path()).periodSettingsPath(book, period), QStringLiteral("csz"), key,
            QStringLiteral("(none)"));
    }

    std::unique_ptr<QSignalSpy> created;
};

// What the cashier does in the book's bank accounts window.
enum class AccountsChange { None, ReenterFirst, DeleteAll };

// Runs while the dialog's modal loop is active, called from the timer in the test. It must end by
// closing the dialog, otherwise the click that opened it never returns.
void changeAccounts(QDialog *dialog, AccountsChange change)
{
    auto *names = dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"));
    auto *amount = dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"));
    auto *deleteButton = dialog->findChild<QPushButton *>(QStringLiteral("按钮3"));
    if (change == AccountsChange::ReenterFirst) {
        // The window has no adjust button: an opening is changed by deleting the account and adding it again.
        names->setCurrentIndex(0);
        // With 工行 100.00 and 农行 200.00, deleting index 0 leaves 农行 alone, and 工行 added again with
        // 150 comes after it. Hence the openings are expected as "200.00,150.00," with a total of
        // 350.00.
        deleteButton->click();
        names->setEditText(QStringLiteral("工行"));
        amount->setText(QStringLiteral("150"));
        dialog->findChild<QPushButton *>(QStringLiteral("添加银行账户按钮1"))->click();
    } else if (change == AccountsChange::DeleteAll) {
        // Index 0 is chosen again on each pass because the names move up after a deletion. Only a
        // shrinking count ends the loop.
        while (names->count() > 0) {
            names->setCurrentIndex(0);
            deleteButton->click();
        }
    }
    dialog->close();
}

} // namespace

// Lets QTest keep the enum in its data table, which stores values as QVariant. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(AccountsChange)

class NewPeriodWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsTheBookAndTheUnitOfItsFirstPeriod()
    {
        Fixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("新建期间"));
        QCOMPARE(f.bookBox()->text(), book);
        QCOMPARE(f.unitBox()->text(), QStringLiteral("某单位"));
        QVERIFY(!f.bookBox()->isEnabled());
        QVERIFY(!f.unitBox()->isEnabled());
        QCOMPARE(f.numberBox()->text(), QString());
        QCOMPARE(f.dateBox()->date(), f.run.clock.today());
        // Maps label text to the name of the control its shortcut leads to. A label without a
        // buddy is left out, so value() gives an empty string for it and the comparison fails.
        QMap<QString, QString> found;
        for (const QLabel *label : f.window->findChildren<QLabel *>())
            if (label->buddy())
                found.insert(label->text(), label->buddy()->objectName());
        QCOMPARE(found.value(QStringLiteral("开始日期：")), QStringLiteral("日期框1"));
        QCOMPARE(found.value(QStringLiteral("第")), QStringLiteral("编辑框2"));
        QCOMPARE(found.value(QStringLiteral("银行初额：")), QStringLiteral("上期银行结余编辑框"));
        QVERIFY(f.createButton()->isDefault());
    }

    void createsThePeriodAndCloses()
    {
        Fixture f;
        // The date is left alone, so the period comes from the run's clock: 2021年3月3日 in the
        // prompts and in the signal. No answer is queued for the question either; the test relies
        // on the prompter's default letting the creation go on.
        f.numberBox()->setText(QStringLiteral("2"));
        f.createButton()->click();
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("账务期间初始日期为：2021年3月3日，确定吗？"),
                QStringLiteral("帐的2021年3月3日期间创建成功！")}));
        QCOMPARE(f.run.prompter.shown.last().flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.run.prompter.shown.last().caption, QStringLiteral("提示"));
        QCOMPARE(f.created->size(), 1);
        QCOMPARE(f.created->first().first().toString(), QStringLiteral("2021年3月3日"));
        QVERIFY(!f.window->isVisible());
        // The number typed in 编辑框2 ends up under the key djq in the settings of the new period,
        // not in those of the book.
        QCOMPARE(IniFile::value(RunPaths(f.run.path()).periodSettingsPath(book, QStringLiteral("2021年3月3日")),
                     QStringLiteral("csz"), QStringLiteral("djq")),
            QStringLiteral("2"));
    }

    void existingPeriodIsRefused()
    {
        Fixture f;
        f.dateBox()->setDate(QDate(2021, 5, 1));
        f.createButton()->click();
        // Exactly one message is expected: the refusal comes before the question about the
        // starting date, so the user is never asked to confirm a period that cannot be made.
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("账务期间已存在,新建失败")});
        QCOMPARE(f.created->size(), 0);
        QVERIFY(f.window->isVisible());
        // The date can still be changed after the refusal, so the user can pick another day in the
        // same window.
        QVERIFY(f.dateBox()->isEnabled());
    }

    void bankAccountsGoToTheShownBook()
    {
        Fixture f;
        bool opened = false;
        // The click on 多账户 does not return until the dialog closes, so the work on the dialog is
        // queued first and runs inside its loop. The flag opened shows that the dialog really was
        // there; without it the test could not tell.
        QTimer::singleShot(0, [&opened] {
            auto *dialog = qobject_cast<AddBankAccountWindow *>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (!dialog)
                return;
            dialog->findChild<QComboBox *>(QStringLiteral("银行组合框"))->setEditText(QStringLiteral("工行"));
            dialog->findChild<QLineEdit *>(QStringLiteral("编辑框1"))->setText(QStringLiteral("88.8"));
            dialog->findChild<QPushButton *>(QStringLiteral("添加银行账户按钮1"))->click();
            dialog->close();
        });
        f.control<QPushButton>("多账户")->click();
        QVERIFY(opened);
        QCOMPARE(BookBankAccounts(f.run.path(), book).load().names(), QStringList {QStringLiteral("工行")});
        // 88.8 typed as the opening of the only account comes back as the total 88.80, which shows
        // that the box is refreshed once the dialog closes.
        QCOMPARE(f.bankBox()->text(), QStringLiteral("88.80"));
    }

    void bankOpeningIsTheTotalOfTheAccountsToBeCopied_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<AccountsChange>("change");
        QTest::addColumn<QString>("shown"); // in the bank box before anything is typed
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("openingBank"); // stored after typing 500 and creating
        QTest::addColumn<QString>("accountOpenings");
        const QStringList two {QStringLiteral("工行"), QStringLiteral("农行")};
        const QStringList openings {QStringLiteral("100.00"), QStringLiteral("200.00")};
        QTest::newRow("no accounts") << QStringList() << QStringList() << AccountsChange::None << QString() << false
                                     << QStringLiteral("500.00") << QStringLiteral("(none)");
        QTest::newRow("工行 and 农行") << two << openings << AccountsChange::None << QStringLiteral("300.00") << true
                                       << QStringLiteral("300.00") << QStringLiteral("100.00,200.00,");
        // Shown total, stored total and account order all follow the accounts window: 200.00 +
        // 150.00 = 350.00.
        QTest::newRow("opening changed in 银行多账户")
            << two << openings << AccountsChange::ReenterFirst << QStringLiteral("350.00") << true
            << QStringLiteral("350.00") << QStringLiteral("200.00,150.00,");
        // With no account left the old total 300.00 stays in the box, but the box can be edited
        // again. So the typed 500 replaces it and 500.00 is stored, with no account openings.
        QTest::newRow("every account deleted in 银行多账户")
            << two << openings << AccountsChange::DeleteAll << QStringLiteral("300.00") << false
            << QStringLiteral("500.00") << QStringLiteral("(none)");
    }

    // The opening bank balance that is stored is the one the journal of the new period works with.
    void bankOpeningIsTheTotalOfTheAccountsToBeCopied()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, openings);
        QFETCH(AccountsChange, change);
        QFETCH(QString, shown);
        QFETCH(bool, readOnly);
        QFETCH(QString, openingBank);
        QFETCH(QString, accountOpenings);
        Fixture f(BankAccountList(names, openings));
        // Before the change the box must show 100.00 + 200.00 and be read-only; this makes sure
        // that a later difference comes from the accounts window.
        if (change != AccountsChange::None) {
            QCOMPARE(f.bankBox()->text(), QStringLiteral("300.00"));
            QVERIFY(f.bankBox()->isReadOnly());
            QTimer::singleShot(0, [change] {
                if (auto *dialog = qobject_cast<AddBankAccountWindow *>(QApplication::activeModalWidget()))
                    changeAccounts(dialog, change);
            });
            f.control<QPushButton>("多账户")->click();
        }
        QCOMPARE(f.bankBox()->text(), shown);
        QCOMPARE(f.bankBox()->isReadOnly(), readOnly);

        f.control<QLineEdit>("上期现金结余编辑框")->setText(QStringLiteral("1.00"));
        // Key events are used because setText() would also change a read-only box. With accounts
        // present the keys have no effect and the total stays; without them the selected text is
        // replaced by 500.
        f.bankBox()->setFocus();
        f.bankBox()->selectAll();
        QTest::keyClicks(f.bankBox(), QStringLiteral("500"));
        // A day on which the fixture has no period, so the creation is not refused.
        f.dateBox()->setDate(QDate(2021, 6, 1));
        f.createButton()->click();
        QCOMPARE(f.created->size(), 1);
        const QString period = QStringLiteral("2021年6月1日");
        QCOMPARE(f.stored(period, QStringLiteral("sqyhjy")), openingBank);
        QCOMPARE(f.stored(period, QStringLiteral("sqyhjydzhje")), accountOpenings);
        // Settings and journal database are both checked, since the two must agree on the opening
        // bank balance.
        QCOMPARE(journalOpeningBank(RunPaths(f.run.path()).periodDatabasePath(book, period)), openingBank);
    }
};

TOLVANE_TEST(NewPeriodWindowTest)
#include "NewPeriodWindowTest.moc"

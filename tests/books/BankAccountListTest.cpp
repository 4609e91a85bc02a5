/*
 * Checks the bank accounts kept for a book: the rules for adding one, the exact total of the
 * openings, removal by position, and the form in which names and openings are saved. The tests
 * work on a temporary run directory with a prompter that answers from a script and records what it
 * was shown. Most go through a real save and load, so the stored text is covered along with the
 * list in memory. Names and openings are parallel lists, and the tests compare both to see that an
 * entry keeps its place in each.
 */
#include "books/BankAccountList.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");

// Names count from 1, so a list of two holds 银行1 and 银行2; the duplicate row relies on this.
QStringList accountNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("银行%1").arg(i);
    return names;
}

QStringList amounts(int count, const QString &amount = QStringLiteral("1.00"))
{
    return QStringList(count, amount);
}

// A file that cannot be opened gives the same empty bytes as an empty file, so a before and after
// comparison also works where there is no file yet.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class BankAccountListTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the number of accounts already held, the typed name and opening, the scripted
    // answer, the outcome and the full run of messages. Some inputs break two rules at once, and
    // the single message expected shows which rule is tested first.
    void addFollowsTheRulesInOrder_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");

        const auto question = [](const QString &name, const QString &amount) -> QString {
            return QStringLiteral("‘") + name + QStringLiteral("’的余额") + amount
                + QStringLiteral("元,确定要添加吗？");
        };
        const int ok = MessageAnswer::Ok;
        QTest::newRow("the seventh is added")
            << 6 << QStringLiteral("农行") << QStringLiteral("12.50") << ok << int(AddAccountOutcome::Added)
            << QStringList {
                   question(QStringLiteral("农行"), QStringLiteral("12.50")), QStringLiteral("农行账号添加成功。")};
        QTest::newRow("the eighth is refused")
            << 7 << QStringLiteral("农行") << QStringLiteral("12.50") << ok << int(AddAccountOutcome::Refused)
            << QStringList {QStringLiteral("提示：最多只能保存7个银行账户。")};
        // The list is full and the name is empty; the message about the limit shows that the count
        // is tested before the name.
        QTest::newRow("seven held refuse before an empty name")
            << 7 << QString() << QString() << ok << int(AddAccountOutcome::Refused)
            << QStringList {QStringLiteral("提示：最多只能保存7个银行账户。")};
        // Both fields are empty and only the name is reported, so the name is tested before the
        // amount.
        QTest::newRow("empty name") << 0 << QString() << QString() << ok << int(AddAccountOutcome::Refused)
                                    << QStringList {QStringLiteral("账户名称不允许空。")};
        QTest::newRow("empty amount") << 0 << QStringLiteral("工行") << QString() << ok
                                      << int(AddAccountOutcome::Refused)
                                      << QStringList {QStringLiteral("初始金额不允许空。")};
        QTest::newRow("comma in the name")
            << 0 << QStringLiteral("工,行") << QStringLiteral("1.00") << ok << int(AddAccountOutcome::Refused)
            << QStringList {QStringLiteral("账户名称不能含有“,”或换行。")};
        // A thousands separator cannot be kept in a comma list: "1,000.00" would read back as the
        // two items "1" and "000.00" and push the openings out of step with the names.
        QTest::newRow("comma in the amount")
            << 0 << QStringLiteral("工行") << QStringLiteral("1,000.00") << ok << int(AddAccountOutcome::Refused)
            << QStringList {QStringLiteral("初始金额不能含有“,”或换行。")};
        QTest::newRow("question cancelled") << 0 << QStringLiteral("工行") << QStringLiteral("1.00")
                                            << int(MessageAnswer::Cancel) << int(AddAccountOutcome::Cancelled)
                                            << QStringList {question(QStringLiteral("工行"), QStringLiteral("1.00"))};
        // The question comes before the duplicate is noticed, so two messages are expected even
        // though the name was taken from the start.
        QTest::newRow("duplicate name after the question")
            << 2 << QStringLiteral("银行2") << QStringLiteral("5.00") << ok << int(AddAccountOutcome::Duplicate)
            << QStringList {question(QStringLiteral("银行2"), QStringLiteral("5.00")),
                   QStringLiteral("同一内容已存在,添加失败")};
    }

    // Seeds the settings with the held accounts, runs one addition and compares the outcome and
    // messages, then the list in memory and the file.
    void addFollowsTheRulesInOrder()
    {
        QFETCH(int, held);
        QFETCH(QString, name);
        QFETCH(QString, opening);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);

        TempRunDirectory run;
        const BookBankAccounts store(run.path(), book);
        QString saveError;
        QVERIFY2(store.save(BankAccountList(accountNames(held), amounts(held)), &saveError), qPrintable(saveError));
        const QString settingsPath = RunPaths(run.path()).bookSettingsPath(book);
        // Taken after the seeding save, so any later difference comes from addBankAccount.
        const QByteArray before = fileBytes(settingsPath);

        // Loaded rather than built by hand, so the addition starts from what the file holds.
        BankAccountList accounts = store.load();
        // The answer must be queued before the call that asks. Rows that are refused without a
        // question leave it unused.
        run.prompter.answerNext(answer);
        QCOMPARE(int(addBankAccount(accounts, store, run.prompter, name, opening)), outcome);
        QCOMPARE(run.prompter.texts(), messages);

        // A successful addition must show in the caller's list and in a fresh load, with the new
        // entry last in both names and openings.
        if (outcome == int(AddAccountOutcome::Added)) {
            QCOMPARE(accounts.names(), accountNames(held) << name);
            QCOMPARE(store.load().names(), accounts.names());
            QCOMPARE(store.load().openings(), amounts(held) << opening);
            QCOMPARE(run.prompter.shown.first().flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
            QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("询问"));
        } else {
            // Any other outcome leaves the caller's list and the bytes of the file as they were.
            QCOMPARE(accounts.names(), accountNames(held));
            QCOMPARE(fileBytes(settingsPath), before);
        }
        if (outcome == int(AddAccountOutcome::Duplicate))
            QCOMPARE(run.prompter.shown.last().caption, QStringLiteral("提示"));
    }

    void aFailedSaveAddsNothing()
    {
        TempRunDirectory run;
        // A file where the book's folder would go: the settings cannot be written.
        QFile blocker(run.file(QStringLiteral("data/") + book));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BookBankAccounts store(run.path(), book);
        BankAccountList accounts;
        QCOMPARE(addBankAccount(accounts, store, run.prompter, QStringLiteral("工行"), QStringLiteral("1.00")),
            AddAccountOutcome::NotSaved);
        // The caller's list must not gain the account when the save fails, or the window would
        // show one that is gone at the next load.
        QCOMPARE(accounts.count(), 0);
        QCOMPARE(run.prompter.shown.last().caption, QStringLiteral("错误"));
        QVERIFY(!run.prompter.texts().contains(QStringLiteral("工行账号添加成功。")));
    }

    // Sums chosen so that adding in binary floating point could drift, with the expected total
    // given in whole cents.
    void totalIsExactToTheCent_data()
    {
        QTest::addColumn<QStringList>("openings");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("above a million") << QStringList {QStringLiteral("1234567.89"), QStringLiteral("0.11")}
                                         << qint64(123456800);
        // 0.10 has no exact binary form; a thousand of them must still give 100.00, that is 10000
        // cents.
        QTest::newRow("a thousand dimes") << amounts(1000, QStringLiteral("0.10")) << qint64(10000);
        // The large opening is 9999999999999999 cents, beyond 2^53, where a double can no longer
        // hold every whole number. Three more cents must give exactly 10000000000000002.
        QTest::newRow("large and small") << QStringList {QStringLiteral("99999999999999.99"), QStringLiteral("0.01"),
            QStringLiteral("0.01"), QStringLiteral("0.01")}
                                         << qint64(10000000000000002);
        // A negative opening counts too: the first six add up to 988889159 cents, and taking off
        // 59 gives 988889100.
        QTest::newRow("seven odd cents") << QStringList {QStringLiteral("0.07"), QStringLiteral("1000000.33"),
            QStringLiteral("0.29"), QStringLiteral("2.01"), QStringLiteral("8888888.88"), QStringLiteral("0.01"),
            QStringLiteral("-0.59")} << qint64(988889100);
        QTest::newRow("none") << QStringList() << qint64(0);
    }

    void totalIsExactToTheCent()
    {
        QFETCH(QStringList, openings);
        QFETCH(qint64, cents);
        TempRunDirectory run;
        const BookBankAccounts store(run.path(), book);
        // The row with a thousand openings is saved as well: the limit of seven belongs to
        // addBankAccount, not to save.
        QVERIFY(store.save(BankAccountList(accountNames(int(openings.size())), openings)));
        QCOMPARE(store.load().total().cents(), cents);
    }

    void removeKeepsBothListsInStep()
    {
        BankAccountList accounts({QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")},
            {QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("3.00")});
        QVERIFY(accounts.removeAt(1));
        QCOMPARE(accounts.names(), (QStringList {QStringLiteral("工行"), QStringLiteral("建行")}));
        QCOMPARE(accounts.openings(), (QStringList {QStringLiteral("1.00"), QStringLiteral("3.00")}));
        // After the middle entry goes, position 1 holds what was at position 2, in both lists.
        QCOMPARE(accounts.openingAt(1), QStringLiteral("3.00"));
        // Positions outside the list, below 0 or equal to the count, give false and change
        // nothing.
        QVERIFY(!accounts.removeAt(-1));
        QVERIFY(!accounts.removeAt(2));
        QCOMPARE(accounts.count(), 2);
    }

    // The run directory starts without a folder for the book, so the save has to make it. Names go
    // to key 8 and openings to key 9 of section csj, each item followed by a comma.
    void saveMakesTheBookFolderAndWritesBothKeys()
    {
        TempRunDirectory run;
        const BookBankAccounts store(run.path(), book);
        QVERIFY(store.save(BankAccountList(
            {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("100.00"), QStringLiteral("0.50")})));
        const QString ini = RunPaths(run.path()).bookSettingsPath(book);
        QCOMPARE(IniFile::value(ini, QStringLiteral("csj"), QStringLiteral("8")), QStringLiteral("工行,农行,"));
        QCOMPARE(IniFile::value(ini, QStringLiteral("csj"), QStringLiteral("9")), QStringLiteral("100.00,0.50,"));
    }

    void saveRefusesBookNamesThatAreNoFolderName()
    {
        TempRunDirectory run;
        // Used as folder names these would lead out of the book's place: ".." to the run
        // directory, "../外" to a folder beside data, and "" to data itself.
        for (const QString &name : {QStringLiteral(".."), QStringLiteral("../外"), QStringLiteral("")}) {
            QString error;
            QVERIFY(!BookBankAccounts(run.path(), name)
                         .save(BankAccountList({QStringLiteral("工行")}, {QStringLiteral("1.00")}), &error));
            QVERIFY(!error.isEmpty());
        }
        // One check for each of the places named above, since an error text alone would not show
        // that nothing was written.
        QVERIFY(!QFile::exists(run.file(QStringLiteral("外"))));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("peizhi.ini"))));
        QVERIFY(!QFile::exists(run.file(QStringLiteral("data/peizhi.ini"))));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// below it.
TOLVANE_TEST(BankAccountListTest)
#include "BankAccountListTest.moc"

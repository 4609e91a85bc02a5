/*
 * Checks the making of books and periods against the disk: files and folders, settings keys, table
 * fields and the messages shown. Creation first checks the form, then asks about the start date,
 * then writes, so the tests stop it at each stage: refused, cancelled, failed or created. Tests
 * that expect no change take a listing of the whole run directory before the call and compare it
 * afterwards, which also catches stray folders. A scripted prompter gives the answers, and its
 * record is cleared between two creations so that only the second one's messages are compared.
 */
#include "books/BookCreation.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "books/BankAccountList.h"
#include "books/BookCatalog.h"
#include "books/BookDeletion.h"
#include "books/PeriodBankAccounts.h"
#include "platform/IniFile.h"
#include "store/JournalRecord.h"
#include "store/NameCheck.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

// Lets the form be a column of test data and be fetched with QFETCH. The macro specialises a Qt
// template, so it has to stand outside any namespace, with the type's full name.
Q_DECLARE_METATYPE(tolvane::NewBookForm)

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");
const QString period = QStringLiteral("2021年3月1日");
// The question for the start date in bookForm; a change to that date must be made here too. One
// test also uses this text as the trigger for its action.
const QString question = QStringLiteral("账务期间初始日期为：2021年3月1日，确定吗？");

// A form that passes the checks, so a test can spoil one field and know that the refusal comes
// from it. The values are name, unit, opening cash, opening bank, number and start date, in the
// order of the struct's members.
NewBookForm bookForm(const QString &name = book)
{
    return {name, QStringLiteral("某单位"), QStringLiteral("100.00"), QStringLiteral("2000.50"), QStringLiteral("01"),
        QDate(2021, 3, 1)};
}

// Every file and folder below the run directory, as relative paths.
QStringList tree(const QString &root)
{
    QStringList entries;
    const QDir dir(root);
    // Hidden entries are included, so a leftover that starts with a dot shows up as well.
    for (const QFileInfo &info :
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        entries << info.fileName();
        if (info.isDir()) {
            // Paths from below get this folder's name in front: "b" inside "a" is listed as "a"
            // and then "a/b".
            for (const QString &below : tree(info.filePath()))
                entries << info.fileName() + u'/' + below;
        }
    }
    return entries;
}

// Returns the whole section, so that comparing it with an expected map also fails on keys that
// should not be there.
QMap<QString, QString> section(const QString &path, const QString &name)
{
    QMap<QString, QString> values;
    for (const QString &key : IniFile::keys(path, name))
        values.insert(key, IniFile::readValue(path, name, key));
    return values;
}

// Writes the book's own settings without making the book, as happens when accounts are entered
// before the book is created.
void storeAccounts(const QString &run, const QString &name, const QStringList &names, const QStringList &openings)
{
    QVERIFY(BookBankAccounts(run, name).save(BankAccountList(names, openings)));
}

// Runs an action when a given message is shown, to change the disk between the checks and the creation.
class ActingPrompter : public ScriptedPrompter
{
public:
    // The action runs before the answer is returned, so the caller goes on with the disk already
    // changed. It runs again each time the trigger text is shown.
    int message(const QString &text, MessageFlags flags, const QString &caption) override
    {
        if (text == trigger && action)
            action();
        return ScriptedPrompter::message(text, flags, caption);
    }
    QString trigger;
    std::function<void()> action;
};

} // namespace

class BookCreationTest : public QObject
{
    Q_OBJECT
private slots:
    void newBookIsLaidOutOnDisk_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("openings");
        QTest::newRow("no bank accounts") << QStringList() << QStringList();
        QTest::newRow("工行 and 农行") << QStringList {QStringLiteral("工行"), QStringLiteral("农行")}
                                       << QStringList {QStringLiteral("1500.00"), QStringLiteral("500.50")};
    }

    // Creates a book and compares what is on disk with the full expected layout, then the period's
    // settings, then both tables.
    void newBookIsLaidOutOnDisk()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, openings);
        TempRunDirectory run;
        // With no accounts nothing is saved beforehand, so the first row also shows that creation
        // itself does not make data/帐/peizhi.ini.
        if (!names.isEmpty())
            storeAccounts(run.path(), book, names, openings);

        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        // Success is silent: the question about the start date is the one message shown.
        QCOMPARE(run.prompter.texts(), QStringList {question});

        QStringList expected {QStringLiteral("data"), QStringLiteral("data/帐"), QStringLiteral("data/帐/2021年3月1日"),
            QStringLiteral("data/帐/2021年3月1日.edb"), QStringLiteral("data/帐/2021年3月1日/peizhi.ini"),
            QStringLiteral("data/帐/帐"), QStringLiteral("data/帐/帐/帐nidode.edb"), QStringLiteral("期末备份"),
            QStringLiteral("期末备份/帐")};
        if (!names.isEmpty())
            expected << QStringLiteral("data/帐/peizhi.ini");
        // tree lists folder by folder, which is not the order of the full paths, so both lists are
        // sorted before they are compared.
        expected.sort();
        QStringList found = tree(run.path());
        found.sort();
        QCOMPARE(found, expected);

        QMap<QString, QString> keys {{QStringLiteral("sqxjjy"), QStringLiteral("100.00")},
            {QStringLiteral("sqyhjy"), QStringLiteral("2000.50")}, {QStringLiteral("djq"), QStringLiteral("01")},
            {QStringLiteral("dwmc"), QStringLiteral("某单位")}, {QStringLiteral("ksrq"), period}};
        // The two account keys are expected only when the book has accounts; without them the
        // section must lack the keys, not hold empty ones. The openings 1500.00 and 500.50 add up
        // to the form's 2000.50.
        if (!names.isEmpty()) {
            keys.insert(QStringLiteral("sqyhjydzhmc"), QStringLiteral("工行,农行,"));
            keys.insert(QStringLiteral("sqyhjydzhje"), QStringLiteral("1500.00,500.50,"));
        }
        const RunPaths paths(run.path());
        QCOMPARE(section(paths.periodSettingsPath(book, period), QStringLiteral("csz")), keys);

        RecordTable claims;
        QVERIFY(claims.openTable(paths.claimsDatabasePath(book)));
        QCOMPARE(claims.recordCount(), 0);
        QCOMPARE(claims.fieldCount(), 51);

        RecordTable journal;
        QVERIFY(journal.openTable(paths.periodDatabasePath(book, period)));
        QCOMPARE(journal.recordCount(), 0);
        const QList<FieldSpec> &original = journalRecordFields();
        QCOMPARE(journal.fieldCount(), original.size());
        const QStringList suffixes {QStringLiteral("(收)"), QStringLiteral("(支)"), QStringLiteral("(余)")};
        // Fields count from 1 here, the lists from 0. From field 12 on, each account takes three
        // fields, for receipts, payments and balance.
        for (int number = 1; number <= original.size(); ++number) {
            const int account = (number - 12) / 3; // from 0 for fields 12..
            // The test for 12 is needed besides the account number, because integer division
            // rounds towards zero: field 10 gives -2 / 3 = 0, which would pass for the first
            // account. With two accounts, field 17 gives account 5 / 3 = 1 and suffix 5 % 3 = 2,
            // so it is the second name with "(余)"; field 18 gives account 2 and keeps its own
            // name.
            const bool renamed = number >= 12 && account < names.size();
            const QString name
                = renamed ? names.at(account) + suffixes.at((number - 12) % 3) : original.at(number - 1).name;
            QCOMPARE(journal.fields().at(number - 1).name, name);
            // Renaming must leave the types alone, since the fields are still used by position.
            QCOMPARE(journal.fields().at(number - 1).type, original.at(number - 1).type);
        }
        // The per-account fields are read by position whatever their names.
        QVERIFY(journal.appendRecord({qlonglong(1)}));
        // Accounts count from 1 in this call: the balance of account 2 is field 12 + 3 + 2 = 17,
        // the number read back below. The row without accounts takes the same path with the fields
        // under their first names.
        QVERIFY(journal.writeField(JournalField::accountBalance(2), QStringLiteral("500.50")));
        QCOMPARE(journal.readField(17).toString(), QStringLiteral("500.50"));
    }

    // Each row is a form and the one message it must bring. Where several fields are wrong, the
    // message shows which check comes first.
    void refusalsCreateNothing_data()
    {
        QTest::addColumn<NewBookForm>("form");
        QTest::addColumn<QString>("message");
        NewBookForm form = bookForm();
        // Everything but the date is missing, and the book name is what gets reported.
        QTest::newRow("no book name") << NewBookForm {QString(), {}, {}, {}, {}, QDate(2021, 3, 1)}
                                      << QStringLiteral("账套名称不许为空。");
        form.unitName.clear();
        QTest::newRow("no unit name") << form << QStringLiteral("单位名称不许为空。");
        form = bookForm();
        form.openingCash.clear();
        // Cash and bank are both empty here, so the row shows that cash is checked first.
        form.openingBank.clear();
        QTest::newRow("no cash balance") << form << QStringLiteral("现金余额不许为空。");
        form = bookForm();
        form.openingBank.clear();
        QTest::newRow("no bank balance") << form << QStringLiteral("银行余额不许为空。");
        // The expected text comes from bookNameProblem, so these rows check that createBook passes
        // the reason on, not how it is worded. Each name listed must have a problem, as the result
        // is dereferenced without a test.
        for (const QString &name : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(".x"),
                 QStringLiteral("2021年3月1日"), QStringLiteral("  ")})
            QTest::newRow(qPrintable(QStringLiteral("book name ") + name)) << bookForm(name) << *bookNameProblem(name);
    }

    void refusalsCreateNothing()
    {
        QFETCH(NewBookForm, form);
        QFETCH(QString, message);
        TempRunDirectory run;
        // The whole run directory is compared, so a refusal may leave no folder behind, in data or
        // in the archive.
        const QStringList before = tree(run.path());
        QCOMPARE(createBook(*run.state, run.prompter, form), CreationOutcome::Refused);
        QCOMPARE(run.prompter.texts(), QStringList {message});
        QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(tree(run.path()), before);
    }

    void existingBookIsRefused()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        run.prompter.clear();
        const QStringList before = tree(run.path());
        NewBookForm again = bookForm();
        // Another start date, so no period of that name exists and the refusal can only come from
        // the book.
        again.startDate = QDate(2022, 1, 1);
        QCOMPARE(createBook(*run.state, run.prompter, again), CreationOutcome::Refused);
        QCOMPARE(run.prompter.texts(), QStringList {QStringLiteral("账套已存在,新建失败")});
        QCOMPARE(tree(run.path()), before);
    }

    void bankAccountsEnteredBeforehandDoNotMakeTheBookExist()
    {
        TempRunDirectory run;
        storeAccounts(run.path(), book, {QStringLiteral("工行")}, {QStringLiteral("1.00")});
        // The book's folder already exists with its settings file, but it holds neither a claims
        // folder nor a period, so creation must go ahead.
        QVERIFY(!bookExists(run.path(), book));
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        QVERIFY(bookExists(run.path(), book));
        // One account: its list is copied, the fields keep their names.
        RecordTable journal;
        QVERIFY(journal.openTable(RunPaths(run.path()).periodDatabasePath(book, period)));
        // Position 11 in the list is field 12, the first of the account fields. With two accounts
        // it would carry the account's name; with one it keeps 银行1收.
        QCOMPARE(journal.fields().at(11).name, QStringLiteral("银行1收"));
        QCOMPARE(IniFile::value(RunPaths(run.path()).periodSettingsPath(book, period), QStringLiteral("csz"),
                     QStringLiteral("sqyhjydzhmc")),
            QStringLiteral("工行,"));
    }

    void cancelledStartDateCreatesNothing()
    {
        TempRunDirectory run;
        const QStringList before = tree(run.path());
        // Cancel is queued for the question about the start date, which comes after the checks and
        // before the first write.
        run.prompter.answerNext(MessageAnswer::Cancel);
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Cancelled);
        QCOMPARE(run.prompter.texts(), QStringList {question});
        QCOMPARE(tree(run.path()), before);

        // The same form goes through after the cancelled attempt, so that attempt left nothing in
        // the way. The book then serves as the ground for the same check on a new period.
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        run.prompter.clear();
        // A new baseline, taken with the book in place, as the period's cancellation must leave
        // the book itself untouched.
        const QStringList withBook = tree(run.path());
        run.prompter.answerNext(MessageAnswer::Cancel);
        NewPeriodForm next {book, QStringLiteral("某单位"), QStringLiteral("1.00"), QStringLiteral("2.00"),
            QStringLiteral("2"), QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, next), CreationOutcome::Cancelled);
        QCOMPARE(tree(run.path()), withBook);
    }

    void periodTableThatCannotBeMadeLeavesNothingOfTheBook()
    {
        TempRunDirectory run;
        ActingPrompter prompter;
        // A state of its own, so that the acting prompter is used both through the state and as
        // the argument of createBook.
        AppState state(run.path(), prompter, run.fileChooser, run.clock);
        // After the checks something takes the place of the period's table.
        prompter.trigger = question;
        // A folder with the table's file name makes the creation of the table fail. Made any
        // earlier, it would already be there during the checks on the book.
        prompter.action = [&run] { QVERIFY(QDir(run.path()).mkpath(QStringLiteral("data/帐/2021年3月1日.edb"))); };
        QCOMPARE(createBook(state, prompter, bookForm()), CreationOutcome::Failed);

        QStringList found = tree(run.path());
        found.sort();
        // What creation made is gone again: the claims folder, the period's settings folder and
        // the book's archive folder. The folder the action made stays, and data/帐 with it, because
        // it still holds something.
        QCOMPARE(found,
            (QStringList {QStringLiteral("data"), QStringLiteral("data/帐"), QStringLiteral("data/帐/2021年3月1日.edb"),
                QStringLiteral("期末备份")}));
        // Message 0 is the question, 1 is the table's own failure with "/" shown as "\", and 2 is
        // the closing error from createBook.
        QCOMPARE(prompter.texts().at(1), QStringLiteral("帐\\2021年3月1日账务期间创建失败"));
        QCOMPARE(prompter.shown.last().caption, QStringLiteral("错误"));
        QCOMPARE(prompter.shown.size(), 3);
    }

    void folderThatCannotBeMadeLeavesNothingOfTheBook()
    {
        TempRunDirectory run;
        // A file where the book's archive folder goes.
        QFile blocker(run.file(QStringLiteral("期末备份/帐")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QStringList before = tree(run.path());
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Failed);
        // The baseline includes the blocking file, so it must survive: cleaning up may remove what
        // creation made but not what stood there before.
        QCOMPARE(tree(run.path()), before);
        QCOMPARE(run.prompter.shown.last().caption, QStringLiteral("错误"));
        // The error has to name the path that could not be made, written with the platform's
        // separators, so the user can find it.
        QVERIFY(run.prompter.lastText().contains(QDir::toNativeSeparators(run.file(QStringLiteral("期末备份/帐")))));
    }

    void newPeriodCopiesTheBookAccountsAndItsNumber()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        // Saved after the book was created, so its first period has no accounts and the new period
        // can only get them from the book's settings.
        storeAccounts(run.path(), book, {QStringLiteral("工行"), QStringLiteral("农行")},
            {QStringLiteral("10.00"), QStringLiteral("20.00")});
        // The accounts must be carried over even with this switch off.
        run.state->multiBankAccounts = false;
        run.prompter.clear();

        // The bank balance is left empty, which a new period accepts although a new book refuses
        // it. The number is free text, and 12.5 is expected to be stored with two decimals as
        // 12.50.
        const NewPeriodForm next {book, QStringLiteral("某单位"), QStringLiteral("12.5"), QString(),
            QStringLiteral("第二"), QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, next), CreationOutcome::Created);
        QCOMPARE(run.prompter.texts(), QStringList {QStringLiteral("账务期间初始日期为：2021年4月1日，确定吗？")});
        const RunPaths paths(run.path());
        const QMap<QString, QString> keys {{QStringLiteral("sqxjjy"), QStringLiteral("12.50")},
            // The journal takes the accounts' openings, whatever the form's bank box held.
            {QStringLiteral("sqyhjy"), QStringLiteral("30.00")},
            {QStringLiteral("sqyhjydzhmc"), QStringLiteral("工行,农行,")},
            {QStringLiteral("sqyhjydzhje"), QStringLiteral("10.00,20.00,")},
            {QStringLiteral("djq"), QStringLiteral("第二")}, {QStringLiteral("dwmc"), QStringLiteral("某单位")},
            {QStringLiteral("ksrq"), QStringLiteral("2021年4月1日")}};
        // The openings 10.00 and 20.00 give the bank balance of 30.00, and the lists are copied as
        // they stand in the book.
        QCOMPARE(section(paths.periodSettingsPath(book, QStringLiteral("2021年4月1日")), QStringLiteral("csz")), keys);
        RecordTable journal;
        QVERIFY(journal.openTable(paths.periodDatabasePath(book, QStringLiteral("2021年4月1日"))));
        QCOMPARE(journal.recordCount(), 0);
        // The first period is still there and comes first, as the list goes by start date.
        QCOMPARE(listPeriods(run.path(), book), (QStringList {period, QStringLiteral("2021年4月1日")}));
        QCOMPARE(bookUnitName(run.path(), book), QStringLiteral("某单位"));
    }

    // Makes a period, adds to its settings, deletes it and makes it again with other values. The
    // settings file outlives the deletion, so creation has to clear the old section and not merely
    // write over the keys it sets.
    void periodMadeAgainOnADeletedOnesDateStartsFromFreshSettings()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        const QString april = QStringLiteral("2021年4月1日");
        const NewPeriodForm next {book, QStringLiteral("某单位"), QStringLiteral("1.00"), QStringLiteral("2.00"),
            QStringLiteral("2"), QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, next), CreationOutcome::Created);
        // What the period gathered while in use: an account of its own, a reported range.
        const RunPaths paths(run.path());
        // The period's own accounts are reached through the path of its table, apart from those of
        // the book, which has none here.
        QVERIFY(PeriodBankAccounts(paths.periodDatabasePath(book, april))
                    .save(BankAccountList({QStringLiteral("工行")}, {QStringLiteral("9.00")})));
        const QString settingsPath = paths.periodSettingsPath(book, april);
        QVERIFY(IniFile::writeValue(
            settingsPath, QStringLiteral("csz"), QStringLiteral("kjrq"), QStringLiteral("2021年4月1日-2021年4月30日")));
        QCOMPARE(deletePeriod(*run.state, run.prompter, book, april), DeletionResult::Deleted);
        QVERIFY(QFile::exists(settingsPath)); // deleting a period takes its table only

        const NewPeriodForm again {book, QStringLiteral("某单位"), QStringLiteral("3.00"), QStringLiteral("4.00"),
            QStringLiteral("3"), QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, again), CreationOutcome::Created);
        // The names, openings and kjrq from the first life of the period must be gone. As the book
        // has no accounts, the bank balance is the form's 4.00.
        const QMap<QString, QString> keys {{QStringLiteral("sqxjjy"), QStringLiteral("3.00")},
            {QStringLiteral("sqyhjy"), QStringLiteral("4.00")}, {QStringLiteral("djq"), QStringLiteral("3")},
            {QStringLiteral("dwmc"), QStringLiteral("某单位")}, {QStringLiteral("ksrq"), april}};
        QCOMPARE(section(settingsPath, QStringLiteral("csz")), keys);
    }

    void existingPeriodIsRefused()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        run.prompter.clear();
        const QStringList before = tree(run.path());
        // The amounts and number are empty as well, yet the message is about the existing period,
        // and no question is asked.
        const NewPeriodForm same {book, QStringLiteral("某单位"), {}, {}, {}, QDate(2021, 3, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, same), CreationOutcome::Refused);
        QCOMPARE(run.prompter.texts(), QStringList {QStringLiteral("账务期间已存在,新建失败")});
        QCOMPARE(run.prompter.shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(tree(run.path()), before);
    }

    // The book's settings hold the bank accounts a new period takes: settings that cannot be read (not text)
    // refuse the period with the reason, instead of a period without the book's accounts.
    void unreadableBookSettingsRefuseTheNewPeriod()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        const QString settings = RunPaths(run.path()).bookSettingsPath(book);
        QFile file(settings);
        // The book was made without bank accounts, so it has no settings file yet and this open
        // creates it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The byte b9 cannot begin a character in UTF-8, so the file does not count as text even
        // though its section and keys are plain ASCII.
        file.write("[csj]\n8=\xb9\xa4\xd0\xd0,\xc5\xa9\xd0\xd0,\n9=1.00,2.00,\n"); // 工行,农行 in GBK
        file.close();
        run.prompter.clear();
        // Taken after the unreadable file is written, so the comparison covers the other files and
        // folders and not the content of this one.
        const QStringList before = tree(run.path());
        const NewPeriodForm next {book, QStringLiteral("某单位"), {}, {}, {}, QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, next), CreationOutcome::Refused);
        QCOMPARE(run.prompter.shown.size(), 1);
        const QString text = run.prompter.lastText();
        // The message must name the settings file and close by saying that the period was not
        // made. It is the only one shown, so the refusal comes before the question about the start
        // date.
        QVERIFY2(text.contains(QDir::toNativeSeparators(settings)) && text.endsWith(QStringLiteral("期间未建立。")),
            qPrintable(text));
        QCOMPARE(tree(run.path()), before);
    }

    void periodTableThatCannotBeMadeLeavesNothingOfThePeriod()
    {
        TempRunDirectory run;
        QCOMPARE(createBook(*run.state, run.prompter, bookForm()), CreationOutcome::Created);
        // A folder in place of the table is not taken for an existing period, so creation gets
        // past the checks and fails at the table itself. No acting prompter is needed here.
        QVERIFY(QDir(run.path()).mkpath(QStringLiteral("data/帐/2021年4月1日.edb")));
        run.prompter.clear();
        const QStringList before = tree(run.path());
        const NewPeriodForm next {book, QStringLiteral("某单位"), {}, {}, {}, QDate(2021, 4, 1)};
        QCOMPARE(createPeriod(*run.state, run.prompter, next), CreationOutcome::Failed);
        // For a period the table's own failure is the last message; for a book another error
        // follows it.
        QCOMPARE(run.prompter.texts().last(), QStringLiteral("帐\\2021年4月1日账务期间创建失败"));
        // The period's settings folder must be gone again, while the folder in the table's place
        // and the rest of the book stay.
        QCOMPARE(tree(run.path()), before);
    }

    void periodsAreListedByStartDate()
    {
        TempRunDirectory run;
        QVERIFY(QDir(run.path()).mkpath(QStringLiteral("data/帐")));
        // Given out of order, and with 10月, which as text would come before 9月. 其他 is no period
        // name and the last one starts with a dot, so neither may be listed.
        for (const QString &name : {QStringLiteral("2021年10月1日"), QStringLiteral("2021年2月1日-2021年2月28日"),
                 QStringLiteral("2021年9月1日"), QStringLiteral("其他"), QStringLiteral(".2021年1月1日")}) {
            QFile file(run.file(QStringLiteral("data/帐/") + name + QStringLiteral(".edb")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(listPeriods(run.path(), book),
            (QStringList {QStringLiteral("2021年2月1日-2021年2月28日"), QStringLiteral("2021年9月1日"),
                QStringLiteral("2021年10月1日")}));
    }
};

TOLVANE_TEST(BookCreationTest)
#include "BookCreationTest.moc"

/*
 * Checks the window that enters a cash movement into the claims ledger, first on its own and then
 * as the journal opens it. The tests of the window alone build a ClaimsOffer with offerOf and pass
 * it to EntryWindow, which fills a claims table and shows the window; they then work its controls
 * and compare fields, messages and raw bytes. What saving does depends on the offer's entry kind,
 * on the account given by radio button and name, and on the mode: GiveToSave hands the entry back
 * instead of writing it. The last test reaches the window through the journal's own button and
 * through its save.
 */
#include "ledger/ClaimEntryWindow.h"
#include "ClaimsFile.h"
#include "ControlLookup.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "store/ClaimAccountRecord.h"
#include "store/EntryKind.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace tolvane;
using namespace tolvane::test;

namespace {

ClaimsOffer offerOf(const QString &reason, std::optional<EntryKind> kind = EntryKind::CashOut,
    const QString &amount = QStringLiteral("30.25"))
{
    // The amount is passed twice, as the text of the form and as parsed Money. The two byte arrays
    // are the entry's pictures, with different contents so that a saved one can be told from the
    // other.
    return ClaimsOffer {reason, amount, Money::parse(amount), QStringLiteral("5"), kind, QByteArrayLiteral("first"),
        QByteArrayLiteral("second")};
}

// A book's claims table with accounts of several kinds, and the window on it.
class EntryWindow
{
public:
    // Appends five records, so an account opened by a test lands in record 6. A record added here
    // shifts the numbers expected in savesIntoTheAccountOrOpensOne_data().
    explicit EntryWindow(const ClaimsOffer &offer, ClaimEntryWindow::Mode mode = ClaimEntryWindow::Mode::WriteAtOnce)
        : claims(run)
    {
        // Set before the window is built, because the window shows this period in 编辑框3 and saves
        // it with the entry.
        run.state->currentPeriodName = QStringLiteral("2021年3月1日");
        // The opening balance of 100 counts as 10000 cents: another 30.25 paid out makes 13025.
        claims.appendRecord(ClaimKind::receivable, u"张三"_qs, 0, 100);
        claims.appendRecord(ClaimKind::fixedAsset, u"电脑"_qs);
        // The w1 and sc1 records carry names too, but must not turn up in a list of accounts. 张三
        // under w1 would otherwise be listed twice, and 王五 would appear.
        claims.appendRecord(u"w1"_qs, u"张三"_qs);
        claims.appendRecord(u"sc1"_qs, u"王五"_qs);
        claims.appendRecord(ClaimKind::receivable, u"李四"_qs);
        window = std::make_unique<ClaimEntryWindow>(*run.state, offer, mode);
        // show() returns at once even for a modal window, so the test can go on to work the
        // controls. exec() would block here.
        window->show();
    }

    template<typename T> T *control(const char *name) const
    {
        return findControl<T>(window.get(), QString::fromUtf8(name));
    }
    QStringList names() const
    {
        QStringList items;
        auto *combo = control<QComboBox>("组合框1");
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Sets the text of the edit field without picking a row of the list, so names that are not
    // listed can be entered as well.
    void typeName(const QString &name) const { control<QComboBox>("组合框1")->setEditText(name); }
    void save() const { QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton); }

    // The order of these members matters: claims is built on run, and the window on run's state.
    // Destruction runs the other way, so the window goes first, while the table and the directory
    // still exist.
    TempRunDirectory run;
    ClaimsFile claims;
    std::unique_ptr<ClaimEntryWindow> window;
};

} // namespace

class ClaimEntryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void prefillsFromTheJournalForm()
    {
        EntryWindow w(offerOf(u"借款"_qs));
        QCOMPARE(w.window->windowTitle(), QString());
        QVERIFY(w.window->isModal());
        QCOMPARE(w.control<QGroupBox>("分组框1")->title(), u"选择账户的科目"_qs);
        const QList<std::pair<const char *, QString>> boxes {
            {"编辑框3", u"2021年3月1日"_qs}, {"编辑框4", u"5"_qs}, {"编辑框5", u"30.25"_qs}, {"编辑框7", u"借款"_qs}};
        // What comes from the journal is locked here. The remark in 编辑框6 starts empty and stays
        // open for typing.
        for (const auto &[name, text] : boxes) {
            QCOMPARE(w.control<QLineEdit>(name)->text(), text);
            QVERIFY(!w.control<QLineEdit>(name)->isEnabled());
        }
        QVERIFY(w.control<QLineEdit>("编辑框6")->isEnabled());
        QCOMPARE(w.control<QLineEdit>("编辑框6")->text(), QString());
        QVERIFY(w.control<QPushButton>("按钮1")->isDefault());
        QCOMPARE(w.control<QPushButton>("按钮1")->text(), u"保  存"_qs);
        QCOMPARE(w.control<QPushButton>("按钮2")->text(), u"退  出"_qs);
    }

    // The kind the reason suggests, its label and its accounts (heads only, in record order).
    void kindComesFromTheReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none of the words")
            << u"借款"_qs << u"单选框1"_qs << u"姓  名"_qs << QStringList {u"张三"_qs, u"李四"_qs};
        QTest::newRow("资产") << u"购固定资产"_qs << u"单选框3"_qs << u"名  称"_qs << QStringList {u"电脑"_qs};
        // The reason contains both words, and 专项 wins over 资产, so 单选框4 is checked. No record of
        // that kind was appended, which leaves the list empty.
        QTest::newRow("专项 before 资产") << u"专项资产"_qs << u"单选框4"_qs << u"名  称"_qs << QStringList();
    }
    void kindComesFromTheReason()
    {
        QFETCH(QString, reason);
        QFETCH(QString, radio);
        QFETCH(QString, label);
        QFETCH(QStringList, names);
        EntryWindow w(offerOf(reason));
        QVERIFY(w.control<QRadioButton>(radio.toUtf8().constData())->isChecked());
        QCOMPARE(w.control<QLabel>("标签2")->text(), label);
        QCOMPARE(w.names(), names);
    }

    void choosingAKindRelistsItsAccounts()
    {
        EntryWindow w(offerOf(u"借款"_qs));
        // Typed before the kind changes, to show that relisting replaces the rows but keeps the
        // text already entered.
        w.typeName(u"新"_qs);
        QTest::mouseClick(w.control<QRadioButton>("单选框3"), Qt::LeftButton);
        QCOMPARE(w.window->kindCode(), ClaimKind::fixedAsset);
        QCOMPARE(w.control<QLabel>("标签2")->text(), u"名  称"_qs);
        QCOMPARE(w.names(), QStringList {u"电脑"_qs});
        QCOMPARE(w.control<QComboBox>("组合框1")->currentText(), u"新"_qs);
        QTest::mouseClick(w.control<QRadioButton>("单选框2"), Qt::LeftButton);
        QCOMPARE(w.control<QLabel>("标签2")->text(), u"姓  名"_qs);
        QCOMPARE(w.names(), QStringList());
    }

    // Saving adds to the account of the kind and name, or opens one: another kind and a trailing blank are
    // other accounts.
    void savesIntoTheAccountOrOpensOne_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("record"); // where the entry lands
        QTest::addColumn<int>("slot");
        QTest::addColumn<qint64>("balance");
        // Slot 1 of 张三 already holds the opening balance, so the entry takes slot 2: 10000 + 3025
        // = 13025 cents.
        QTest::newRow("existing account") << u"单选框1"_qs << u"张三"_qs << qint64(1) << 2 << qint64(13025);
        // 张三 exists as a receivable, not as a payable, so a new account is opened. Money paid out
        // lowers what is owed to others, hence the minus sign: 0 - 3025.
        QTest::newRow("name of another kind") << u"单选框2"_qs << u"张三"_qs << qint64(6) << 1 << qint64(-3025);
        // Names are compared exactly: "张三 " does not match "张三", and the entry starts a new
        // receivable at 3025 cents.
        QTest::newRow("trailing blank") << u"单选框1"_qs << u"张三 "_qs << qint64(6) << 1 << qint64(3025);
    }
    void savesIntoTheAccountOrOpensOne()
    {
        QFETCH(QString, radio);
        QFETCH(QString, name);
        QFETCH(qint64, record);
        QFETCH(int, slot);
        QFETCH(qint64, balance);
        EntryWindow w(offerOf(u"借款"_qs));
        QTest::mouseClick(w.control<QRadioButton>(radio.toUtf8().constData()), Qt::LeftButton);
        w.typeName(name);
        w.control<QLineEdit>("编辑框6")->setText(u"备忘"_qs);
        w.save();
        // The message repeats the name as typed, including a trailing blank.
        QCOMPARE(w.run.prompter.texts(), QStringList {name + u"账户保存成功"_qs});
        QCOMPARE(w.run.prompter.shown.last().flags, 64);
        QCOMPARE(w.run.prompter.shown.last().caption, u"提示"_qs);
        QCOMPARE(w.window->result(), int(QDialog::Accepted));
        QCOMPARE(w.claims.field(record, ClaimField::period(slot)), u"2021年3月1日"_qs);
        QCOMPARE(w.claims.field(record, ClaimField::entryNumber(slot)), u"5"_qs);
        QCOMPARE(w.claims.field(record, ClaimField::remark(slot)), u"备忘"_qs);
        QCOMPARE(w.claims.amountField(record, ClaimField::balance(slot)).cents(), balance);
        // readField() reads the current record, so the table is moved to the expected one first.
        w.claims.table().gotoRecord(record);
        QCOMPARE(w.claims.table().readField(ClaimField::picture2(slot)).toByteArray(), QByteArrayLiteral("second"));
    }

    // Refused entries write nothing and keep the window open.
    void refusesWhatIsNoEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << QString() << u"30.25"_qs << u"姓名（单位）不许为空。"_qs;
        // A name of blanks alone counts as empty, although a blank after a name makes a different
        // account.
        QTest::newRow("blank name") << u"  "_qs << u"30.25"_qs << u"姓名（单位）不许为空。"_qs;
        QTest::newRow("no amount") << u"张三"_qs << QString() << u"不要忘了填写金额"_qs;
        QTest::newRow("zero amount") << u"张三"_qs << u"0.00"_qs << u"不要忘了填写金额"_qs;
    }
    void refusesWhatIsNoEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        EntryWindow w(offerOf(u"借款"_qs, EntryKind::CashOut, amount));
        // Taken after the fixture has appended its accounts, so any later difference would come
        // from the refused save.
        const QByteArray before = w.claims.bytes();
        w.typeName(name);
        w.save();
        QCOMPARE(w.run.prompter.texts(), QStringList {message});
        QVERIFY(w.window->isVisible());
        QCOMPARE(w.claims.bytes(), before);
    }

    // No direction (a transfer between cash and bank, no kind), 退出, and a window of a save: nothing written.
    void writesNothingWithoutAnEntryOfItsOwn_data()
    {
        QTest::addColumn<std::optional<EntryKind>>("kind");
        QTest::addColumn<bool>("exit");
        QTest::addColumn<bool>("forSave");
        // A transfer between cash and bank gives the claims ledger no direction to book. Pressing
        // 按钮1 then closes the window without a message and without an entry.
        QTest::newRow("bank to cash") << std::optional<EntryKind>(EntryKind::BankToCash) << false << false;
        QTest::newRow("no kind") << std::optional<EntryKind>() << false << false;
        QTest::newRow("退出") << std::optional<EntryKind>(EntryKind::CashIn) << true << false;
        QTest::newRow("for a save") << std::optional<EntryKind>(EntryKind::CashIn) << false << true;
    }
    void writesNothingWithoutAnEntryOfItsOwn()
    {
        QFETCH(std::optional<EntryKind>, kind);
        QFETCH(bool, exit);
        QFETCH(bool, forSave);
        EntryWindow w(offerOf(u"借款"_qs, kind),
            forSave ? ClaimEntryWindow::Mode::GiveToSave : ClaimEntryWindow::Mode::WriteAtOnce);
        const QByteArray before = w.claims.bytes();
        // Chooses payable by hand. The reason 借款 alone suggests receivable, so the kind checked at
        // the end shows that the choice reaches the saved entry.
        QTest::mouseClick(w.control<QRadioButton>("单选框2"), Qt::LeftButton);
        w.typeName(u"张三"_qs);
        QTest::mouseClick(w.control<QPushButton>(exit ? "按钮2" : "按钮1"), Qt::LeftButton);
        QVERIFY(!w.window->isVisible());
        QCOMPARE(w.run.prompter.texts(), QStringList());
        QCOMPARE(w.claims.bytes(), before);
        // An entry is left for the caller in GiveToSave mode, the last row. In the other rows
        // savedEntry() stays empty, also after 退出.
        QCOMPARE(w.window->savedEntry().has_value(), forSave);
        if (forSave) {
            QCOMPARE(w.window->savedEntry()->kind, ClaimKind::payable);
            QCOMPARE(w.window->savedEntry()->name, u"张三"_qs);
        }
    }

    // From the journal: its button opens the window on the form's entry; a save's keyword question opens
    // it, and its entry lands with the record.
    void journalOpensTheWindow()
    {
        JournalWindowFixture f;
        ClaimsFile claims(f.run);
        f.open();
        auto *kind = f.control<QComboBox>("科目组合框");
        kind->setCurrentIndex(int(EntryKind::CashIn));
        // Setting the index from code does not emit activated() as a user's pick does, so the
        // journal's slot is called by name.
        QMetaObject::invokeMethod(f.window, "onSubjectChosen");
        f.control<QComboBox>("事由组合框")->setEditText(u"收回押金"_qs);
        f.control<QLineEdit>("金额编辑框")->setText(u"12.00"_qs);

        ModalWatcher watcher;
        // The steps are handed over before the click, because a modal dialog keeps the click from
        // returning until it is closed.
        watcher.then([](QDialog *dialog) {
            QCOMPARE(findControl<QLineEdit>(dialog, u"编辑框5"_qs)->text(), u"12.00"_qs);
            QCOMPARE(findControl<QLineEdit>(dialog, u"编辑框7"_qs)->text(), u"收回押金"_qs);
            // Leaving without saving keeps the claims table empty, so that the entry saved later
            // is record 1.
            dialog->reject();
        });
        QTest::mouseClick(f.control<QToolButton>("债权债务"), Qt::LeftButton);
        QCOMPARE(watcher.seen, QStringList {u"ClaimEntryWindow"_qs});

        // The answer must be waiting before the save is clicked, since the question comes up
        // during that click. Yes opens the entry window for the second time.
        f.run.prompter.answerNext(MessageAnswer::Yes);
        watcher.then([](QDialog *dialog) {
            findControl<QComboBox>(dialog, u"组合框1"_qs)->setEditText(u"赵六"_qs);
            QTest::mouseClick(findControl<QPushButton>(dialog, u"按钮1"_qs), Qt::LeftButton);
        });
        QTest::mouseClick(f.control<QPushButton>("保存"), Qt::LeftButton);
        QCOMPARE(watcher.seen, QStringList({u"ClaimEntryWindow"_qs, u"ClaimEntryWindow"_qs}));
        QCOMPARE(f.run.prompter.texts(), QStringList({u"是否将该笔添加到应收应付台账中？"_qs, u"赵六账户保存成功"_qs}));
        // One journal record and one claims entry come from the same save.
        QCOMPARE(f.period.table().recordCount(), 1);
        QCOMPARE(claims.field(1, ClaimField::Name), u"赵六"_qs);
        // Money received lowers a receivable: the new account of 赵六 starts at 0 and ends at -1200
        // cents for the 12.00 taken in.
        QCOMPARE(claims.amountField(1, ClaimField::balance(1)).cents(), -1200);
    }
};

TOLVANE_TEST(ClaimEntryWindowTest)

#include "ClaimEntryWindowTest.moc"

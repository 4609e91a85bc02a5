/*
 * Checks the boxes where an opening amount is typed, in two ways: how the text is reformatted when
 * the focus leaves, and whether the button that stores it refuses a text that is no amount. For
 * the second, Scene lays out a run directory, opens the window for one Taker and keeps its box,
 * its button and a function that reads the stored value back. The test then types, leaves the box
 * and clicks. A refusal must leave the disk as it was.
 */
#include "FakeJournal.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "books/AddBankAccountWindow.h"
#include "books/BankAccountList.h"
#include "books/BankAccountsWindow.h"
#include "books/NewBookWindow.h"
#include "books/NewPeriodWindow.h"
#include "closing/OpeningAdjustWindow.h"
#include "platform/IniFile.h"
#include "store/RunPaths.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString book = QStringLiteral("帐");

// The boxes where an amount is typed and the buttons that store it.
enum class Taker {
    NewBookCash,
    NewBookBank,
    NewPeriodCash,
    NewPeriodBank,
    NewBookAccount, // 添加银行账户
    PeriodAccountAdded, // 银行账户管理, 添  加
    PeriodAccountAdjusted, // 银行账户管理, 调  整
    OpeningCash, // 期初调整
    OpeningBank,
};

// One window on a run directory laid out for it, with the box, the button, and where the amount lands.
struct Scene
{
    explicit Scene(Taker taker);

    // Sends the event straight to the box, so neither the box nor its window needs the real focus.
    // sendEvent returns after the event is handled, so the text can be read right away.
    void leaveBox() const
    {
        QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &lost);
    }
    QLineEdit *edit(const char *name) const { return window->findChild<QLineEdit *>(QString::fromUtf8(name)); }
    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(QString::fromUtf8(name)); }

    TempRunDirectory run;
    // Filled for the takers that work on an existing period; the new book, new period and new
    // account windows leave it empty.
    std::optional<JournalPeriod> period;
    FakeJournal journal;
    std::unique_ptr<QDialog> window; // goes before the period and the journal it works on
    QLineEdit *box = nullptr;
    QPushButton *store = nullptr;
    // Called after the click, so it reads the file as the button left it.
    std::function<QString()> stored;
};

// A missing key gives "(none)", which no expected amount equals.
QString setting(const QString &file, const QString &section, const QString &key)
{
    return IniFile::readValue(file, section, key, QStringLiteral("(none)"));
}

// Sets window, box, store and stored for the taker, and fills in the other inputs, so that the
// typed amount decides whether the button succeeds. The test replaces the text of box afterwards.
Scene::Scene(Taker taker)
{
    const RunPaths paths(run.path());
    // The new book and new period windows are expected to create a period of this name, so the
    // result is read back from there.
    const QString today = QStringLiteral("2021年3月3日");
    // Gives back a function and not a value, since the setting is to be read after the click. It
    // holds this, so a Scene has to stay where it was built.
    const auto periodSetting = [this](const QString &key) {
        return
            [this, key] { return setting(RunPaths::periodSettingsPathOf(period->path()), QStringLiteral("csz"), key); };
    };
    switch (taker) {
    case Taker::NewBookCash:
    case Taker::NewBookBank:
    case Taker::NewPeriodCash:
    case Taker::NewPeriodBank: {
        // Two flags cover four takers: NewPeriodBank gives false and false, hence NewPeriodWindow,
        // the bank box and key sqyhjy.
        const bool newBook = taker == Taker::NewBookCash || taker == Taker::NewBookBank;
        const bool cash = taker == Taker::NewBookCash || taker == Taker::NewPeriodCash;
        if (newBook) {
            window = std::make_unique<NewBookWindow>(*run.state);
            edit("编辑框1")->setText(book);
            edit("单位编辑框")->setText(QStringLiteral("某单位"));
        } else {
            // A new period belongs to a book that is already there, so the book's folders are made
            // first.
            QDir(run.path()).mkpath(QStringLiteral("data/帐/帐"));
            window = std::make_unique<NewPeriodWindow>(*run.state, book);
        }
        window->show();
        // Both boxes get a valid amount, so the one not under test cannot cause the refusal. 1.00
        // and 2.00 also differ from the expected 12.50.
        edit("上期现金结余编辑框")->setText(QStringLiteral("1.00"));
        edit("上期银行结余编辑框")->setText(QStringLiteral("2.00"));
        box = edit(cash ? "上期现金结余编辑框" : "上期银行结余编辑框");
        store = button(newBook ? "新建账套按钮" : "新建期间按钮");
        // paths, today and cash are copied, as they are gone by the time the function is called.
        stored = [this, paths, today, cash] {
            return setting(paths.periodSettingsPath(book, today), QStringLiteral("csz"),
                cash ? QStringLiteral("sqxjjy") : QStringLiteral("sqyhjy"));
        };
        break;
    }
    case Taker::NewBookAccount:
        window = std::make_unique<AddBankAccountWindow>(*run.state, book, nullptr);
        window->show();
        window->findChild<QComboBox *>(QStringLiteral("银行组合框"))->setEditText(QStringLiteral("工行"));
        box = edit("编辑框1");
        store = button("添加银行账户按钮1");
        stored = [this, paths] {
            // Key 9 of the book's settings holds a list, so one amount of 12.50 reads back as
            // "12.50," with the comma.
            return setting(paths.bookSettingsPath(book), QStringLiteral("csj"), QStringLiteral("9"));
        };
        break;
    case Taker::PeriodAccountAdded:
    case Taker::PeriodAccountAdjusted: {
        // The period and its one account must exist, and the journal must know the path, before
        // the window is built on them.
        period.emplace(run);
        period->setAccounts({QStringLiteral("工行")}, {QStringLiteral("100.00")});
        journal.periodPath = period->path();
        window = std::make_unique<BankAccountsWindow>(*run.state, journal, nullptr);
        window->show();
        auto *names = window->findChild<QComboBox *>(QStringLiteral("银行组合框1"));
        if (taker == Taker::PeriodAccountAdded) {
            // With a new name the amount joins the list, which becomes "100.00,12.50,"; adjusting
            // the chosen account below replaces 100.00 and gives "12.50,".
            names->setEditText(QStringLiteral("农行"));
            store = button("按钮1");
        } else {
            names->setCurrentIndex(0);
            // setCurrentIndex alone does not emit activated, so the user's choice is completed by
            // hand.
            emit names->activated(0);
            store = button("按钮4");
        }
        box = edit("编辑框1");
        stored = periodSetting(QStringLiteral("sqyhjydzhje"));
        break;
    }
    case Taker::OpeningCash:
    case Taker::OpeningBank: {
        period.emplace(run);
        journal.periodPath = period->path();
        window = std::make_unique<OpeningAdjustWindow>(*run.state, journal);
        window->show();
        const bool cash = taker == Taker::OpeningCash;
        box = edit(cash ? "上期现金结余编辑框" : "上期银行结余编辑框");
        store = button("调整按钮");
        // Cash and bank openings have separate keys in the same period settings, so a mix-up of
        // the two boxes shows.
        stored = periodSetting(cash ? QStringLiteral("sqxjjy") : QStringLiteral("sqyhjy"));
        break;
    }
    }
}

} // namespace

// Lets QTest carry a Taker in a data column. The macro has to stand outside any namespace and
// before the column is used.
Q_DECLARE_METATYPE(Taker)

// The balance boxes show an amount text once they lose the focus.
class AmountBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    void lostFocusFormatsTheAmount_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Five boxes with three texts each make 15 rows.
        const QList<std::pair<QString, QString>> boxes {
            {QStringLiteral("NewBookWindow"), QStringLiteral("上期现金结余编辑框")},
            {QStringLiteral("NewBookWindow"), QStringLiteral("上期银行结余编辑框")},
            {QStringLiteral("NewPeriodWindow"), QStringLiteral("上期现金结余编辑框")},
            {QStringLiteral("NewPeriodWindow"), QStringLiteral("上期银行结余编辑框")},
            {QStringLiteral("AddBankAccountWindow"), QStringLiteral("编辑框1")}};
        // 1,234.567 loses its comma and is rounded to two decimals, 1234.57; a text without a
        // number becomes 0.00.
        const QList<std::pair<QString, QString>> texts {{QStringLiteral("12.5"), QStringLiteral("12.50")},
            {QStringLiteral("abc"), QStringLiteral("0.00")}, {QStringLiteral("1,234.567"), QStringLiteral("1234.57")}};
        for (const auto &[window, box] : boxes)
            for (const auto &[typed, shown] : texts)
                QTest::newRow(qPrintable(window + u' ' + box + u' ' + typed)) << window << box << typed << shown;
    }

    void lostFocusFormatsTheAmount()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TempRunDirectory run;
        // Declared after run, so the dialog is destroyed before the run directory and state that
        // it was given.
        std::unique_ptr<QDialog> dialog;
        if (window == QStringLiteral("NewBookWindow"))
            dialog = std::make_unique<NewBookWindow>(*run.state);
        else if (window == QStringLiteral("NewPeriodWindow"))
            dialog = std::make_unique<NewPeriodWindow>(*run.state, QStringLiteral("帐"));
        else
            dialog = std::make_unique<AddBankAccountWindow>(*run.state, QStringLiteral("帐"), nullptr);
        auto *edit = dialog->findChild<QLineEdit *>(box);
        // A renamed box stops the test here instead of crashing it on a null pointer.
        QVERIFY(edit);
        edit->setText(typed);
        // The dialog is not shown, so the loss of focus is sent as an event.
        QFocusEvent lost(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &lost);
        QCOMPARE(edit->text(), shown);
    }

    void textsThatAreNotAmountsAreRefused_data()
    {
        QTest::addColumn<Taker>("taker");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // "" when the amount is stored
        QTest::addColumn<QString>("stored"); // with 12.5 typed
        // Nine takers with five texts each make 45 rows. The amount here is what the file holds
        // after 12.5; the account lists end in a comma.
        const QList<std::tuple<const char *, Taker, QString>> takers {
            {"new book cash", Taker::NewBookCash, QStringLiteral("12.50")},
            {"new book bank", Taker::NewBookBank, QStringLiteral("12.50")},
            {"new period cash", Taker::NewPeriodCash, QStringLiteral("12.50")},
            {"new period bank", Taker::NewPeriodBank, QStringLiteral("12.50")},
            {"new book's account", Taker::NewBookAccount, QStringLiteral("12.50,")},
            {"period account added", Taker::PeriodAccountAdded, QStringLiteral("100.00,12.50,")},
            {"period account adjusted", Taker::PeriodAccountAdjusted, QStringLiteral("12.50,")},
            {"opening cash adjusted", Taker::OpeningCash, QStringLiteral("12.50")},
            {"opening bank adjusted", Taker::OpeningBank, QStringLiteral("12.50")}};
        const QString tooLarge = QStringLiteral("金额超出范围，最多只能填写999999999999.99元。");
        // The message quotes the text as typed, though the box has lost the focus before the
        // click: leaving the box must not turn 1,2,3 into some other number.
        const auto notAnAmount
            = [](const QString &typed) { return QStringLiteral("金额“%1”不是正确的金额，请重新填写。").arg(typed); };
        for (const auto &[name, taker, stored] : takers) {
            const QString row = QString::fromUtf8(name) + u' ';
            QTest::newRow(qPrintable(row + u"1,2,3"))
                << taker << "1,2,3" << notAnAmount(QStringLiteral("1,2,3")) << stored;
            QTest::newRow(qPrintable(row + u"1..2"))
                << taker << "1..2" << notAnAmount(QStringLiteral("1..2")) << stored;
            // Thirteen digits before the decimal point, one more than the largest amount has; the
            // next row shows that the limit holds for negative amounts too.
            QTest::newRow(qPrintable(row + u"1234567890123")) << taker << "1234567890123" << tooLarge << stored;
            QTest::newRow(qPrintable(row + u"-1234567890123")) << taker << "-1234567890123" << tooLarge << stored;
            QTest::newRow(qPrintable(row + u"12.5")) << taker << "12.5" << QString() << stored;
        }
    }

    // A text that holds a number but is not an amount would be stored as another number; one beyond the
    // largest typed amount has no capital-letter text. Both are refused before anything is asked or written.
    void textsThatAreNotAmountsAreRefused()
    {
        QFETCH(Taker, taker);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        Scene scene(taker);
        // Both pointers come from a search by name and are used below, so they are checked first.
        QVERIFY(scene.box && scene.store);
        // Taken after the Scene is complete, so the files of its own layout do not count as
        // changes.
        const QMap<QString, QByteArray> before = disk(scene.run.path());
        scene.box->setText(typed);
        // click() does not move the focus as a mouse click would, so the loss of focus is sent
        // first, in the order a user causes it.
        scene.leaveBox();
        scene.store->click();
        // For 12.5 the stored value is what counts; questions asked on the way are not compared.
        if (refusal.isEmpty()) {
            QCOMPARE(scene.stored(), stored);
            return;
        }
        // The refusal has to be the one text shown: a question asked before it would make the list
        // longer.
        QCOMPARE(scene.run.prompter.texts(), QStringList {refusal});
        QCOMPARE(disk(scene.run.path()), before);
        // The window stays open, so that the amount can be corrected.
        QVERIFY(scene.window->isVisible());
    }
};

TOLVANE_TEST(AmountBoxesTest)
#include "AmountBoxesTest.moc"

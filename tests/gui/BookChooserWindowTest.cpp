/*
 * Checks the window that lists the books and their periods, keeps the chosen period as the current
 * one in the shared state, and opens the journal on it. The fixture lays books out as folders and
 * files in a temporary run directory and loads the chooser over them. Menu items that open modal
 * windows block until those close, so a test hands its action to the modal watcher before it
 * triggers the item. Questions go to the scripted prompter, whose default answer confirms the
 * deletions. Most tests need bare period files, while opening a journal needs real tables.
 */
#include "books/BookChooserWindow.h"
#include "ModalWatcher.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "books/DeletePeriodWindow.h"
#include "books/NewBookWindow.h"
#include "journal/JournalWindow.h"
#include "store/PeriodSettings.h"
#include "store/TableCreation.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// A run directory, books laid out on it and the chooser over them.
class Fixture
{
public:
    // The journal opens as the program start opens it.
    Fixture()
    {
        // Nothing here keeps the new journal, which has no parent either, so the destructor has to
        // look it up among the top-level windows.
        run.state->showJournal = [this] { (new JournalWindow(state()))->show(); };
    }
    // The windows go first, journals before the chooser, because they work on the state in run,
    // which is destroyed after this body.
    ~Fixture()
    {
        // Deleting a journal deletes its own top-level helpers too, so the list is taken as guarded pointers.
        QList<QPointer<JournalWindow>> open;
        for (JournalWindow *journal : journals())
            open << journal;
        // A journal that was already deleted along with an earlier one is null by now, and
        // deleting null does nothing.
        for (const QPointer<JournalWindow> &journal : std::as_const(open))
            delete journal.data();
        // A test may have ended the chooser already; the state's pointer is then null.
        delete run.state->bookChooserWindow.data();
    }

    AppState &state() { return *run.state; }

    // Periods as bare files: enough for the lists.
    void addBook(const QString &book, const QStringList &periods = {})
    {
        // A book is a folder that holds a subfolder of its own name: 帐 gives data/帐/帐. Its periods
        // are the .edb files beside that subfolder, and 期末备份 has a folder for the book too.
        QVERIFY(QDir().mkpath(run.file(u"data/"_qs + book + u"/"_qs + book)));
        QVERIFY(QDir().mkpath(run.file(u"期末备份/"_qs + book)));
        for (const QString &period : periods) {
            QFile file(run.file(u"data/"_qs + book + u"/"_qs + period + u".edb"_qs));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // A book whose tables are real ones, as a new book makes them.
    void addOpenableBook(const QString &book, const QStringList &periods)
    {
        QVERIFY(QDir().mkpath(run.file(u"data/"_qs + book + u"/"_qs + book)));
        // For 甲帐 this makes data/甲帐/甲帐/甲帐nidode, the path that the state has to name once the book
        // is open.
        QVERIFY(createClaimsDatabase(run.path(), book + u"/"_qs + book + u"/"_qs + book + u"nidode"_qs, run.prompter));
        for (const QString &period : periods) {
            QVERIFY(createPeriodDatabase(run.path(), book + u"/"_qs + period, run.prompter));
            // The journal that opening shows reads the period's opening balances.
            QVERIFY(QDir().mkpath(run.file(u"data/"_qs + book + u"/"_qs + period)));
            // The settings lie in a folder named like the period, next to its .edb file.
            const PeriodSettings settings(run.file(u"data/"_qs + book + u"/"_qs + period + u"/peizhi.ini"_qs));
            QVERIFY(settings.setText(PeriodSettings::openingCash, u"0.00"_qs));
            QVERIFY(settings.setText(PeriodSettings::openingBank, u"0.00"_qs));
        }
    }

    // With no book on disk, load() opens the new book window and returns only when that closes. An
    // action for it therefore has to be given to modals before this call.
    BookChooserWindow *open()
    {
        BookChooserWindow::load(state());
        return chooser();
    }
    // Null once the chooser is gone, so the accessors below need a loaded chooser.
    BookChooserWindow *chooser() const { return qobject_cast<BookChooserWindow *>(run.state->bookChooserWindow); }
    QListWidget *books() const { return chooser()->findChild<QListWidget *>(u"列表框1"_qs); }
    QListWidget *periods() const { return chooser()->findChild<QListWidget *>(u"列表框2"_qs); }
    QPushButton *openButton() const { return chooser()->findChild<QPushButton *>(u"打开按钮"_qs); }
    // Finds the item by its text in whichever menu holds it. The call returns after the modal
    // window that the item opens has closed.
    void menu(const QString &item) const
    {
        for (QAction *action : chooser()->menuBar()->findChildren<QAction *>()) {
            if (action->text() == item) {
                action->trigger();
                // Leaves the loop at once, as the item may have ended the chooser whose actions
                // are being walked.
                return;
            }
        }
        QFAIL(qPrintable(u"no menu item "_qs + item));
    }
    static QStringList texts(const QListWidget *list)
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row)
            result << list->item(row)->text();
        return result;
    }
    QString periodPath(const QString &book, const QString &period) const
    {
        return run.file(u"data/"_qs + book + u"/"_qs + period);
    }
    // Counts the journals of the whole program, hidden ones too. One left over from an earlier
    // test would be found as well, which is why the fixture deletes them.
    static QList<JournalWindow *> journals()
    {
        QList<JournalWindow *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *journal = qobject_cast<JournalWindow *>(window))
                found << journal;
        }
        return found;
    }

    // Declared before run, so it is built first and outlives the run directory.
    ModalWatcher modals;
    TempRunDirectory run;
};

// An object given to deleteLater() goes when its deferred delete event is handled, and no event
// loop runs here to do that. The event is sent by hand before the pointer is read.
bool isDestroyed(const QPointer<QObject> &object)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return object.isNull();
}

} // namespace

class BookChooserWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void formAndMenus()
    {
        Fixture f;
        // One book is enough to keep the new book window from opening on load.
        f.addBook(u"帐一"_qs, {u"2021年3月1日"_qs});
        BookChooserWindow *chooser = f.open();
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->windowTitle(), u"Tolvane"_qs);
        const auto *bookLabel = chooser->findChild<QLabel *>(u"标签3"_qs);
        const auto *periodLabel = chooser->findChild<QLabel *>(u"标签2"_qs);
        QCOMPARE(bookLabel->text(), u"选择操作账套："_qs);
        QCOMPARE(bookLabel->buddy(), f.books());
        QCOMPARE(periodLabel->text(), u"选择账务期间："_qs);
        QCOMPARE(periodLabel->buddy(), f.periods());
        QCOMPARE(f.openButton()->text(), u"打  开"_qs);

        // Turns each menu into one line of text, with a dash for a separator, so that one
        // comparison covers titles, items, order and grouping.
        QStringList menus;
        for (QAction *menu : chooser->menuBar()->actions()) {
            QStringList items;
            for (QAction *item : menu->menu()->actions())
                items << (item->isSeparator() ? u"-"_qs : item->text());
            menus << menu->text() + u": "_qs + items.join(u' ');
        }
        QCOMPARE(menus,
            (QStringList {u"账套管理: 新建账套 删除账套 新建期间 删除期间 退出系统"_qs,
                u"用户配置: 重登录 - 添加用户 删除用户 - 修改口令 - 备份用户信息 还原用户信息"_qs}));
        QVERIFY(f.modals.seen.isEmpty());
    }

    // The chosen period is the current one until a period opens, at every change of the lists.
    void listsAndTheCurrentPeriod()
    {
        Fixture f;
        // The books are added out of order, so the order in the list has to come from the chooser.
        f.addBook(u"乙帐"_qs, {u"2022年1月1日"_qs});
        f.addBook(u"甲帐"_qs, {u"2021年10月1日"_qs, u"2021年9月1日"_qs});
        f.addBook(u"丙帐"_qs);
        f.open();
        // The order follows the pinyin: bing, jia, yi. By code point 乙 would stand before 甲.
        QCOMPARE(Fixture::texts(f.books()), (QStringList {u"丙帐"_qs, u"甲帐"_qs, u"乙帐"_qs}));
        QCOMPARE(f.books()->currentRow(), 0);
        // 丙帐 has no period, so its selection leaves the current period path empty.
        QCOMPARE(f.periods()->count(), 0);
        QCOMPARE(f.state().currentPeriodPath, QString());

        f.books()->setCurrentRow(1);
        // Periods are sorted as dates. As plain text, 10月 would come before 9月.
        QCOMPARE(Fixture::texts(f.periods()), (QStringList {u"2021年9月1日"_qs, u"2021年10月1日"_qs}));
        QCOMPARE(f.periods()->currentRow(), 0);
        QCOMPARE(f.state().currentBookName, u"甲帐"_qs);
        QCOMPARE(f.state().currentPeriodName, u"2021年9月1日"_qs);
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"甲帐"_qs, u"2021年9月1日"_qs));

        // The arrow key alone has to move the current period on, without a click or an open.
        QTest::keyClick(f.periods(), Qt::Key_Down);
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"甲帐"_qs, u"2021年10月1日"_qs));

        QTest::keyClick(f.books(), Qt::Key_Down);
        QCOMPARE(Fixture::texts(f.periods()), QStringList {u"2022年1月1日"_qs});
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"乙帐"_qs, u"2022年1月1日"_qs));
        QVERIFY(f.modals.seen.isEmpty());
    }

    void withoutBookTheNewBookWindowOpens()
    {
        Fixture f;
        // Set before open(), because the window appears inside that call.
        f.modals.then([&f](QDialog *window) {
            f.addBook(u"新帐"_qs, {u"2021年3月1日"_qs});
            // The signal is sent by hand after the files are made, standing in for a book created
            // through the window's form.
            emit qobject_cast<NewBookWindow *>(window)->bookCreated(u"新帐"_qs);
            // Checked while the new book window is still open, so the list has to follow the
            // signal and not the close.
            QCOMPARE(Fixture::texts(f.books()), QStringList {u"新帐"_qs});
            window->reject();
        });
        f.open();
        QCOMPARE(f.modals.seen, QStringList {u"NewBookWindow"_qs});
        QCOMPARE(Fixture::texts(f.books()), QStringList {u"新帐"_qs});
        QCOMPARE(Fixture::texts(f.periods()), QStringList {u"2021年3月1日"_qs});
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"新帐"_qs, u"2021年3月1日"_qs));
    }

    // Closing the new book window without a book leaves an empty chooser whose menus refuse to work on it.
    void emptyBookListHarmsNothing()
    {
        Fixture f;
        f.open();
        QCOMPARE(f.modals.seen, QStringList {u"NewBookWindow"_qs});
        QVERIFY(f.chooser()->isVisible());

        f.openButton()->click();
        f.menu(u"删除账套"_qs);
        f.menu(u"新建期间"_qs);
        // 打开按钮 and the two menu items each answer with a message of their own, in the order of the
        // clicks.
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {
                u"没有可以打开的账套，请先新建账套。"_qs, u"没有可以删除的账套。"_qs, u"没有账套，请先新建账套。"_qs}));
        QVERIFY(f.chooser()->isVisible());
        QVERIFY(Fixture::journals().isEmpty());
        QVERIFY(QFileInfo(f.run.file(u"data"_qs)).isDir());
        QVERIFY(QFileInfo(f.run.file(u"期末备份"_qs)).isDir());
        // Still the one window from loading: 新建期间 was refused before it could open its own.
        QCOMPARE(f.modals.seen, QStringList {u"NewBookWindow"_qs});

        // A book made on the menu's new book window is listed.
        f.modals.then([&f](QDialog *window) {
            f.addBook(u"帐"_qs, {u"2021年3月1日"_qs});
            emit qobject_cast<NewBookWindow *>(window)->bookCreated(u"帐"_qs);
            window->reject();
        });
        f.menu(u"新建账套"_qs);
        QCOMPARE(Fixture::texts(f.books()), QStringList {u"帐"_qs});
        QCOMPARE(Fixture::texts(f.periods()), QStringList {u"2021年3月1日"_qs});
    }

    void bookWithoutPeriodIsNotOpened()
    {
        Fixture f;
        f.addBook(u"帐"_qs);
        f.open();
        f.openButton()->click();
        QCOMPARE(f.run.prompter.texts(), QStringList {u"该账套下没有账务期间，请先新建期间。"_qs});
        QCOMPARE(f.run.prompter.shown[0].caption, u"提示"_qs);
        QVERIFY(f.chooser()->isVisible());
        QVERIFY(Fixture::journals().isEmpty());
        // The refusal comes before a table is opened, so the state is left without an open period.
        QVERIFY(!f.state().periodTable.isOpen());
    }

    void deleteBookMenu()
    {
        Fixture f;
        f.addBook(u"甲帐"_qs, {u"2021年3月1日"_qs});
        f.addBook(u"乙帐"_qs, {u"2021年3月1日"_qs});
        f.open();
        f.books()->setCurrentRow(1);

        // Serves the first question only. The second deletion below has no queued answer and goes
        // through on the prompter's default.
        f.run.prompter.answerNext(MessageAnswer::Cancel);
        f.menu(u"删除账套"_qs);
        // A cancelled deletion keeps the selection on 乙帐 instead of listing anew from item 0.
        QCOMPARE(f.books()->currentRow(), 1);
        QVERIFY(QFileInfo::exists(f.run.file(u"data/乙帐"_qs)));

        f.menu(u"删除账套"_qs);
        QCOMPARE(f.run.prompter.shown.last().text,
            u"删除账套包含该账套下所有期间数据库，删除后不能恢复，确定要删除乙帐的账套吗？"_qs);
        QVERIFY(!QFileInfo::exists(f.run.file(u"data/乙帐"_qs)));
        // The book's folder under 期末备份 goes together with its data.
        QVERIFY(!QFileInfo::exists(f.run.file(u"期末备份/乙帐"_qs)));
        QCOMPARE(Fixture::texts(f.books()), QStringList {u"甲帐"_qs});
        QVERIFY(f.modals.seen.isEmpty());

        // With the last book gone the new book window opens.
        f.menu(u"删除账套"_qs);
        QCOMPARE(f.books()->count(), 0);
        QCOMPARE(f.modals.seen, QStringList {u"NewBookWindow"_qs});
        // Deleting the last book removes its own folders, but the two that hold the books have to
        // stay for the next one.
        QVERIFY(QFileInfo(f.run.file(u"data"_qs)).isDir());
        QVERIFY(QFileInfo(f.run.file(u"期末备份"_qs)).isDir());
    }

    void deletePeriodMenu()
    {
        Fixture f;
        f.addBook(u"帐"_qs, {u"2021年3月1日"_qs, u"2021年4月1日"_qs, u"2021年5月1日"_qs});
        QVERIFY(QDir().mkpath(f.periodPath(u"帐"_qs, u"2021年4月1日"_qs)));
        // The delete window shows the start date from the period's settings, so the selected
        // period needs a settings file. The other two are not looked at and stay bare.
        QVERIFY(PeriodSettings::ofPeriodPath(f.periodPath(u"帐"_qs, u"2021年4月1日"_qs))
                    .setDate(PeriodSettings::startDate, QDate(2021, 4, 1)));
        f.open();
        f.periods()->setCurrentRow(1);

        // The window has to arrive filled with the book and period selected in the chooser, here 帐
        // and 1 April, before its button is clicked.
        f.modals.then([](QDialog *window) {
            QVERIFY(qobject_cast<DeletePeriodWindow *>(window));
            QCOMPARE(window->findChild<QLineEdit *>(u"编辑框1"_qs)->text(), u"帐"_qs);
            QCOMPARE(window->findChild<QDateEdit *>(u"日期框1"_qs)->date(), QDate(2021, 4, 1));
            window->findChild<QPushButton *>(u"删除按钮"_qs)->click();
        });
        f.menu(u"删除期间"_qs);
        QCOMPARE(f.modals.seen, QStringList {u"DeletePeriodWindow"_qs});
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {u"确定要删除帐2021年4月1日期间吗？"_qs, u"帐2021年4月1日期间删除成功。"_qs}));
        QCOMPARE(Fixture::texts(f.periods()), (QStringList {u"2021年3月1日"_qs, u"2021年5月1日"_qs}));
        // The selection returns to item 0, March, and does not stay on row 1, where May now
        // stands.
        QCOMPARE(f.periods()->currentRow(), 0);
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"帐"_qs, u"2021年3月1日"_qs));
        // The period leaves the list, but its folder and the settings in it remain.
        QVERIFY(QFileInfo::exists(f.periodPath(u"帐"_qs, u"2021年4月1日"_qs) + u"/peizhi.ini"_qs));
    }

    void newPeriodWindowClosingRelists()
    {
        Fixture f;
        f.addBook(u"甲帐"_qs, {u"2021年3月1日"_qs});
        f.addBook(u"乙帐"_qs, {u"2021年3月1日"_qs});
        f.open();
        f.books()->setCurrentRow(1);
        // The period file appears while the window is open, and the window is then rejected. The
        // new listing thus hangs on the close, whatever its result.
        f.modals.then([&f](QDialog *window) {
            QFile made(f.run.file(u"data/乙帐/2021年4月1日.edb"_qs));
            QVERIFY(made.open(QIODevice::WriteOnly));
            window->reject();
        });
        f.menu(u"新建期间"_qs);
        QCOMPARE(f.modals.seen, QStringList {u"NewPeriodWindow"_qs});
        // The listing runs anew: item 0 of both lists.
        QCOMPARE(f.books()->currentRow(), 0);
        f.books()->setCurrentRow(1);
        QCOMPARE(Fixture::texts(f.periods()), (QStringList {u"2021年3月1日"_qs, u"2021年4月1日"_qs}));
    }

    void signInAgainAndExit()
    {
        Fixture f;
        f.addBook(u"帐"_qs, {u"2021年3月1日"_qs});
        f.open();
        f.menu(u"重登录"_qs);
        QCOMPARE(f.modals.seen, QStringList {u"SignInWindow"_qs});
        // Signing in again leaves the chooser loaded and the program running; leaving through 退出系统
        // below does neither.
        QVERIFY(f.state().isBookChooserLoaded());
        QVERIFY(!f.state().isEnding());

        f.menu(u"修改口令"_qs);
        QCOMPARE(f.modals.seen.last(), u"ChangePasswordWindow"_qs);

        // Taken before the exit, since the state no longer leads to the chooser afterwards. The
        // guarded pointer turns null when the window is destroyed.
        const QPointer<QObject> chooser = f.chooser();
        f.menu(u"退出系统"_qs);
        QVERIFY(isDestroyed(chooser));
        QVERIFY(!f.state().isBookChooserLoaded());
        QVERIFY(f.state().isEnding()); // the program ends itself, not through its last window closing
    }

    void userMenus_data()
    {
        const QString refusal = u"你不是默认管理员，不能执行此操作，请用默认管理员的身份重新登录！"_qs;
        // An empty text in the window, message or fileTitle column means that nothing of that kind
        // may appear.
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fileTitle");
        QTest::newRow("add user") << true << u"添加用户"_qs << u"AddUserWindow"_qs << QString() << QString();
        QTest::newRow("add user, refused") << false << u"添加用户"_qs << QString() << refusal << QString();
        QTest::newRow("delete user") << true << u"删除用户"_qs << u"DeleteUserWindow"_qs << QString() << QString();
        QTest::newRow("delete user, refused") << false << u"删除用户"_qs << QString() << refusal << QString();
        // Changing the password is open to an ordinary user, so this item has no refused row
        // beside it.
        QTest::newRow("change password") << false << u"修改口令"_qs << u"ChangePasswordWindow"_qs << QString()
                                         << QString();
        QTest::newRow("back up users") << true << u"备份用户信息"_qs << QString() << QString()
                                       << u"请选择要备份到的文件名："_qs;
        QTest::newRow("back up users, refused") << false << u"备份用户信息"_qs << QString() << refusal << QString();
        // Restoring asks before it does anything, and no file chooser is expected in this run;
        // backing up goes straight to the file chooser.
        QTest::newRow("restore users") << true << u"还原用户信息"_qs << QString()
                                       << u"你确定现在开始从备份文件还原用户信息吗？"_qs << QString();
        QTest::newRow("restore users, refused") << false << u"还原用户信息"_qs << QString() << refusal << QString();
    }

    void userMenus()
    {
        QFETCH(bool, administrator);
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, message);
        QFETCH(QString, fileTitle);
        Fixture f;
        f.addBook(u"帐"_qs, {u"2021年3月1日"_qs});
        f.state().userStorePath = f.run.file(u"system.dat"_qs);
        f.state().userNames = QStringList {u"超级管理员"_qs, u"张三"_qs};
        // The first name in the list is the default administrator and the second an ordinary user.
        // Both the list and the current user are set before the chooser loads.
        f.state().currentUser = f.state().userNames.at(administrator ? 0 : 1);
        f.open();

        f.menu(item);
        QCOMPARE(f.modals.seen, window.isEmpty() ? QStringList() : QStringList {window});
        QCOMPARE(f.run.prompter.shown.size(), message.isEmpty() ? 0 : 1);
        // The message may say more than the expected text, so it is searched for; the count above
        // still limits it to one.
        if (!message.isEmpty())
            QVERIFY2(f.run.prompter.lastText().contains(message), qPrintable(f.run.prompter.lastText()));
        QCOMPARE(f.run.fileChooser.titles, fileTitle.isEmpty() ? QStringList() : QStringList {fileTitle});
        QVERIFY(f.state().isBookChooserLoaded());
    }

    void openingShowsTheJournal_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("open button, nothing clicked: item 0") << false;
        QTest::newRow("double click on the second period") << true;
    }

    void openingShowsTheJournal()
    {
        QFETCH(bool, doubleClick);
        Fixture f;
        // 甲帐 is listed first, so its periods show without a click on the book.
        f.addOpenableBook(u"甲帐"_qs, {u"2021年3月1日"_qs, u"2021年4月1日"_qs});
        f.addOpenableBook(u"乙帐"_qs, {u"2021年3月1日"_qs});
        f.open();
        const QString period = doubleClick ? u"2021年4月1日"_qs : u"2021年3月1日"_qs;
        if (doubleClick) {
            QListWidgetItem *item = f.periods()->item(1);
            // visualItemRect() is in viewport coordinates, so the mouse events go to the viewport
            // and not to the list itself.
            const QPoint at = f.periods()->visualItemRect(item).center();
            // The first click selects April and makes it current, as the first half of a user's
            // double click does.
            QTest::mouseClick(f.periods()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(f.periods()->viewport(), Qt::LeftButton, {}, at);
        } else {
            // Nothing was selected by hand: the listing's own choice of item 0 in both lists
            // decides that March of 甲帐 opens.
            f.openButton()->click();
        }

        QVERIFY(f.run.prompter.shown.isEmpty());
        QCOMPARE(f.state().currentBookName, u"甲帐"_qs);
        QCOMPARE(f.state().currentPeriodName, period);
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"甲帐"_qs, period));
        QCOMPARE(f.state().claimsDatabasePath, f.run.file(u"data/甲帐/甲帐/甲帐nidode"_qs));
        QVERIFY(f.state().periodTable.isOpen());
        QVERIFY(f.state().claimsTable.isOpen());
        // The chooser is hidden but not destroyed, so the state still counts it as loaded.
        QVERIFY(!f.chooser()->isVisible());
        QVERIFY(f.state().isBookChooserLoaded());
        QCOMPARE(Fixture::journals().size(), 1);
        QVERIFY(Fixture::journals().first()->isVisible());

        // A later listing of the hidden chooser leaves the open period's names alone.
        f.chooser()->relistBooks();
        // With no period open this row change would make 乙帐 current, as in
        // listsAndTheCurrentPeriod(). Here the names belong to the open journal and have to stay
        // on 甲帐.
        f.books()->setCurrentRow(1);
        QCOMPARE(f.state().currentBookName, u"甲帐"_qs);
        QCOMPARE(f.state().currentPeriodPath, f.periodPath(u"甲帐"_qs, period));
    }
};

TOLVANE_TEST(BookChooserWindowTest)
#include "BookChooserWindowTest.moc"

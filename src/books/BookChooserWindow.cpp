/*
 * Lets the user pick a book and a period and carries the choice into AppState. Control runs in one
 * direction: a new book row refills the period list, and the period row then sets the state's
 * current names and path. Code that refills a list blocks its signals and calls the next handler
 * itself, so that the chain runs once on the finished list. Opening a period hides the window,
 * because closing it ends the program.
 */
#include "books/BookChooserWindow.h"

#include "app/AppState.h"
#include "books/AddUserWindow.h"
#include "books/BookCatalog.h"
#include "books/BookDeletion.h"
#include "books/ChangePasswordWindow.h"
#include "books/DeletePeriodWindow.h"
#include "books/DeleteUserWindow.h"
#include "books/NewBookWindow.h"
#include "books/NewPeriodWindow.h"
#include "books/PeriodOpening.h"
#include "books/SignInWindow.h"
#include "books/UserAdministration.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "store/RunPaths.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvane {

// The window must be created with new, since it deletes itself on close. It enters itself in the
// state before relistBooks(), which may run the modal new book window from inside this
// constructor; a load() made meanwhile then finds this chooser and does not build a second one.
BookChooserWindow::BookChooserWindow(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tolvane"));
    m_state.bookChooserWindow = this;
    buildForm();
    buildMenus();
    relistBooks();
}

BookChooserWindow *BookChooserWindow::load(AppState &state)
{
    // A chooser that is already loaded is returned as it stands, without being shown again.
    if (auto *loaded = qobject_cast<BookChooserWindow *>(state.bookChooserWindow.data()))
        return loaded;
    auto *chooser = new BookChooserWindow(state); // owned by itself: deleted on close
    chooser->show();
    return chooser;
}

void BookChooserWindow::buildForm()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);

    auto *bookLabel = new QLabel(QStringLiteral("选择操作账套："), central);
    bookLabel->setObjectName(QStringLiteral("标签3"));
    m_bookList = new QListWidget(central);
    m_bookList->setObjectName(QStringLiteral("列表框1"));
    bookLabel->setBuddy(m_bookList);
    // A list is announced by its accessible name alone; a label as buddy does not reach it.
    m_bookList->setAccessibleName(bookLabel->text());

    auto *periodLabel = new QLabel(QStringLiteral("选择账务期间："), central);
    periodLabel->setObjectName(QStringLiteral("标签2"));
    m_periodList = new QListWidget(central);
    m_periodList->setObjectName(QStringLiteral("列表框2"));
    periodLabel->setBuddy(m_periodList);
    m_periodList->setAccessibleName(periodLabel->text());

    m_openButton = QtForms::makeButton(QStringLiteral("打  开"), QStringLiteral("打开按钮"), central);

    auto *lists = new QGridLayout;
    lists->addWidget(bookLabel, 0, 0);
    lists->addWidget(m_bookList, 1, 0);
    lists->addWidget(periodLabel, 0, 1);
    lists->addWidget(m_periodList, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_openButton);

    auto *layout = new QVBoxLayout(central);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    QtForms::chainTabOrder({m_bookList, m_periodList, m_openButton});

    // The slots ignore the row number and read the current items themselves, which is why other
    // methods can also call them directly.
    connect(m_bookList, &QListWidget::currentRowChanged, this, &BookChooserWindow::onBookSelected);
    connect(m_periodList, &QListWidget::currentRowChanged, this, &BookChooserWindow::onPeriodSelected);
    connect(m_periodList, &QListWidget::itemDoubleClicked, this, &BookChooserWindow::onPeriodDoubleClicked);
    connect(m_openButton, &QPushButton::clicked, this, &BookChooserWindow::onOpenClicked);
}

void BookChooserWindow::buildMenus()
{
    QMenu *books = menuBar()->addMenu(QStringLiteral("账套管理"));
    books->addAction(QStringLiteral("新建账套"), this, &BookChooserWindow::onNewBookMenu);
    books->addAction(QStringLiteral("删除账套"), this, &BookChooserWindow::onDeleteBookMenu);
    books->addAction(QStringLiteral("新建期间"), this, &BookChooserWindow::onNewPeriodMenu);
    books->addAction(QStringLiteral("删除期间"), this, &BookChooserWindow::onDeletePeriodMenu);
    books->addAction(QStringLiteral("退出系统"), this, &BookChooserWindow::onExitMenu);

    QMenu *users = menuBar()->addMenu(QStringLiteral("用户配置"));
    users->addAction(QStringLiteral("重登录"), this, &BookChooserWindow::onSignInAgainMenu);
    users->addSeparator();
    users->addAction(QStringLiteral("添加用户"), this, &BookChooserWindow::onAddUserMenu);
    users->addAction(QStringLiteral("删除用户"), this, &BookChooserWindow::onDeleteUserMenu);
    users->addSeparator();
    users->addAction(QStringLiteral("修改口令"), this, &BookChooserWindow::onChangePasswordMenu);
    users->addSeparator();
    users->addAction(QStringLiteral("备份用户信息"), this, &BookChooserWindow::onBackupUsersMenu);
    users->addAction(QStringLiteral("还原用户信息"), this, &BookChooserWindow::onRestoreUsersMenu);
}

// Gives an empty string when no row is current; the callers treat that as having no book.
QString BookChooserWindow::currentBook() const
{
    const QListWidgetItem *item = m_bookList->currentItem();
    return item ? item->text() : QString();
}

QString BookChooserWindow::currentPeriod() const
{
    const QListWidgetItem *item = m_periodList->currentItem();
    return item ? item->text() : QString();
}

void BookChooserWindow::relistBooks()
{
    fillBookList(QString());
    if (m_bookList->count() == 0) {
        runNewBookWindow();
        // exec() runs an event loop of its own, in which the program may have been ended; the
        // lists are then left alone.
        if (m_state.isEnding())
            return;
        // The bookCreated handler may have kept an earlier book current, so the list is filled
        // once more to put row 0 back.
        fillBookList(QString());
    }
    // Needed because fillBookList() blocks the signal that would bring it about. It also runs when
    // there is still no book, which empties the period list.
    onBookSelected();
}

void BookChooserWindow::fillBookList(const QString &keepCurrent)
{
    // Without the blocker, clear() and setCurrentRow() would each start onBookSelected() on a
    // half-filled list.
    const QSignalBlocker blocker(m_bookList);
    m_bookList->clear();
    const QStringList books = listBooks(m_state.runDirectory());
    m_bookList->addItems(books);
    // indexOf() gives -1 for a book that is gone or for an empty keepCurrent, and max() turns that
    // into row 0; a book found at index 2 keeps row 2.
    if (!books.isEmpty())
        m_bookList->setCurrentRow(std::max(0, int(books.indexOf(keepCurrent))));
}

void BookChooserWindow::runNewBookWindow()
{
    NewBookWindow window(m_state, this);
    // The list is refreshed as the signal arrives, while the new book window may still be open.
    // The connection ends with the window, which lives on the stack.
    connect(&window, &NewBookWindow::bookCreated, this, [this] {
        const QString before = currentBook();
        fillBookList(before);
        // If the same book is still current, its periods and the chosen period row stay untouched.
        // For the very first book, before is empty and the new name differs from it, so its
        // periods are listed.
        if (currentBook() != before)
            onBookSelected();
    });
    window.exec();
}

void BookChooserWindow::onBookSelected()
{
    {
        // Holds back the row changes of clear() and setCurrentRow(). onPeriodSelected() below then
        // runs once, also for a book without periods, so that the state does not keep the period
        // of the book chosen before.
        const QSignalBlocker blocker(m_periodList);
        m_periodList->clear();
        const QStringList periods = listPeriods(m_state.runDirectory(), currentBook());
        m_periodList->addItems(periods);
        if (!periods.isEmpty())
            m_periodList->setCurrentRow(0);
    }
    onPeriodSelected();
}

void BookChooserWindow::onPeriodSelected()
{
    // The chosen period is the current one until a period is opened; the open period's names and paths
    // are then kept, whatever a later listing of the hidden chooser shows.
    if (m_periodOpened)
        return;
    const QString book = currentBook();
    const QString period = currentPeriod();
    m_state.currentBookName = book;
    m_state.currentPeriodName = period;
    // Without a period the path is empty too, so it cannot point at a table of an unnamed period.
    m_state.currentPeriodPath
        = period.isEmpty() ? QString() : RunPaths(m_state.runDirectory()).periodDatabasePath(book, period);
}

void BookChooserWindow::onOpenClicked()
{
    // Signals are not blocked here: making a book current refills the period list and selects its
    // first period before the next check looks at it.
    if (!m_bookList->currentItem() && m_bookList->count() > 0)
        m_bookList->setCurrentRow(0);
    if (!m_periodList->currentItem() && m_periodList->count() > 0)
        m_periodList->setCurrentRow(0);
    // When the period does not open, the chooser stays visible and goes on following the
    // selection.
    if (!openPeriod(m_state, m_prompter, currentBook(), currentPeriod()))
        return;
    // Set before the journal is shown, so that from here on no change in the lists can replace the
    // open period's names and path in the state.
    m_periodOpened = true;

    if (m_state.showJournal)
        m_state.showJournal();
    // Not close(), which would pass through closeEvent() and end the program.
    hide();
}

void BookChooserWindow::onPeriodDoubleClicked()
{
    onOpenClicked();
}

void BookChooserWindow::onNewBookMenu()
{
    runNewBookWindow();
}

void BookChooserWindow::onNewPeriodMenu()
{
    const QString book = currentBook();
    if (book.isEmpty()) {
        m_prompter.message(
            QStringLiteral("没有账套，请先新建账套。"), MessageFlag::IconInformation, QStringLiteral("提示"));
        return;
    }
    NewPeriodWindow window(m_state, book, this);
    window.exec();
    // Relists whether or not a period was created, unless the program is ending; the selection
    // goes back to the first book.
    if (!m_state.isEnding())
        relistBooks();
}

void BookChooserWindow::onDeleteBookMenu()
{
    // Any result but Cancelled may have changed the folders, so the lists are read again.
    if (deleteBook(m_state, m_prompter, currentBook()) != DeletionResult::Cancelled)
        relistBooks();
}

void BookChooserWindow::onDeletePeriodMenu()
{
    DeletePeriodWindow window(m_state, currentBook(), currentPeriod(), this);
    // The relisting hangs on the signal and so happens while the window is still running; closing
    // it without trying a deletion leaves the lists and the selection alone.
    connect(&window, &DeletePeriodWindow::deletionTried, this, &BookChooserWindow::relistBooks);
    window.exec();
}

void BookChooserWindow::onExitMenu()
{
    // Goes through closeEvent(), so the menu and the window's close button end the program in the
    // same way.
    close();
}

void BookChooserWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // The state is still usable here, because the deletion on close comes only after this handler
    // has returned.
    m_state.endProgram();
}

void BookChooserWindow::onSignInAgainMenu()
{
    SignInWindow::openForReLogin(m_state, this);
}

void BookChooserWindow::onAddUserMenu()
{
    // The window opens only if requireAdministrator() returns true; it is given the prompter, so
    // this method adds no message of its own.
    if (requireAdministrator(m_state, m_prompter))
        AddUserWindow::run(m_state, this);
}

void BookChooserWindow::onDeleteUserMenu()
{
    if (requireAdministrator(m_state, m_prompter))
        DeleteUserWindow::run(m_state, this);
}

void BookChooserWindow::onChangePasswordMenu()
{
    ChangePasswordWindow::run(m_state, this);
}

void BookChooserWindow::onBackupUsersMenu()
{
    // Made for this one call from the state's file chooser, with this window as its owner.
    WindowFileChooser files(m_state.fileChooser(), this);
    backupUserStore(m_state, m_prompter, files);
}

void BookChooserWindow::onRestoreUsersMenu()
{
    WindowFileChooser files(m_state.fileChooser(), this);
    restoreUserStore(m_state, m_prompter, files);
}

} // namespace tolvane

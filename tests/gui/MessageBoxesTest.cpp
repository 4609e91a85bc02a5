#include "FormChecks.h"
#include "JournalWindowFixture.h"
#include "ModalWatcher.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "app/AppState.h"
#include "books/AddBankAccountWindow.h"
#include "books/BookChooserWindow.h"
#include "books/ChangePasswordWindow.h"
#include "books/DeletePeriodWindow.h"
#include "books/NewBookWindow.h"
#include "books/SignIn.h"
#include "books/SignInWindow.h"
#include "platform/IniFile.h"
#include "platform/QtPrompter.h"
#include "store/RunPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Holds back every request to leave the message loop that does not come from the program's own end, and
// counts them: a window that closes must never end the program by itself.
class QuitWatch : public QObject
{
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }

    int requests = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++requests;
            return true;
        }
        return false;
    }
};

void pressButton(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

enum class Asker { Chooser, NewBook, BankAccounts, DeletePeriod, ChangePassword, SignIn, Journal };

void triggerMenu(QMainWindow *window, const QString &text)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>()) {
        if (action->text() == text) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}

// Makes the window, lets it say something (itself, or through a procedure it runs) and tells whether that
// message was over the window.
bool asksOverItself(Asker asker)
{
    TempRunDirectory run;
    AppState &state = *run.state;
    const QString book = QStringLiteral("帐");
    QDir().mkpath(run.file(QStringLiteral("data/帐/帐"))); // a book: its claims folder is there
    std::unique_ptr<QWidget> window;
    switch (asker) {
    case Asker::Chooser: // not the administrator: the user menus refuse
        window.reset(BookChooserWindow::load(state));
        triggerMenu(static_cast<QMainWindow *>(window.get()), QStringLiteral("添加用户"));
        break;
    case Asker::NewBook: // the name is missing
        window = std::make_unique<NewBookWindow>(state);
        window->show();
        controlOf<QPushButton>(window.get(), "新建账套按钮")->click();
        break;
    case Asker::BankAccounts: // the name is missing
        window = std::make_unique<AddBankAccountWindow>(state, book, BankAccountFormWindow::TotalReceiver());
        window->show();
        controlOf<QLineEdit>(window.get(), "编辑框1")->setText(QStringLiteral("5"));
        controlOf<QPushButton>(window.get(), "添加银行账户按钮1")->click();
        break;
    case Asker::DeletePeriod: // the question before the delete
        for (const char *period : {"2021年3月1日.edb", "2021年4月1日.edb"}) {
            QFile file(run.file(QStringLiteral("data/帐/") + QString::fromUtf8(period)));
            file.open(QIODevice::WriteOnly);
        }
        window = std::make_unique<DeletePeriodWindow>(state, book, QStringLiteral("2021年4月1日"));
        window->show();
        run.prompter.answerNext(MessageAnswer::Cancel);
        controlOf<QPushButton>(window.get(), "删除按钮")->click();
        break;
    case Asker::ChangePassword: // a wrong old password
        SignIn::prepareUserStore(state);
        state.currentUser = state.userNames.value(0);
        window = std::make_unique<ChangePasswordWindow>(state);
        window->show();
        controlOf<QPushButton>(window.get(), "确定按钮")->click();
        break;
    case Asker::SignIn: // a wrong password
        window = std::make_unique<SignInWindow>(state);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        controlOf<QLineEdit>(window.get(), "口令编辑框")->setText(QStringLiteral("x"));
        controlOf<QPushButton>(window.get(), "登录按钮")->click();
        break;
    case Asker::Journal: {
        JournalWindowFixture f;
        f.open();
        f.run.prompter.answerNext(MessageAnswer::No);
        f.menuAction(QStringLiteral("退出系统"))->trigger();
        return !f.run.prompter.shown.isEmpty() && f.run.prompter.shown.last().window == f.window;
    }
    }
    return !run.prompter.shown.isEmpty() && run.prompter.shown.last().window == window.get();
}

} // namespace

Q_DECLARE_METATYPE(Asker)

class MessageBoxesTest : public QObject
{
    Q_OBJECT
private slots:
    // The first start: the chooser is still hidden behind the new book window when the bank accounts window
    // asks its question and then says that the account was added. Real message boxes, closed one after the
    // other, inside the program's own message loop.
    void twoBoxesInARowWhileTheChooserIsHidden()
    {
        TempRunDirectory run;
        QtPrompter prompter;
        AppState state(run.path(), prompter, run.fileChooser, run.clock);
        QuitWatch quits;
        ModalWatcher modals;
        QStringList boxes;
        QStringList boxParents; // by class, since the windows are gone when they are compared
        const auto answerBox = [&boxes, &boxParents](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            boxes << box->text();
            const QWidget *parent = box->parentWidget();
            boxParents << (parent ? QString::fromLatin1(parent->metaObject()->className()) : QStringLiteral("none"));
            pressButton(box, QStringLiteral("确定"));
        };
        bool chooserHidden = false;
        modals.then([&chooserHidden, &state](QDialog *newBook) {
            chooserHidden = !qobject_cast<QWidget *>(state.bookChooserWindow.data())->isVisible();
            controlOf<QLineEdit>(newBook, "编辑框1")->setText(QStringLiteral("帐"));
            controlOf<QPushButton>(newBook, "多账户")->click();
        });
        modals.then([](QDialog *accounts) {
            controlOf<QComboBox>(accounts, "银行组合框")->setEditText(QStringLiteral("ICBC"));
            controlOf<QLineEdit>(accounts, "编辑框1")->setText(QStringLiteral("10000"));
            controlOf<QPushButton>(accounts, "添加银行账户按钮1")->click();
        });
        modals.then(answerBox);
        modals.then(answerBox);

        QTimer::singleShot(0, [&state] {
            BookChooserWindow::load(state);
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        delete state.bookChooserWindow.data();

        QVERIFY(chooserHidden);
        QCOMPARE(boxes,
            (QStringList {
                QStringLiteral("‘ICBC’的余额10000.00元,确定要添加吗？"), QStringLiteral("ICBC账号添加成功。")}));
        QCOMPARE(quits.requests, 0);
        QCOMPARE(boxParents, QStringList(2, QStringLiteral("tolvane::AddBankAccountWindow")));
        QCOMPARE(IniFile::readValue(RunPaths(run.path()).bookSettingsPath(QStringLiteral("帐")), QStringLiteral("csj"),
                     QStringLiteral("8"), QString()),
            QStringLiteral("ICBC,"));
    }

    // Every window's messages are over it, those of the procedures it runs included.
    void eachWindowAsksOverItself_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::newRow("chooser") << Asker::Chooser;
        QTest::newRow("new book") << Asker::NewBook;
        QTest::newRow("bank accounts of a new book") << Asker::BankAccounts;
        QTest::newRow("delete period") << Asker::DeletePeriod;
        QTest::newRow("change password") << Asker::ChangePassword;
        QTest::newRow("sign-in") << Asker::SignIn;
        QTest::newRow("journal") << Asker::Journal;
    }

    void eachWindowAsksOverItself()
    {
        QFETCH(Asker, asker);
        QVERIFY(asksOverItself(asker));
    }
};

TOLVANE_TEST(MessageBoxesTest)
#include "MessageBoxesTest.moc"

/*
 * Checks the windows that add a user, delete a user and change a password, on a store that holds
 * the administrator and the users a test asks for. The fixture keeps the encrypted store and the
 * user names in the program state in step, then opens one window by its kind. Tests drive the
 * controls by object name and confirm the outcome through the store's sections or a fresh sign-in
 * attempt. Two windows are shown without blocking; the delete window is also run in its own modal
 * loop, where timers do the clicking.
 */
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "books/AddUserWindow.h"
#include "books/ChangePasswordWindow.h"
#include "books/DeleteUserWindow.h"
#include "books/SignIn.h"
#include "books/UserAccounts.h"
#include "store/PasswordDigest.h"
#include "store/UserStore.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString admin = QStringLiteral("超级管理员");

// A store with the administrator (password 6173, signed in) and the given users (password "1").
class Fixture : public WindowFixture<QDialog>
{
public:
    explicit Fixture(const QStringList &others = {})
    {
        // Preparing the store creates the administrator, so this comes before any user is added. A
        // failed check here leaves only the constructor; the test function itself goes on, but is
        // recorded as failed.
        QCOMPARE(SignIn::prepareUserStore(state()), SignIn::StoreStart::Ready);
        // Hashing is slow by design, so one digest serves all the users, and none is made when
        // there are no others.
        const QString hash = others.isEmpty() ? QString() : passwordDigest(QStringLiteral("1"));
        for (const QString &user : others) {
            QVERIFY(storeAddedUserDigest(state(), user, hash));
            // Adding to the store alone would leave the list in the state behind, and the windows
            // work with both.
            state().userNames << user;
        }
        state().currentUser = admin;
    }

    AppState &state() { return *run.state; }
    QStringList sections() const
    {
        QStringList names;
        listStoreSections(run.file(QStringLiteral("system.dat")), QStringLiteral("wapriz"), names);
        return names;
    }

    // Opens a window of the kind ("add", "delete", "password") without blocking.
    QDialog *open(const QString &kind)
    {
        // Any kind other than "add" and "delete" opens the password window.
        if (kind == QLatin1String("add"))
            window = new AddUserWindow(state());
        else if (kind == QLatin1String("delete"))
            window = new DeleteUserWindow(state());
        else
            window = new ChangePasswordWindow(state());
        // show() returns at once where exec() would block, so the test can go on and work the
        // window itself.
        window->show();
        return window.data();
    }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    QString defaultButton() const
    {
        // Names of all default buttons are joined: two defaults at once would show as "a,b" and
        // none as an empty text, and either fails a comparison with a single name.
        QStringList names;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->isDefault())
                names << b->objectName();
        return names.join(QLatin1Char(','));
    }
    // The buddy of the label with the text.
    QString buddyOf(const QString &labelText) const
    {
        // The first label with the text decides. A label without a buddy and a missing label give
        // different texts, so a failure tells which it was.
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->text() == labelText)
                return label->buddy() ? label->buddy()->objectName() : QStringLiteral("(none)");
        return QStringLiteral("(no label)");
    }
    // The named controls in the order Tab visits them, from the first of them.
    QStringList tabOrder(const QStringList &names) const
    {
        QStringList order;
        // The first name must belong to a control of the window, because the walk starts from it
        // without a null check.
        QWidget *start = window->findChild<QWidget *>(names.first());
        QWidget *w = start;
        // The focus chain is a ring, so the walk ends when it is back at the start. Widgets that
        // were not asked for, such as labels, are passed over, and the result always begins with
        // the first name.
        do {
            if (names.contains(w->objectName()) && !order.contains(w->objectName()))
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != start);
        return order;
    }
};

void focus(QWidget *widget)
{
    // Not a Tab: a box selects its text by itself when tabbed into.
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    // Sent straight to the widget, so the handlers run at once and whether the window is active
    // does not matter.
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class UserWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void formsHoldTheirControls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("labels"); // label text = buddy's object name, in tab order
        QTest::addColumn<QStringList>("buttons"); // object name = text
        QTest::addColumn<QStringList>("passwordBoxes");
        // In each pair the part before the equals sign is what the user reads and the part after
        // it is an object name; for the buttons it is the other way round.
        QTest::newRow("add") << "add" << QStringLiteral("添加新用户")
                             << QStringList {u"用户名=用户编辑框"_qs, u"输入口令=口令编辑框"_qs,
                                    u"复核口令=复核口令编辑框"_qs}
                             << QStringList {u"确定按钮=确   定"_qs, u"取消按钮=取   消"_qs}
                             << QStringList {u"口令编辑框"_qs, u"复核口令编辑框"_qs};
        QTest::newRow("password") << "password" << QStringLiteral("修改用户口令")
                                  << QStringList {u"用户名=用户编辑框"_qs, u"原口令=原口令编辑框"_qs,
                                         u"新口令=新口令编辑框"_qs, u"复核口令=复核口令编辑框"_qs}
                                  << QStringList {u"确定按钮=确   定"_qs, u"取消按钮=取   消"_qs}
                                  << QStringList {u"原口令编辑框"_qs, u"新口令编辑框"_qs, u"复核口令编辑框"_qs};
        QTest::newRow("delete") << "delete" << QStringLiteral("删除用户")
                                << QStringList {u"请选择要删除的用户=用户组合框"_qs}
                                << QStringList {u"删除按钮=删  除(&D)"_qs, u"取消按钮=取  消(&X)"_qs} << QStringList();
    }

    void formsHoldTheirControls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, passwordBoxes);
        // One user besides the administrator is needed, so that the delete window has somebody to
        // offer.
        Fixture f({QStringLiteral("张三")});
        QDialog *window = f.open(kind);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(window->isModal());

        // Collects the label buddies and then the buttons, which is the order Tab should follow;
        // it is both the list to look for and the result expected.
        QStringList order;
        for (const QString &pair : std::as_const(labels)) {
            // For example, "用户名=用户编辑框" asks that the label 用户名 has the box 用户编辑框 as its buddy.
            const QStringList parts = pair.split(QLatin1Char('='));
            QCOMPARE(f.buddyOf(parts[0]), parts[1]);
            order << parts[1];
        }
        for (const QString &pair : std::as_const(buttons)) {
            const QStringList parts = pair.split(QLatin1Char('='));
            QCOMPARE(f.control<QPushButton>(parts[0])->text(), parts[1]);
            order << parts[0];
        }
        QCOMPARE(f.tabOrder(order), order);
        for (const QString &name : std::as_const(passwordBoxes))
            QCOMPARE(f.control<QLineEdit>(name)->echoMode(), QLineEdit::Password);

        // Escape must count as a rejection and not as a plain close with an accepted result.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }

    void focusChoosesTheDefaultButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("defaultButton");
        const QString ok = QStringLiteral("确定按钮");
        const QString cancel = QStringLiteral("取消按钮");
        // All boxes of the form, and the OK button itself, make OK the default, so Return confirms
        // from any of them.
        for (const char *box : {"用户编辑框", "口令编辑框", "复核口令编辑框", "确定按钮"})
            QTest::newRow(qPrintable(QStringLiteral("add ") + QString::fromUtf8(box)))
                << "add" << QString::fromUtf8(box) << ok;
        QTest::newRow("add 取消按钮") << "add" << cancel << cancel;
        for (const char *box : {"原口令编辑框", "新口令编辑框", "复核口令编辑框", "确定按钮"})
            QTest::newRow(qPrintable(QStringLiteral("password ") + QString::fromUtf8(box)))
                << "password" << QString::fromUtf8(box) << ok;
        QTest::newRow("password 取消按钮") << "password" << cancel << cancel;
        // The delete window is the exception: focus in its list makes the cancel button the
        // default, so Return there deletes nobody. The delete button is the default only while it
        // has the focus itself.
        QTest::newRow("delete 用户组合框") << "delete" << QStringLiteral("用户组合框") << cancel;
        QTest::newRow("delete 取消按钮") << "delete" << cancel << cancel;
        QTest::newRow("delete 删除按钮") << "delete" << QStringLiteral("删除按钮") << QStringLiteral("删除按钮");
    }

    void focusChoosesTheDefaultButton()
    {
        QFETCH(QString, kind);
        QFETCH(QString, control);
        QFETCH(QString, defaultButton);
        Fixture f({QStringLiteral("张三")});
        QDialog *window = f.open(kind);
        // Start from the other button, so that the focus must move the default.
        const QString other = kind == QLatin1String("delete")
            ? (defaultButton == QLatin1String("删除按钮") ? QStringLiteral("取消按钮") : QStringLiteral("删除按钮"))
            : (defaultButton == QLatin1String("确定按钮") ? QStringLiteral("取消按钮") : QStringLiteral("确定按钮"));
        // Checks the starting point as well: if the default had not moved to the other button, the
        // comparison after the next focus would prove nothing.
        focus(f.control<QPushButton>(other));
        QCOMPARE(f.defaultButton(), other);

        QWidget *target = window->findChild<QWidget *>(control);
        // Null for buttons and for the combo box, which skips the checks on selected text.
        auto *edit = qobject_cast<QLineEdit *>(target);
        if (edit) {
            edit->setText(QStringLiteral("abc"));
            // Makes sure that nothing is selected, so a selection seen later can only come from
            // the focus event.
            edit->deselect();
        }
        focus(target);
        QCOMPARE(f.defaultButton(), defaultButton);
        if (edit)
            QCOMPARE(edit->selectedText(), QStringLiteral("abc"));
    }

    void addUserWindowAddsOneUserAfterAnother()
    {
        Fixture f;
        // The cast is valid because the fixture creates an AddUserWindow for this kind.
        auto *window = static_cast<AddUserWindow *>(f.open(QStringLiteral("add")));
        QLineEdit *name = f.box("用户编辑框");
        QLineEdit *password = f.box("口令编辑框");
        QLineEdit *confirmation = f.box("复核口令编辑框");

        // The spaces around the name stay in the box after a failed check, but the stored section
        // must be 张三 without them.
        name->setText(QStringLiteral(" 张三 "));
        password->setText(QStringLiteral("abc"));
        confirmation->setText(QStringLiteral("abd"));
        QTest::keyClick(confirmation, Qt::Key_Return);
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("密码复核错误，请重新设置密码！")});
        // After a mismatch the focus goes to the password and not to the confirmation, since both
        // have to be set again.
        QCOMPARE(window->focusWidget(), password);
        QCOMPARE(name->text(), QStringLiteral(" 张三 "));

        confirmation->setText(QStringLiteral("abc"));
        f.button("确定按钮")->click();
        // Still the one message from the failed attempt: adding a user succeeds silently.
        QCOMPARE(f.run.prompter.shown.size(), 1);
        QCOMPARE(f.sections(), (QStringList {admin, QStringLiteral("张三")}));
        // Empty boxes, the focus back on the name and a visible window make it ready for the next
        // user.
        QVERIFY(name->text().isEmpty() && password->text().isEmpty() && confirmation->text().isEmpty());
        QCOMPARE(window->focusWidget(), name);
        QVERIFY(window->isVisible());
        // A real sign-in shows that the digest that was stored belongs to the typed password and
        // the trimmed name.
        QCOMPARE(SignIn::attempt(f.state(), QStringLiteral("张三"), QStringLiteral("abc"), false).outcome,
            SignIn::Outcome::SignedIn);

        // The password boxes are empty now, yet the message is about the name that exists already,
        // and the store must still have two sections.
        name->setText(QStringLiteral("张三"));
        f.button("确定按钮")->click();
        QCOMPARE(f.run.prompter.lastText(), QStringLiteral("用户名“张三”已经存在，请勿重复添加！"));
        QCOMPARE(f.sections().size(), 2);
    }

    void deleteUserWithNobodyToDeleteOpensNoWindow()
    {
        Fixture f;
        QWidget chooser;
        // The administrator cannot be deleted, so the list would be empty. The call has to return
        // after its message, since no window opens that would need closing.
        DeleteUserWindow::run(f.state(), &chooser);
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("没有可以删除的用户！")});
        QCOMPARE(f.run.prompter.shown[0].flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.run.prompter.shown[0].caption, QStringLiteral("错误"));
        // A dialog created with the chooser as its parent would be found here, even a hidden one.
        QVERIFY(chooser.findChildren<QDialog *>().isEmpty());
        QCOMPARE(f.sections(), QStringList {admin});
    }

    void deletingTheLastDeletableUserClosesTheWindow()
    {
        Fixture f({QStringLiteral("张三"), QStringLiteral("李四")});
        QWidget chooser;
        // The results are gathered inside the callback and compared after the window has closed,
        // because a failed QVERIFY there leaves only the callback and not the test.
        QStringList itemsSeen;
        bool wasModal = false;
        bool closedByTheLastDeletion = false;
        // The window runs modally; drive it from inside its loop.
        QTimer::singleShot(0, &chooser, [&] {
            // The timer was started before the window, so it fires once the modal loop is running
            // and finds the window as the active modal one.
            auto *window = qobject_cast<DeleteUserWindow *>(QApplication::activeModalWidget());
            QVERIFY(window);
            wasModal = window->isModal() && window->parentWidget() == &chooser;
            auto *combo = window->findChild<QComboBox *>(QStringLiteral("用户组合框"));
            auto *deleteButton = window->findChild<QPushButton *>(QStringLiteral("删除按钮"));
            for (int i = 0; i < combo->count(); ++i)
                itemsSeen << combo->itemText(i);
            // Selects 李四, the second of the two items; the administrator is not among them.
            combo->setCurrentIndex(1);
            // Only the first click is answered with Cancel. The second asks the same question
            // again and then deletes the user, so 李四 appears twice in the expected texts.
            f.run.prompter.answerNext(MessageAnswer::Cancel);
            deleteButton->click();
            deleteButton->click();
            // With 李四 gone the list must move on to 张三, which is the third entry of the expected
            // items.
            itemsSeen << combo->currentText();
            QVERIFY(window->isVisible());
            // Deleting the last user on offer closes the window by itself, which also ends the
            // modal loop that run is waiting in.
            deleteButton->click();
            closedByTheLastDeletion = !window->isVisible();
        });
        // A window left open would block the test forever.
        QTimer::singleShot(20000, &chooser, [] {
            if (QWidget *stuck = QApplication::activeModalWidget())
                stuck->close();
        });
        // Blocks until the window closes; the callbacks above do their work during this call.
        DeleteUserWindow::run(f.state(), &chooser);

        QVERIFY(wasModal);
        QVERIFY(closedByTheLastDeletion);
        QCOMPARE(itemsSeen, (QStringList {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("张三")}));
        QCOMPARE(f.run.prompter.texts(),
            (QStringList {QStringLiteral("真的要删除用户李四吗？"), QStringLiteral("真的要删除用户李四吗？"),
                QStringLiteral("真的要删除用户张三吗？")}));
        // The store and the list in the state must both have lost the two users.
        QCOMPARE(f.sections(), QStringList {admin});
        QCOMPARE(f.state().userNames, QStringList {admin});
        QVERIFY(!f.state().isEnding());
    }

    void changePasswordEnablesTheNewBoxesForTheRightOldPassword()
    {
        Fixture f({QStringLiteral("张三")});
        // Replaces the administrator the fixture signed in, before the window is opened for the
        // current user. The old password is therefore 1.
        f.state().currentUser = QStringLiteral("张三");
        auto *window = static_cast<ChangePasswordWindow *>(f.open(QStringLiteral("password")));
        // Active before typing: a focus-in that came later, while the test waits for a check, would select the
        // box's text, and the next key would replace it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit *user = f.box("用户编辑框");
        QLineEdit *oldBox = f.box("原口令编辑框");
        QLineEdit *newBox = f.box("新口令编辑框");
        QLineEdit *confirmation = f.box("复核口令编辑框");
        QCOMPARE(user->text(), QStringLiteral("张三"));
        QVERIFY(user->isReadOnly());
        QCOMPARE(window->focusWidget(), oldBox);

        // How many of the new and the confirmation box are enabled: both or neither.
        const auto enabledNewBoxes = [&] { return int(newBox->isEnabled()) + int(confirmation->isEnabled()); };
        QCOMPARE(enabledNewBoxes(), 0);
        // The wrong text 12 leaves the boxes disabled, and one Backspace turns it into the right
        // password 1.
        QTest::keyClicks(oldBox, QStringLiteral("12"));
        QCOMPARE(enabledNewBoxes(), 0);
        QTest::keyClick(oldBox, Qt::Key_Backspace);
        QTRY_COMPARE(enabledNewBoxes(), 2); // once typing pauses
        // The text is now 10. The boxes must be disabled at once, without waiting for the pause,
        // or a new password could be entered on an old match.
        QTest::keyClick(oldBox, Qt::Key_0);
        QCOMPARE(enabledNewBoxes(), 0);

        // A wrong old password puts the focus back with the text selected, so the next key
        // replaces it.
        f.button("确定按钮")->click();
        QCOMPARE(f.run.prompter.lastText(),
            QStringLiteral("原始口令错误，请重新输入。如果你不知道原始口令，你将无权修改。"));
        QCOMPARE(window->focusWidget(), oldBox);
        QCOMPARE(oldBox->selectedText(), QStringLiteral("10"));

        // setText emits textChanged but not textEdited, so the check has to start for text set by
        // the program as well.
        oldBox->setText(QStringLiteral("1"));
        QTRY_COMPARE(enabledNewBoxes(), 2);
        newBox->setText(QStringLiteral("新"));
        confirmation->setText(QStringLiteral("旧"));
        f.button("确定按钮")->click();
        QCOMPARE(f.run.prompter.lastText(), QStringLiteral("新密码复核错误，请重新设置密码！"));
        // Here the old password was right and only the confirmation differs, so the focus goes
        // there and the new password can stay.
        QCOMPARE(window->focusWidget(), confirmation);

        confirmation->setText(QStringLiteral("新"));
        QTest::keyClick(confirmation, Qt::Key_Return);
        // The count stays at the two earlier messages: a successful change says nothing and closes
        // the window as accepted.
        QCOMPARE(f.run.prompter.shown.size(), 2);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Accepted));
        // Both sides are tried, because a change that merely added a digest or failed to write
        // would pass only one of them.
        QCOMPARE(SignIn::attempt(f.state(), QStringLiteral("张三"), QStringLiteral("新"), false).outcome,
            SignIn::Outcome::SignedIn);
        QCOMPARE(SignIn::attempt(f.state(), QStringLiteral("张三"), QStringLiteral("1"), false).outcome,
            SignIn::Outcome::WrongPassword);
    }

    // The old password is checked once typing pauses, not at every key: each check takes a noticeable
    // time. Leaving the box or pressing 确定 checks at once what the box holds.
    void changePasswordChecksWhenTypingPauses_data()
    {
        QTest::addColumn<QString>("then");
        // Number of enabled boxes straight after the action, before any waiting: 0 if the check is
        // still pending, 2 if it was forced.
        QTest::addColumn<int>("enabledAtOnce");
        QTest::addColumn<QString>("message");
        QTest::newRow("pause") << QString() << 0 << QString();
        QTest::newRow("leave the box") << QStringLiteral("tab") << 2 << QString();
        // The complaint about an empty new password shows that the old one was accepted and that
        // the confirmation went on to the next check.
        QTest::newRow("press 确定") << QStringLiteral("ok") << 2
                                    << QStringLiteral("用户口令不能为空，请重新输入用户新口令！");
    }

    void changePasswordChecksWhenTypingPauses()
    {
        QFETCH(QString, then);
        QFETCH(int, enabledAtOnce);
        QFETCH(QString, message);
        Fixture f;
        QDialog *window = f.open(QStringLiteral("password"));
        // The focus has to be real here, because leaving the box with Tab is one of the cases.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit *oldBox = f.box("原口令编辑框");
        const auto enabledNewBoxes
            = [&] { return int(f.box("新口令编辑框")->isEnabled()) + int(f.box("复核口令编辑框")->isEnabled()); };
        oldBox->setFocus();
        QTest::keyClicks(oldBox, QStringLiteral("6173"));
        if (then == QLatin1String("tab")) {
            QTest::keyClick(oldBox, Qt::Key_Tab);
            // The check comes before the focus moves on, so Tab reaches the new password's box.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("新口令编辑框"));
        } else if (then == QLatin1String("ok"))
            f.button("确定按钮")->click();
        // Read before the event loop gets a chance to run the delayed check; in the pause row this
        // must still be 0.
        QCOMPARE(enabledNewBoxes(), enabledAtOnce);
        QCOMPARE(f.run.prompter.lastText(), message);
        // Waits with events running, so the pause row gets its delayed check; the other rows must
        // simply stay enabled.
        QTRY_COMPARE(enabledNewBoxes(), 2);

        // A key after a match voids it at once; the next pause checks the new text.
        oldBox->setFocus();
        // End drops any selection that came with the focus, so the next key is added to the text
        // and gives 61730 instead of replacing it.
        QTest::keyClick(oldBox, Qt::Key_End);
        QTest::keyClick(oldBox, Qt::Key_0);
        QCOMPARE(enabledNewBoxes(), 0);
        // The text is 6173 again, but the earlier match is not remembered: the boxes stay disabled
        // until the next pause has checked it.
        QTest::keyClick(oldBox, Qt::Key_Backspace);
        QCOMPARE(enabledNewBoxes(), 0);
        QTRY_COMPARE(enabledNewBoxes(), 2);
    }
};

TOLVANE_TEST(UserWindowsTest)
#include "UserWindowsTest.moc"

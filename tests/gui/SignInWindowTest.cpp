/*
 * Signs users in through the real window against an encrypted user store in a temporary run
 * directory. A test usually writes the store, opens the window, types or clicks, and then compares
 * the recorded messages, the program state and the stored values. The store has to be written
 * before the window is opened, because the window fills its user list and remembered password from
 * it. Ending the program is only a flag in the state here, so the tests can check it and go on
 * running in the same process.
 */
#include "books/SignInWindow.h"
#include "FileBytes.h"
#include "TestRegistry.h"
#include "WindowFixture.h"
#include "app/ProgramSettings.h"
#include "books/BookChooserWindow.h"
#include "platform/EncryptedTextFile.h"
#include "platform/IniFile.h"
#include "store/PasswordDigest.h"
#include "store/UserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tolvane;
using namespace tolvane::test;

namespace {

const QString admin = QStringLiteral("超级管理员");
// Twelve asterisks whatever the password's length: for 6173 the box shows this text and not four
// characters.
const QString mask = QStringLiteral("************");
const QString tryAgain = QStringLiteral("用户口令不正确，请重新输入！");
const QString refused = QStringLiteral("用户口令不正确，请勿非法登录！");

// A run directory, its store and a sign-in window on it.
class Fixture : public WindowFixture<SignInWindow>
{
public:
    // A book, so that the chooser that a sign-in loads does not open the new book window.
    Fixture() { QDir(run.path()).mkpath(QStringLiteral("data/帐一/帐一")); }
    ~Fixture()
    {
        // Both windows work on the run's state, a member of the base class, so they go before it
        // does. The pointers become null when a window has deleted itself, and deleting null does
        // nothing.
        delete window.data();
        delete run.state->bookChooserWindow.data();
    }

    AppState &state() { return *run.state; }
    QString storePath() const { return run.file(QStringLiteral("system.dat")); }

    // The default password is the one the settings start with. A test passes another one to get a
    // store that the program cannot decipher.
    void writeStore(const QString &text, const QString &password = QStringLiteral("wapriz"))
    {
        QCOMPARE(EncryptedTextFile::write(storePath(), password, text), EncryptedTextFile::Status::Ok);
    }
    QByteArray storeBytes() const { return fileBytes(storePath()); }
    QStringList sections() const
    {
        QStringList names;
        listStoreSections(storePath(), QStringLiteral("wapriz"), names);
        return names;
    }
    QString stored(const QString &user, const QString &key) const
    {
        // The fallback text keeps a missing key apart from a key with an empty value, so a
        // comparison fails visibly if nothing was stored.
        return readStoreValue(storePath(), QStringLiteral("wapriz"), user, key, QStringLiteral("(none)"));
    }

    SignInWindow *open(SignInWindow::Mode mode = SignInWindow::Mode::FirstStart)
    {
        // There is no call to show(): the window decides in its constructor whether to appear, and
        // tests check the result with isVisible().
        window = new SignInWindow(state(), mode);
        return window;
    }
    QComboBox *users() const { return control<QComboBox>("用户组合框"); }
    QLineEdit *passwordBox() const { return control<QLineEdit>("口令编辑框"); }
    QCheckBox *rememberBox() const { return control<QCheckBox>("选择框1"); }
    QPushButton *signInButton() const { return control<QPushButton>("登录按钮"); }
    QPushButton *cancelButton() const { return control<QPushButton>("取消按钮"); }

    void signIn(const QString &typed)
    {
        // A null text leaves the box as the window filled it, which is how a test submits the mask
        // of a remembered password.
        if (!typed.isNull())
            passwordBox()->setText(typed);
        signInButton()->click();
    }
    bool windowDestroyed() const
    {
        // A window closed with deleteLater lives on until its deferred delete event is handled. No
        // event loop runs between the test's steps, so the event is delivered here before the
        // pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
};

// The program's ending must leave later modal loops working.
bool laterLoopsStillRun()
{
    QEventLoop loop;
    // The code 7 can come only from this timer. A loop that refuses to run or is ended by a quit
    // returns another value.
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    return loop.exec() == 7;
}

} // namespace

class SignInWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void settingsAreCreatedWithTheirDefaults()
    {
        TempRunDirectory run;
        const QString ini = ProgramSettings::filePath(run.path());
        // One of the two settings is written beforehand, so loading must keep it and add just the
        // missing one, both in the result and in the file.
        QVERIFY(IniFile::writeValue(
            ini, QStringLiteral("settings"), QStringLiteral("storePassword"), QStringLiteral("kept")));
        const ProgramSettings settings = ProgramSettings::load(run.path());
        QCOMPARE(settings.storePassword, QStringLiteral("kept"));
        QCOMPARE(settings.initialAdminPassword, QStringLiteral("6173"));
        QCOMPARE(IniFile::value(ini, QStringLiteral("settings"), QStringLiteral("initialAdminPassword")),
            QStringLiteral("6173"));

        // With the file gone, loading must create it again with both defaults.
        QVERIFY(QFile::remove(ini));
        QCOMPARE(ProgramSettings::load(run.path()).storePassword, QStringLiteral("wapriz"));
        QCOMPARE(
            IniFile::value(ini, QStringLiteral("settings"), QStringLiteral("storePassword")), QStringLiteral("wapriz"));
        QCOMPARE(IniFile::value(ini, QStringLiteral("settings"), QStringLiteral("initialAdminPassword")),
            QStringLiteral("6173"));
    }

    void storeWithoutUserGetsTheAdministrator_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QStringList>("sectionsAfter");
        // A null store text means that no file is written at all; the second row has a file whose
        // only section is not a user.
        QTest::newRow("no system.dat") << QString() << QStringList {admin};
        QTest::newRow("only 分类信息") << QStringLiteral("[分类信息]\r\n类别=1\r\n")
                                       << QStringList {QStringLiteral("分类信息"), admin};
    }

    void storeWithoutUserGetsTheAdministrator()
    {
        QFETCH(QString, store);
        QFETCH(QStringList, sectionsAfter);
        Fixture f;
        if (!store.isNull())
            f.writeStore(store);
        f.open();
        QVERIFY(f.run.prompter.shown.isEmpty());
        // The administrator is added behind the sections that were there, so 分类信息 must survive and
        // must not appear among the users.
        QCOMPARE(f.sections(), sectionsAfter);
        QCOMPARE(f.users()->count(), 1);
        QCOMPARE(f.users()->currentText(), admin);
        QCOMPARE(f.passwordBox()->text(), QString());
        QCOMPARE(f.passwordBox()->echoMode(), QLineEdit::Password);
        QVERIFY(!f.rememberBox()->isChecked());
        // The label tells the initial password, so it has to agree with the 6173 that signs in
        // below.
        QCOMPARE(f.control<QLabel>("透明标签4")->text(), QStringLiteral("（初始：6173）"));
        QCOMPARE(f.control<QTimer>("时钟1")->interval(), 5000);
        QVERIFY(f.window->isVisible());

        // The administrator's password is kept as a salted hash, never as its text.
        const QString hash = f.stored(admin, QStringLiteral("口令"));
        QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));

        f.signIn(QStringLiteral("6173"));
        QVERIFY(f.run.prompter.shown.isEmpty());
        // After a successful sign-in the chooser takes over: it is loaded, the sign-in window
        // destroys itself, and the program must not be marked as ending.
        QCOMPARE(f.state().currentUser, admin);
        QVERIFY(f.state().isBookChooserLoaded());
        QVERIFY(f.windowDestroyed());
        QVERIFY(!f.state().isEnding());
        // The box was never ticked, and the sign-in stores that choice as 假 for the next start.
        QCOMPARE(f.stored(admin, QStringLiteral("保存口令")), QStringLiteral("假"));
    }

    void thirdWrongPasswordClosesTheWindow_data()
    {
        QTest::addColumn<bool>("chooserLoaded");
        QTest::newRow("first start: the program ends") << false;
        QTest::newRow("re-login: only the window closes") << true;
    }

    void thirdWrongPasswordClosesTheWindow()
    {
        QFETCH(bool, chooserLoaded);
        Fixture f;
        // A chooser that is already loaded stands for a program in use, where failing to sign in
        // again must not end it.
        if (chooserLoaded)
            BookChooserWindow::load(f.state());
        f.open(chooserLoaded ? SignInWindow::Mode::ReLogin : SignInWindow::Mode::FirstStart);

        // The wrong texts are close to 6173 on purpose: 61730 begins with the right password, so a
        // comparison of the beginning only would let it in.
        f.signIn(QStringLiteral("0000"));
        f.signIn(QStringLiteral("6172"));
        QVERIFY(!f.windowDestroyed());
        // The count of failures is held in the program state and not in the window; two failures
        // leave the window open.
        QCOMPARE(f.state().failedSignIns, 2);
        f.signIn(QStringLiteral("61730"));

        QCOMPARE(f.run.prompter.texts(), (QStringList {tryAgain, tryAgain, refused}));
        QCOMPARE(f.run.prompter.shown[0].flags, int(MessageFlag::IconInformation));
        QCOMPARE(f.run.prompter.shown[2].flags, int(MessageFlag::IconExclamation));
        for (const ScriptedPrompter::Shown &shown : std::as_const(f.run.prompter.shown))
            QCOMPARE(shown.caption, QStringLiteral("错误"));
        QVERIFY(f.windowDestroyed());
        // The two rows are opposites: without a chooser nothing is left to work with and the
        // program ends, with one the program goes on and the chooser stays loaded.
        QCOMPARE(f.state().isEnding(), !chooserLoaded);
        QCOMPARE(f.state().isBookChooserLoaded(), chooserLoaded);
        QVERIFY(f.state().currentUser.isEmpty());
        QVERIFY(laterLoopsStillRun());
    }

    void rememberedPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<bool>("signedIn");
        // A null typed text submits the mask as it stands. In the second row 1234 replaces the
        // mask and is checked like any password, so remembering does not excuse a wrong text.
        QTest::newRow("box untouched") << QString() << false << true;
        QTest::newRow("other text is checked") << QStringLiteral("1234") << false << false;
        QTest::newRow("the password typed") << QStringLiteral("6173") << false << true;
        QTest::newRow("unticked before signing in") << QString() << true << true;
    }

    void rememberedPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, untick);
        QFETCH(bool, signedIn);
        Fixture f;
        // The store is written with a ready digest and 保存口令=真, so the window opens as it would
        // after an earlier sign-in with the box ticked.
        f.writeStore(QStringLiteral("[超级管理员]\r\n口令=") + passwordDigest(QStringLiteral("6173"))
            + QStringLiteral("\r\n保存口令=真\r\n"));
        f.open();
        QVERIFY(f.rememberBox()->isChecked());
        QCOMPARE(f.passwordBox()->text(), mask);

        // Unticking changes only what is stored for the next time. The mask still signs in now,
        // and 假 is written afterwards.
        if (untick)
            f.rememberBox()->setChecked(false);
        f.signIn(typed);
        QCOMPARE(f.run.prompter.texts(), signedIn ? QStringList() : QStringList {tryAgain});
        // A refused sign-in must leave the current user empty.
        QCOMPARE(f.state().currentUser, signedIn ? admin : QString());
        if (signedIn)
            QCOMPARE(f.stored(admin, QStringLiteral("保存口令")), untick ? QStringLiteral("假") : QStringLiteral("真"));
    }

    void choosingAUserShowsItsRememberedPassword()
    {
        Fixture f;
        f.writeStore(QStringLiteral("[超级管理员]\r\n口令=") + passwordDigest(QStringLiteral("6173"))
            + QStringLiteral("\r\n保存口令=真\r\n[张三]\r\n口令=") + passwordDigest(QStringLiteral("123"))
            + QStringLiteral("\r\n"));
        f.open();
        QCOMPARE(f.users()->count(), 2);

        // The arrow key changes the user as a person would: unlike setCurrentIndex, it makes the
        // combo box emit activated as well.
        QTest::keyClick(f.users(), Qt::Key_Down);
        QCOMPARE(f.users()->currentText(), QStringLiteral("张三"));
        QVERIFY(!f.rememberBox()->isChecked());
        QCOMPARE(f.passwordBox()->text(), QString());

        // The mask stands for the remembered user's hash only, never for another user's password.
        f.signIn(mask);
        QCOMPARE(f.run.prompter.texts(), QStringList {tryAgain});

        // Going back must show the mask and the tick again, although another user's empty box was
        // shown and one attempt failed in between.
        QTest::keyClick(f.users(), Qt::Key_Up);
        QVERIFY(f.rememberBox()->isChecked());
        QCOMPARE(f.passwordBox()->text(), mask);
        f.signIn(QString());
        QCOMPARE(f.state().currentUser, admin);
    }

    void userWithoutHashCannotSignIn()
    {
        Fixture f;
        // 李四 has the remember mark but no 口令 key, so the window shows a mask that has no hash
        // behind it.
        f.writeStore(QStringLiteral("[超级管理员]\r\n口令=") + passwordDigest(QStringLiteral("6173"))
            + QStringLiteral("\r\n[李四]\r\n保存口令=真\r\n"));
        f.open();
        QTest::keyClick(f.users(), Qt::Key_Down);
        QCOMPARE(f.users()->currentText(), QStringLiteral("李四"));
        QCOMPARE(f.passwordBox()->text(), mask);

        // Tries the mask, an empty text and the administrator's password. Each must count as a
        // wrong password, so the third one gives the final refusal and ends the program.
        f.signIn(QString());
        f.signIn(QStringLiteral(""));
        f.signIn(QStringLiteral("6173"));
        QCOMPARE(f.run.prompter.texts(), (QStringList {tryAgain, tryAgain, refused}));
        QVERIFY(f.state().currentUser.isEmpty());
        QVERIFY(f.state().isEnding());
    }

    void undecipherableStoreIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A null array selects the store written with another password. The empty file row uses an
        // empty array that is not null, so it takes the branch that writes the content as it is.
        QTest::newRow("other store password") << QByteArray();
        QTest::newRow("not a store") << QByteArray("[超级管理员]\r\n口令=1\r\n");
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("cut short") << QByteArray("<cut>"); // a store of this password without its last bytes
    }

    void undecipherableStoreIsReportedAndKept()
    {
        QFETCH(QByteArray, content);
        Fixture f;
        if (content.isNull()) {
            f.writeStore(QStringLiteral("[张三]\r\n口令=x\r\n"), QStringLiteral("other"));
        } else if (content == "<cut>") {
            f.writeStore(QStringLiteral("[张三]\r\n口令=x\r\n"));
            // A valid store is written first and then rewritten without its last five bytes, so
            // its beginning is intact and only the end is missing.
            const QByteArray whole = f.storeBytes();
            QFile file(f.storePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole.left(whole.size() - 5));
        } else {
            QFile file(f.storePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Taken after the inner blocks have closed their QFile, since closing is what puts the
        // last written bytes on disk.
        const QByteArray before = f.storeBytes();

        f.open();
        QCOMPARE(f.run.prompter.texts(), QStringList {QStringLiteral("用户信息文件无法读取，程序将被关闭。")});
        QCOMPARE(f.run.prompter.shown[0].flags, int(MessageFlag::IconStop));
        QCOMPARE(f.run.prompter.shown[0].caption, QStringLiteral("错误"));
        QVERIFY(f.state().isEnding());
        QVERIFY(!f.window->isVisible());
        // The file must be the same byte for byte: creating a fresh store over an unreadable one
        // would lose its users.
        QCOMPARE(f.storeBytes(), before);
        QVERIFY(laterLoopsStillRun());
    }

    void keyboardDrivesTheDefaultButtons()
    {
        Fixture f;
        f.open();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.signInButton()->isDefault());

        f.passwordBox()->setText(QStringLiteral("bad"));
        // Return in the password box has to press the sign-in button, so the wrong text gives the
        // usual message.
        QTest::keyClick(f.passwordBox(), Qt::Key_Return);
        QCOMPARE(f.run.prompter.texts(), QStringList {tryAgain});

        // The focus events are sent directly, so the test does not depend on the desktop making
        // the window active.
        QFocusEvent toCancel(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f.cancelButton(), &toCancel);
        QVERIFY(f.cancelButton()->isDefault());
        QVERIFY(!f.signInButton()->isDefault());

        // With this reason a line edit does not select its text by itself, so the selection
        // checked below is the window's doing.
        QFocusEvent toPassword(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(f.passwordBox(), &toPassword);
        QVERIFY(f.signInButton()->isDefault());
        QVERIFY(!f.cancelButton()->isDefault());
        QCOMPARE(f.passwordBox()->selectedText(), QStringLiteral("bad"));

        // Escape acts as cancelling: on a first start it destroys the window and ends the program.
        // The one message counted is from the wrong password above.
        QTest::keyClick(f.window, Qt::Key_Escape);
        QVERIFY(f.windowDestroyed());
        QVERIFY(f.state().isEnding());
        QCOMPARE(f.run.prompter.shown.size(), 1);
    }
};

TOLVANE_TEST(SignInWindowTest)
#include "SignInWindowTest.moc"

/*
 * Drives adding and deleting users, changing a password, and backing up and restoring the user
 * store, against an enciphered store in a temporary run directory. Message boxes and the file
 * chooser are scripted, so a test queues the answers and paths before the call that asks for them.
 * After the call it compares up to three things: the boxes shown, the store on disk and the
 * AppState in memory. The data-driven tests put two mistakes into one row where they want to prove
 * which check comes first.
 */
#include "books/UserAdministration.h"
#include "FileBytes.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "books/SignIn.h"
#include "books/UserAccounts.h"
#include "platform/EncryptedTextFile.h"
#include "store/PasswordDigest.h"
#include "store/UserStore.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// The administrator is known by this name alone: it heads the first section of a fresh store and
// is the current user of a new Fixture.
const QString admin = QStringLiteral("超级管理员");
const QString notAdministrator = QStringLiteral("你不是默认管理员，不能执行此操作，请用默认管理员的身份重新登录！");
const QString notABackup = QStringLiteral("所选文件不是有效的用户信息备份文件，用户信息未作改动。");
const QString restored = QStringLiteral("用户信息还原完成！请重新运行本程序。");
// Held as int because the data columns and the recorded boxes carry flags as int, and QCOMPARE
// wants the same type on both sides.
constexpr int info = int(MessageFlag::IconInformation);
constexpr int stop = int(MessageFlag::IconStop);

// A run directory whose store holds the administrator (password 6173) and the given users, with the
// administrator signed in. The other users' hashes are placeholders: no test signs them in.
class Fixture
{
public:
    // The given users follow the administrator in their order, so Fixture({Tom}) gives the
    // sections 超级管理员, Tom. A failing check in here is recorded and returns from the constructor
    // only; the test body still runs.
    explicit Fixture(const QStringList &others = {})
    {
        QCOMPARE(SignIn::prepareUserStore(state()), SignIn::StoreStart::Ready);
        for (const QString &user : others) {
            // This writes to the store, and the line below appends the same name to the list in
            // memory. The two have to agree, because addUserChecksInOrder compares both with one
            // starting list.
            QVERIFY(storeAddedUserDigest(state(), user, QStringLiteral("x")));
            state().userNames << user;
        }
        state().currentUser = admin;
    }

    AppState &state() { return *run.state; }
    ScriptedPrompter &prompter() { return run.prompter; }
    QString storePath() const { return run.file(QStringLiteral("system.dat")); }
    QByteArray storeBytes() const { return fileBytes(storePath()); }
    // Read from the disk at each call, so a test sees what was written and not what userNames
    // claims. The names come in file order, duplicates included, which lets the tests check where
    // a new user lands.
    QStringList sections() const
    {
        QStringList names;
        listStoreSections(storePath(), QStringLiteral("wapriz"), names);
        return names;
    }
    // Files beside the store other than itself: a failed restore must leave no temporary file behind.
    QStringList strayFiles() const
    {
        // QDir::Files leaves folders out, so a backup kept in a subfolder such as 备份 does not
        // count as stray. A test that puts its backup right beside the store would find it listed
        // here.
        QStringList files = QDir(run.path()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("system.dat"));
        return files;
    }

    TempRunDirectory run;
};

// The boxes typed into, then the form's answer: its message, flags and caption, and the box that gets the focus.
void addFormColumns(const char *first, const char *second)
{
    // The two parameters name the first two boxes, since the add form and the password form differ
    // only there. Rows must stream their values in the order of these columns; a column added by
    // the caller afterwards takes the last value of the row.
    QTest::addColumn<QString>(first);
    QTest::addColumn<QString>(second);
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("selectText");
}

} // namespace

// QTest runs a slot once for each row of the slot with the same name plus _data, or once if there
// is none. Each run builds its own Fixture, so no change to a store or a user list carries over to
// the next.
class UserAdministrationTest : public QObject
{
    Q_OBJECT
private slots:
    void addUserChecksInOrder_data()
    {
        addFormColumns("name", "password"); // an empty message: the user is added
        // The name expected in the store, which may differ from the one typed. Refused rows leave
        // it empty, and it is not read for them.
        QTest::addColumn<QString>("stored");

        const QString err = QStringLiteral("错误");
        const int name = int(UserFormBox::Name);
        const int password = int(UserFormBox::Password);
        const int unchanged = int(UserFormBox::Unchanged);
        const QString brackets = QStringLiteral("用户名不能包含“[”或“]”，请重新输入用户名！");
        const QString mismatch = QStringLiteral("密码复核错误，请重新设置密码！");
        // Three blanks count as empty, so the name is judged after trimming. The passwords \"1\"
        // and \"2\" differ as well, yet the message is about the name, which shows that the name
        // is checked before the confirmation.
        QTest::newRow("empty name") << QStringLiteral("   ") << "1"
                                    << "2" << QStringLiteral("用户名不能为空，请输入用户名！") << info << err << name
                                    << true << QString();
        // \"  李四 \" goes into the store as \"李四\". A success shows no box, hence the flags of 0
        // and the empty caption, and puts the focus back on the name.
        QTest::newRow("name stored trimmed")
            << QStringLiteral("  李四 ") << "p"
            << "p" << QString() << 0 << QString() << name << false << QStringLiteral("李四");
        // Again the passwords differ, so the search for duplicates also comes before the
        // confirmation. Unlike the other refusals of a name, this one leaves the focus where it is
        // and selects nothing.
        QTest::newRow("duplicate, exactly") << QStringLiteral("Tom") << "1"
                                            << "2" << QStringLiteral("用户名“Tom”已经存在，请勿重复添加！") << info
                                            << err << unchanged << false << QString();
        // Trimming and ignoring case turn \" tOM \" into the Tom of the Fixture, but the message
        // quotes the text with its blanks and its case as typed.
        QTest::newRow("duplicate by case, quoted as typed")
            << QStringLiteral(" tOM ") << "1"
            << "1" << QStringLiteral("用户名“ tOM ”已经存在，请勿重复添加！") << info << err << unchanged << false
            << QString();
        // A section of the store is headed by the user's name in square brackets, so a bracket
        // inside the name would blur where the header ends. This row has one at both ends, the
        // next one in the middle.
        QTest::newRow("[x]") << QStringLiteral("[x]") << "1"
                             << "2" << brackets << info << err << name << true << QString();
        QTest::newRow("a]b") << QStringLiteral("a]b") << "1"
                             << "1" << brackets << info << err << name << true << QString();
        // The store can hold a section of this name that is no user:
        // restoreRefusesWhatIsNoUserStore has a store with that section alone turned down. A user
        // of that name could not be told from it.
        QTest::newRow("分类信息") << QStringLiteral("分类信息") << "1"
                                  << "1" << QStringLiteral("“分类信息”不能用作用户名，请重新输入用户名！") << info
                                  << err << name << true << QString();
        // The store text is made of lines, so a break within a name would split its section header
        // in two.
        QTest::newRow("line break") << QStringLiteral("a\nb") << "1"
                                    << "1" << QStringLiteral("用户名不能包含控制字符，请重新输入用户名！") << info
                                    << err << name << true << QString();
        QTest::newRow("confirmation differs") << QStringLiteral("王五") << "1"
                                              << "2" << mismatch << stop << QString() << password << false << QString();
        // An empty password against \"2\" is both empty and unconfirmed, and the mismatch is what
        // gets reported. The check for an empty password is thus reached when both boxes are
        // empty, as in the next row.
        QTest::newRow("confirmation checked before empty")
            << QStringLiteral("王五") << ""
            << "2" << mismatch << stop << QString() << password << false << QString();
        QTest::newRow("empty password") << QStringLiteral("王五") << ""
                                        << "" << QStringLiteral("用户口令不能为空，请重新输入用户口令！") << info << err
                                        << password << true << QString();
    }

    void addUserChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(int, flags);
        QFETCH(QString, caption);
        QFETCH(int, focus);
        QFETCH(bool, selectText);
        QFETCH(QString, stored);
        Fixture f({QStringLiteral("Tom")});
        // Taken once and used for both the sections and userNames, which start out equal: 超级管理员,
        // Tom.
        const QStringList before = f.sections();

        const UserFormResult result = addUser(f.state(), f.prompter(), name, password, confirmation);
        QCOMPARE(result.done, message.isEmpty());
        QCOMPARE(int(result.focus), focus);
        QCOMPARE(result.selectText, selectText);
        if (message.isEmpty()) {
            QVERIFY(f.prompter().shown.isEmpty());
            // The new user has to come last, in the store as well as in memory, so the order is
            // checked along with the content.
            QCOMPARE(f.sections(), before + QStringList {stored});
            QCOMPARE(f.state().userNames, before + QStringList {stored});
            // The digest is read back from the store and tried with the typed password. The last
            // check makes sure that the password itself was not stored as plain text.
            const QString hash = readStoredPasswordDigest(f.state(), stored);
            QVERIFY(passwordMatches(password, hash));
            QVERIFY(hash != password);
        } else {
            // Compared before shown[0] is read, as this also proves that exactly one box was
            // shown.
            QCOMPARE(f.prompter().texts(), QStringList {message});
            QCOMPARE(f.prompter().shown[0].flags, flags);
            QCOMPARE(f.prompter().shown[0].caption, caption);
            QCOMPARE(f.sections(), before);
            QCOMPARE(f.state().userNames, before);
        }
    }

    void onlyTheAdministratorAdministers_data()
    {
        // Picks the call under test further down; \"require\" stands for adding and deleting,
        // which take no separate row of their own.
        QTest::addColumn<QString>("action");
        QTest::newRow("add or delete user") << "require";
        QTest::newRow("back up") << "backup";
        QTest::newRow("restore") << "restore";
    }

    void onlyTheAdministratorAdministers()
    {
        QFETCH(QString, action);
        Fixture f({QStringLiteral("张三")});
        QVERIFY(isAdministrator(f.state()));
        QVERIFY(requireAdministrator(f.state(), f.prompter()));
        QVERIFY(f.prompter().shown.isEmpty());

        // Switching the name in memory is enough, since the check goes by currentUser. The calls
        // above, made as the administrator, passed without a box.
        f.state().currentUser = QStringLiteral("张三");
        QVERIFY(!isAdministrator(f.state()));
        const QString backup = f.run.file(QStringLiteral("users.usb"));
        // A path and a Yes are at hand, so nothing but the check of the user can stop the backup
        // or the restore. Without them an unchanged store would prove little.
        f.run.fileChooser.paths << backup;
        f.prompter().answerNext(MessageAnswer::Yes);
        const QByteArray before = f.storeBytes();
        if (action == QLatin1String("require"))
            QVERIFY(!requireAdministrator(f.state(), f.prompter()));
        else if (action == QLatin1String("backup"))
            backupUserStore(f.state(), f.prompter(), f.run.fileChooser);
        else
            restoreUserStore(f.state(), f.prompter(), f.run.fileChooser);

        QCOMPARE(f.prompter().texts(), QStringList {notAdministrator});
        QCOMPARE(f.prompter().shown[0].flags, info);
        QCOMPARE(f.prompter().shown[0].caption, QString());
        // The chooser records a title whenever it is asked, so an empty list means the refusal
        // came before the choice of a file.
        QVERIFY(f.run.fileChooser.titles.isEmpty());
        QVERIFY(!QFile::exists(backup));
        QCOMPARE(f.storeBytes(), before);
        QVERIFY(!f.state().isEnding());
    }

    void deleteUserAsksThenDeletes()
    {
        Fixture f({QStringLiteral("张三"), QStringLiteral("李四")});
        // The administrator is left out of this list, and deleteUser takes an index into it, not
        // into userNames: 0 means 张三 here, though 张三 stands at 1 in the store.
        QCOMPARE(deletableUsers(f.state()), (QStringList {QStringLiteral("张三"), QStringLiteral("李四")}));

        f.prompter().answerNext(MessageAnswer::Cancel);
        QCOMPARE(deleteUser(f.state(), f.prompter(), 0), UserDeletion::Cancelled);
        QCOMPARE(f.prompter().texts(), QStringList {QStringLiteral("真的要删除用户张三吗？")});
        QCOMPARE(f.prompter().shown[0].flags, int(MessageFlag::OkCancel | MessageFlag::IconQuestion));
        QCOMPARE(f.prompter().shown[0].caption, QStringLiteral("删除用户"));
        // The administrator and both users are still there after Cancel.
        QCOMPARE(f.sections().size(), 3);

        f.prompter().clear();
        // No answer is queued this time, so the question gets its default. Its flags name no other
        // default button, which makes that OK, and the deletion goes through.
        QCOMPARE(deleteUser(f.state(), f.prompter(), 0), UserDeletion::Deleted);
        QCOMPARE(f.prompter().texts(), QStringList {QStringLiteral("真的要删除用户张三吗？")});
        QCOMPARE(f.sections(), (QStringList {admin, QStringLiteral("李四")}));
        QCOMPARE(f.state().userNames, f.sections());
        QVERIFY(!f.state().isEnding());
    }

    void deletingTheSignedInUserEndsTheProgram()
    {
        // Only a store that holds the administrator's name twice lets the signed-in user be offered.
        Fixture f({QStringLiteral("张三")});
        QVERIFY(EncryptedTextFile::write(f.storePath(), QStringLiteral("wapriz"),
                    QStringLiteral("[超级管理员]\r\n口令=x\r\n[张三]\r\n口令=x\r\n[超级管理员]\r\n口令=y\r\n"))
            == EncryptedTextFile::Status::Ok);
        // The store was rewritten behind the back of the AppState, so the names have to be loaded
        // again. The repeated name counts, which gives 3.
        QCOMPARE(loadUserNames(f.state()), 3);

        // Of 超级管理员, 张三, 超级管理员 the list on offer drops the first, so index 1 is the second 超级管理员.
        // Its name equals currentUser, hence the different result and the second box.
        QCOMPARE(deleteUser(f.state(), f.prompter(), 1), UserDeletion::CurrentUserDeleted);
        QCOMPARE(f.prompter().texts(),
            (QStringList {QStringLiteral("真的要删除用户超级管理员吗？"),
                QStringLiteral("当前登录用户被删除，程序将被关闭。请重新运行本程序并以其他用户身份登录。")}));
        QCOMPARE(f.prompter().shown[1].caption, QString());
        // One entry goes, not every entry of that name: the administrator at the front stays.
        QCOMPARE(f.state().userNames, (QStringList {admin, QStringLiteral("张三")}));
        QVERIFY(f.state().isEnding());
    }

    void changePasswordChecksInOrder_data()
    {
        addFormColumns("oldPassword", "newPassword"); // an empty message: the password is changed
        // \"617\" lacks the last digit of 6173, so a mere beginning of the password does not pass.
        // The new passwords \"a\" and \"b\" differ too, which shows that the old password is
        // checked first.
        QTest::newRow("wrong old password first")
            << "617"
            << "a"
            << "b" << QStringLiteral("原始口令错误，请重新输入。如果你不知道原始口令，你将无权修改。") << info
            << QStringLiteral("警告") << int(UserFormBox::OldPassword) << true;
        // The new password is empty and unconfirmed at once, and the mismatch wins, as it does
        // when adding a user. Here, however, the focus goes to the confirmation and not to the
        // password.
        QTest::newRow("confirmation differs") << "6173"
                                              << ""
                                              << "b" << QStringLiteral("新密码复核错误，请重新设置密码！") << stop
                                              << QString() << int(UserFormBox::Confirmation) << false;
        QTest::newRow("empty new password") << "6173"
                                            << ""
                                            << "" << QStringLiteral("用户口令不能为空，请重新输入用户新口令！") << info
                                            << QStringLiteral("错误") << int(UserFormBox::NewPassword) << true;
        QTest::newRow("changed") << "6173"
                                 << "新口令"
                                 << "新口令" << QString() << 0 << QString() << int(UserFormBox::Unchanged) << false;
    }

    void changePasswordChecksInOrder()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(int, flags);
        QFETCH(QString, caption);
        QFETCH(int, focus);
        QFETCH(bool, selectText);
        Fixture f;
        // changePassword is handed the stored digest and compares the old password with it, so it
        // must be read before the call. It also serves below to tell whether the store was
        // changed.
        const QString stored = readStoredPasswordDigest(f.state(), admin);

        const UserFormResult result
            = changePassword(f.state(), f.prompter(), stored, oldPassword, newPassword, confirmation);
        QCOMPARE(result.done, message.isEmpty());
        QCOMPARE(int(result.focus), focus);
        QCOMPARE(result.selectText, selectText);
        QCOMPARE(f.prompter().texts(), message.isEmpty() ? QStringList() : QStringList {message});
        if (!message.isEmpty()) {
            QCOMPARE(f.prompter().shown[0].flags, flags);
            QCOMPARE(f.prompter().shown[0].caption, caption);
            QCOMPARE(readStoredPasswordDigest(f.state(), admin), stored);
            // Refused rows end here with the digest unchanged; the rest is for the row that
            // succeeds.
            return;
        }
        QVERIFY(readStoredPasswordDigest(f.state(), admin) != stored);
        // Signing in shows that the change reached the store: the old password is turned down and
        // the new one, which is not ASCII, gets in.
        QCOMPARE(
            SignIn::attempt(f.state(), admin, QStringLiteral("6173"), false).outcome, SignIn::Outcome::WrongPassword);
        QCOMPARE(SignIn::attempt(f.state(), admin, newPassword, false).outcome, SignIn::Outcome::SignedIn);
    }

    void backupThenRestoreRoundTrip()
    {
        Fixture f({QStringLiteral("张三")});
        // Kept in a subfolder so that strayFiles, which looks only beside the store, can be
        // expected empty at the end.
        const QString backup = f.run.file(QStringLiteral("备份/users.usb"));
        QVERIFY(QDir(f.run.path()).mkpath(QStringLiteral("备份")));
        QVERIFY(QFile(backup).open(QIODevice::WriteOnly)); // an existing file is replaced
        const QByteArray original = f.storeBytes();

        f.run.fileChooser.paths << backup;
        backupUserStore(f.state(), f.prompter(), f.run.fileChooser);
        QCOMPARE(f.run.fileChooser.titles, QStringList {QStringLiteral("请选择要备份到的文件名：")});
        QCOMPARE(
            f.prompter().texts(), QStringList {QStringLiteral("用户信息备份完成！你可以在以后使用其还原用户信息。")});
        QCOMPARE(f.prompter().shown[0].caption, QStringLiteral("备份完成"));
        // The backup is a copy byte for byte, still enciphered, and not a fresh writing of the
        // same users.
        QCOMPARE(fileBytes(backup), original);

        // Makes the store differ from the backup. Otherwise the restore would have nothing to undo
        // and the comparison at the end would hold without it.
        QVERIFY(deleteStoredUser(f.state(), QStringLiteral("张三")));
        QVERIFY(f.storeBytes() != original);

        f.prompter().clear();
        f.run.fileChooser.titles.clear();
        // The warning has No as its default, so a Yes must be queued or the restore stops there.
        f.prompter().answerNext(MessageAnswer::Yes);
        f.run.fileChooser.paths << backup;
        restoreUserStore(f.state(), f.prompter(), f.run.fileChooser);
        QCOMPARE(f.run.fileChooser.titles, QStringList {QStringLiteral("请选择备份的用户信息文件名：")});
        QCOMPARE(f.prompter().shown.size(), 2);
        const ScriptedPrompter::Shown warning = f.prompter().shown[0];
        // DefaultButton2 makes the second button, No, the default, so pressing Enter without
        // reading does not overwrite the store.
        QCOMPARE(warning.flags, int(MessageFlag::YesNo) | info | int(MessageFlag::DefaultButton2));
        QCOMPARE(warning.caption, QString());
        const QStringList lines = warning.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("    强烈建议你在还原用户信息之前，先备份现有用户信息。"));
        QCOMPARE(lines[2], QStringLiteral("    你确定现在开始从备份文件还原用户信息吗？"));
        QCOMPARE(f.prompter().shown[1].text, restored);
        QCOMPARE(f.prompter().shown[1].caption, QString());
        QCOMPARE(f.storeBytes(), original);
        // A finished restore ends the program, since the user list in memory was read from the
        // store that has just been replaced.
        QVERIFY(f.state().isEnding());
        QVERIFY(f.strayFiles().isEmpty());
    }

    void backupStopsWithoutATarget_data()
    {
        QTest::addColumn<bool>("chooseFolder");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no file chosen") << false << QStringList() << QString();
        QTest::newRow("a folder cannot be replaced")
            << true << QStringList {QStringLiteral("用户信息备份失败！请检查你设置的备份文件是否可写。")}
            << QStringLiteral("错误");
    }

    void backupStopsWithoutATarget()
    {
        QFETCH(bool, chooseFolder);
        QFETCH(QStringList, messages);
        QFETCH(QString, caption);
        Fixture f;
        // With no path queued the chooser comes back with nothing, and the backup stops without a
        // word. The folder data stands for a target that exists but cannot be written as a file.
        if (chooseFolder)
            f.run.fileChooser.paths << f.run.file(QStringLiteral("data"));
        backupUserStore(f.state(), f.prompter(), f.run.fileChooser);
        QCOMPARE(f.prompter().texts(), messages);
        if (!messages.isEmpty())
            QCOMPARE(f.prompter().shown[0].caption, caption);
        QVERIFY(QFileInfo(f.run.file(QStringLiteral("data"))).isDir());
    }

    void restoreRefusesWhatIsNoUserStore_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // written as they are
        QTest::addColumn<QString>("text"); // or enciphered under the password
        QTest::addColumn<QString>("password");
        // QByteArray is spelled out because a plain string literal would go into the row as a
        // QString. The blank after \\x01 also ends the hex escape, which would otherwise swallow
        // any hex digits that follow.
        QTest::newRow("random bytes") << QByteArray("TLVS\x01 not a store at all, just bytes") << QString()
                                      << QString();
        // QByteArray(\"\") is empty but not null, so a file of zero bytes is written. The null
        // QByteArray() in the last row writes none.
        QTest::newRow("empty file") << QByteArray("") << QString() << QString();
        QTest::newRow("store under another password")
            << QByteArray() << QStringLiteral("[超级管理员]\r\n口令=x\r\n") << QStringLiteral("other");
        // Right password and readable text, but no section for a user, so deciphering alone does
        // not make a file acceptable.
        QTest::newRow("store without a user")
            << QByteArray() << QStringLiteral("[分类信息]\r\n类别=1\r\n") << QStringLiteral("wapriz");
        QTest::newRow("empty store") << QByteArray() << QStringLiteral("") << QStringLiteral("wapriz");
        QTest::newRow("missing file") << QByteArray() << QString() << QString();
    }

    void restoreRefusesWhatIsNoUserStore()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, password);
        Fixture f;
        const QString chosen = f.run.file(QStringLiteral("期末备份/chosen.usb"));
        // A password means an enciphered file, otherwise non-null bytes are written raw, and with
        // neither the chosen path stays without a file. The raw file is closed as it leaves its
        // block, so its bytes are on disk before the restore reads them.
        if (!password.isEmpty()) {
            QCOMPARE(EncryptedTextFile::write(chosen, password, text), EncryptedTextFile::Status::Ok);
        } else if (!bytes.isNull()) {
            QFile file(chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QByteArray before = f.storeBytes();

        f.prompter().answerNext(MessageAnswer::Yes);
        f.run.fileChooser.paths << chosen;
        restoreUserStore(f.state(), f.prompter(), f.run.fileChooser);
        // The warning comes first, the refusal second: the file is judged after the user has
        // agreed and chosen.
        QCOMPARE(f.prompter().shown.size(), 2);
        QCOMPARE(f.prompter().shown[1].text, notABackup);
        QCOMPARE(f.prompter().shown[1].caption, QStringLiteral("错误"));
        QCOMPARE(f.storeBytes(), before);
        QVERIFY(f.strayFiles().isEmpty());
        QVERIFY(!f.state().isEnding());
    }

    void restoreAnsweredNoChangesNothing()
    {
        Fixture f;
        const QByteArray before = f.storeBytes();
        f.run.fileChooser.paths << f.storePath();
        restoreUserStore(f.state(), f.prompter(), f.run.fileChooser); // the question's default answer is No
        QCOMPARE(f.prompter().shown.size(), 1);
        // The question comes before the choice of a file, so after a No the queued path is not
        // asked for.
        QVERIFY(f.run.fileChooser.titles.isEmpty());
        QCOMPARE(f.storeBytes(), before);
        QVERIFY(!f.state().isEnding());
    }
};

// The class uses Q_OBJECT within a .cpp file, so the .moc include below has to stay, or its
// meta-object is missing at link time.
TOLVANE_TEST(UserAdministrationTest)
#include "UserAdministrationTest.moc"

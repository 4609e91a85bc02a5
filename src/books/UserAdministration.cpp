/*
 * Carries out the administrator's actions on the user store and the checks behind the user
 * windows. The user functions validate their input, write the store through UserAccounts and only
 * then change state.userNames, so list and store stay in step when a write fails. Backup and
 * restore skip the records and copy the store as raw bytes. Problems are shown through the
 * prompter; the form functions also return which box the window should focus. The order of
 * userNames carries meaning, since its first entry is the default administrator.
 */
#include "books/UserAdministration.h"

#include "app/AppState.h"
#include "books/UserAccounts.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "store/PasswordDigest.h"
#include "store/UserStore.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tolvane {

namespace {

const QString errorCaption = QStringLiteral("错误");
const QString categorySection = QStringLiteral("分类信息");
const QString backupFilter = QStringLiteral("用户信息备份文件(*.usb)|*.usb|所有文件(*.*)|*.*");
const QString backupExtension = QStringLiteral("usb");
constexpr MessageFlags information = MessageFlag::IconInformation;

// Shows the message and builds the "not done" result in one step, so that a failed check can leave
// its caller with a single return.
UserFormResult refuse(Prompter &prompter, const QString &text, MessageFlags flags, const QString &caption,
    UserFormBox focus, bool selectText = false)
{
    prompter.message(text, flags, caption);
    return {false, focus, selectText};
}

bool isKnownUser(const AppState &state, const QString &name)
{
    // The store finds a section without regard to case, so such a name would write into that user's section.
    for (const QString &user : state.userNames)
        if (user.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A refusal text for a name the store cannot keep as a user's section, or "" when the name is fine.
QString nameProblem(const QString &name)
{
    // Brackets mark section headings in the store's text, so a name containing one could not be
    // read back as the same section.
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        return QStringLiteral("用户名不能包含“[”或“]”，请重新输入用户名！");
    // The user list drops this section when it is loaded, so a user of that name would vanish from
    // it.
    if (name == categorySection)
        return QStringLiteral("“分类信息”不能用作用户名，请重新输入用户名！");
    // A line break would split the store's lines and forge a section or a key.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("用户名不能包含控制字符，请重新输入用户名！");
    return QString();
}

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // readAll reports a failure only through error(). Without the check after it, a read that
    // broke off halfway would pass as the whole file and end up in a backup or in the store.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A user store backup deciphers under the store password and holds at least one user.
bool isUserStoreBackup(const AppState &state, const QString &path)
{
    QStringList sections;
    if (!listStoreSections(path, state.storePassword, sections))
        return false;
    // What is left after removing the category section and unnamed sections must be a user. A file
    // with just "分类信息" leaves an empty list and is refused; one more named section makes it
    // acceptable.
    sections.removeOne(categorySection);
    sections.removeAll(QString());
    return !sections.isEmpty();
}

} // namespace

bool isAdministrator(const AppState &state)
{
    // The empty check must come first, because constFirst needs at least one entry. The name
    // comparison is case-sensitive.
    return !state.userNames.isEmpty() && state.currentUser == state.userNames.constFirst();
}

bool requireAdministrator(AppState &state, Prompter &prompter)
{
    if (isAdministrator(state))
        return true;
    prompter.message(QStringLiteral("你不是默认管理员，不能执行此操作，请用默认管理员的身份重新登录！"), information);
    return false;
}

void backupUserStore(AppState &state, Prompter &prompter, FileChooser &files)
{
    if (!requireAdministrator(state, prompter))
        return;
    const std::optional<QString> target
        = files.chooseSaveFile(QStringLiteral("请选择要备份到的文件名："), backupFilter, backupExtension);
    if (!target)
        return;

    const QString failed = QStringLiteral("用户信息备份失败！请检查你设置的备份文件是否可写。");
    const QFileInfo targetInfo(*target);
    // An existing target that is a folder or read-only is refused before the store is read. A
    // target that does not exist yet passes here, and whether it can be created shows when it is
    // written.
    if (targetInfo.exists() && (!targetInfo.isFile() || !targetInfo.isWritable())) {
        prompter.message(failed, information, errorCaption);
        return;
    }
    const std::optional<QByteArray> store = readWhole(state.userStorePath);
    if (!store || !writeWholeFile(*target, *store)) {
        prompter.message(failed, information, QStringLiteral("备份失败"));
        return;
    }
    prompter.message(
        QStringLiteral("用户信息备份完成！你可以在以后使用其还原用户信息。"), information, QStringLiteral("备份完成"));
}

void restoreUserStore(AppState &state, Prompter &prompter, FileChooser &files)
{
    if (!requireAdministrator(state, prompter))
        return;
    const QString warning
        = QStringLiteral("    本程序会先校验你所指定的用户信息备份文件，但还原后现有用户信息将被备份文件中的"
                         "用户信息全部替换。\r\n"
                         "    强烈建议你在还原用户信息之前，先备份现有用户信息。\r\n"
                         "    你确定现在开始从备份文件还原用户信息吗？");
    // The second button is the default, so pressing Enter without reading does not start the
    // replacement.
    if (prompter.message(warning, MessageFlag::YesNo | information | MessageFlag::DefaultButton2) != MessageAnswer::Yes)
        return;
    const std::optional<QString> source
        = files.chooseOpenFile(QStringLiteral("请选择备份的用户信息文件名："), backupFilter, backupExtension);
    if (!source)
        return;

    // The file is checked before its bytes are used, and a file that fails the check or cannot be
    // read ends in the same refusal, with the current store untouched.
    const std::optional<QByteArray> backup = isUserStoreBackup(state, *source) ? readWhole(*source) : std::nullopt;
    if (!backup) {
        prompter.message(
            QStringLiteral("所选文件不是有效的用户信息备份文件，用户信息未作改动。"), information, errorCaption);
        return;
    }
    if (!writeWholeFile(state.userStorePath, *backup)) {
        prompter.message(QStringLiteral("用户信息还原失败！请检查你的系统并稍后再试。"), information);
        return;
    }
    prompter.message(QStringLiteral("用户信息还原完成！请重新运行本程序。"), information);
    // userNames and currentUser still come from the replaced store and are not reloaded here, so
    // the program has to end before they are used again.
    state.endProgram();
}

UserFormResult addUser(
    AppState &state, Prompter &prompter, const QString &typedName, const QString &password, const QString &confirmation)
{
    // The checks and the store use the trimmed name: " ab " is checked and stored as "ab", while
    // the duplicate message quotes the text as typed.
    const QString name = typedName.trimmed();
    if (name.isEmpty())
        return refuse(prompter, QStringLiteral("用户名不能为空，请输入用户名！"), information, errorCaption,
            UserFormBox::Name, true);
    if (isKnownUser(state, name))
        return refuse(prompter, QStringLiteral("用户名“") + typedName + QStringLiteral("”已经存在，请勿重复添加！"),
            information, errorCaption, UserFormBox::Unchanged);
    if (const QString problem = nameProblem(name); !problem.isEmpty())
        return refuse(prompter, problem, information, errorCaption, UserFormBox::Name, true);
    // The comparison comes before the empty check. Two empty boxes are equal and are caught by the
    // next check; "a" against an empty confirmation is reported as a mismatch.
    if (password != confirmation)
        return refuse(prompter, QStringLiteral("密码复核错误，请重新设置密码！"), MessageFlag::IconStop, QString(),
            UserFormBox::Password);
    if (password.isEmpty())
        return refuse(prompter, QStringLiteral("用户口令不能为空，请重新输入用户口令！"), information, errorCaption,
            UserFormBox::Password, true);

    if (!storeAddedUserDigest(state, name, passwordDigest(password)))
        return refuse(prompter, QStringLiteral("用户“") + name + QStringLiteral("”无法写入用户信息文件，用户未添加。"),
            information, errorCaption, UserFormBox::Unchanged);
    // The name joins the list only after the store has accepted it. Appending puts it last, so in
    // a list that already has users the administrator's first place is not disturbed.
    state.userNames.append(name);
    return {true, UserFormBox::Name, false};
}

UserFormResult changePassword(AppState &state, Prompter &prompter, const QString &storedDigest,
    const QString &oldPassword, const QString &newPassword, const QString &confirmation)
{
    // The old password is checked against the digest the caller passes in; the store is not read
    // again here. This check comes first, so nothing is said about the new password until the old
    // one is right.
    if (!passwordMatches(oldPassword, storedDigest))
        return refuse(prompter, QStringLiteral("原始口令错误，请重新输入。如果你不知道原始口令，你将无权修改。"),
            information, QStringLiteral("警告"), UserFormBox::OldPassword, true);
    if (newPassword != confirmation)
        return refuse(prompter, QStringLiteral("新密码复核错误，请重新设置密码！"), MessageFlag::IconStop, QString(),
            UserFormBox::Confirmation);
    if (newPassword.isEmpty())
        return refuse(prompter, QStringLiteral("用户口令不能为空，请重新输入用户新口令！"), information, errorCaption,
            UserFormBox::NewPassword, true);

    // Only the digest of the new password is handed to the store, under the name of the signed-in
    // user.
    if (!storePasswordDigest(state, state.currentUser, passwordDigest(newPassword)))
        return refuse(prompter, QStringLiteral("新口令无法写入用户信息文件，口令未修改。"), information, errorCaption,
            UserFormBox::Unchanged);
    return {true, UserFormBox::Unchanged, false};
}

QStringList deletableUsers(const AppState &state)
{
    // mid(1) skips the administrator and gives an empty list when there is no second user.
    // deleteUser relies on exactly this shift by one.
    return state.userNames.mid(1);
}

UserDeletion deleteUser(AppState &state, Prompter &prompter, int deletableIndex)
{
    // Index 0 of the offered list is userNames[1]. With three names, 0 and 1 are valid, and 2
    // gives place 3, which equals the size and is refused. The separate test for a negative index
    // is needed because -1 would give place 0, the administrator.
    const qsizetype place = qsizetype(deletableIndex) + 1;
    if (deletableIndex < 0 || place >= state.userNames.size())
        return UserDeletion::Cancelled;
    // A copy, since the name is still compared with currentUser after its entry has been removed.
    const QString user = state.userNames.at(place);
    if (prompter.message(QStringLiteral("真的要删除用户") + user + QStringLiteral("吗？"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("删除用户"))
        != MessageAnswer::Ok)
        return UserDeletion::Cancelled;

    // A section already gone counts as deleted; a store that cannot be read or written keeps the user.
    StoreError error = StoreError::None;
    if (!deleteStoredUser(state, user, &error) && error != StoreError::SectionNotFound) {
        prompter.message(
            QStringLiteral("用户“") + user + QStringLiteral("”无法从用户信息文件中删除。"), information, errorCaption);
        return UserDeletion::Failed;
    }
    state.userNames.removeAt(place);

    // Once the signed-in user's record is gone the session has no user behind it, so the program
    // ends and the caller gets a result of its own for that.
    if (user == state.currentUser) {
        prompter.message(
            QStringLiteral("当前登录用户被删除，程序将被关闭。请重新运行本程序并以其他用户身份登录。"), information);
        state.endProgram();
        return UserDeletion::CurrentUserDeleted;
    }
    return UserDeletion::Deleted;
}

} // namespace tolvane

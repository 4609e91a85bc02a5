#pragma once

#include <QString>
#include <QStringList>

namespace tolvane {

class AppState;
class FileChooser;
class Prompter;

// The user administration of the chooser's menu "用户配置" without its windows: the administrator check,
// the checks and store writes of the three user windows, and the backup and restore of the user store.
// Every message goes through the prompter of the window that asks.

// The default administrator is the first of userNames; there are no other rights.
bool isAdministrator(const AppState &state);
// True for the administrator; anyone else is told so and gets false.
bool requireAdministrator(AppState &state, Prompter &prompter);

// The menus "备份用户信息" and "还原用户信息", administrator only. A restore replaces system.dat only with a
// file that deciphers under the store password and holds a user, and ends the program when it did.
void backupUserStore(AppState &state, Prompter &prompter, FileChooser &files);
void restoreUserStore(AppState &state, Prompter &prompter, FileChooser &files);

// Which box of a user window gets the focus after its OK button, and whether its text is selected.
enum class UserFormBox { Unchanged, Name, Password, OldPassword, NewPassword, Confirmation };

struct UserFormResult
{
    bool done = false; // the user was added, or the password changed
    UserFormBox focus = UserFormBox::Unchanged;
    bool selectText = false;
};

// The OK button of the add-user window: checks the typed name and the two password boxes in order, shows
// the first problem found, or adds the trimmed name to userNames and the store.
UserFormResult addUser(AppState &state, Prompter &prompter, const QString &typedName, const QString &password,
    const QString &confirmation);

// The OK button of the change-password window for currentUser, whose hash was read when the window opened.
UserFormResult changePassword(AppState &state, Prompter &prompter, const QString &storedDigest,
    const QString &oldPassword, const QString &newPassword, const QString &confirmation);

// The users the delete-user window offers: every name of userNames but the administrator's.
QStringList deletableUsers(const AppState &state);

enum class UserDeletion {
    Cancelled,
    Failed, // reported; userNames and the store are as they were
    Deleted,
    CurrentUserDeleted, // reported; the program is ending
};

// Asks whether to delete the user at the given place of deletableUsers, then removes it from userNames and
// the store.
UserDeletion deleteUser(AppState &state, Prompter &prompter, int deletableIndex);

} // namespace tolvane

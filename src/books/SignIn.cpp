/*
 * Prepares the user store and decides whether a sign-in succeeds, keeping its results in the
 * AppState. prepareUserStore must run first, as it sets the store's path and loads the user names.
 * loadRememberedPassword then puts a digest in the state, which attempt uses when the password box
 * still holds the mask.
 */
#include "books/SignIn.h"

#include "app/AppState.h"
#include "books/UserAccounts.h"
#include "store/PasswordDigest.h"

#include <QDir>
#include <QFileInfo>

namespace tolvane::SignIn {

namespace {

const QString defaultAdministrator = QStringLiteral("超级管理员");

bool passwordAccepted(const AppState &state, const QString &passwordText, const QString &stored)
{
    if (stored.isEmpty())
        return false;
    // Without a remembered digest the mask counts as ordinary typed text and goes to
    // passwordMatches.
    if (passwordText == rememberedMask && !state.rememberedDigest.isEmpty())
        return state.rememberedDigest == stored;
    return passwordMatches(passwordText, stored);
}

} // namespace

StoreStart prepareUserStore(AppState &state)
{
    state.userStorePath = QDir(state.runDirectory()).filePath(QStringLiteral("system.dat"));
    const QString folder = QFileInfo(state.userStorePath).path();
    if (!folder.isEmpty() && !createFolderPath(folder))
        return StoreStart::FolderFailed;

    StoreError error = StoreError::None;
    if (loadUserNames(state, &error) > 0)
        return StoreStart::Ready;
    // Has to come before the default user is written, so that a store which exists but cannot be
    // read is not treated as an empty one.
    if (error == StoreError::Unreadable)
        return StoreStart::StoreUnreadable;

    // The two lists run in parallel: the digest at position 0 belongs to the name at position 0.
    state.userNames = QStringList {defaultAdministrator};
    state.defaultUserDigests = QStringList {passwordDigest(state.initialAdminPassword)};
    return writeDefaultUsers(state) ? StoreStart::Ready : StoreStart::DefaultUserNotWritten;
}

bool loadRememberedPassword(AppState &state, const QString &user)
{
    const bool remembered = isPasswordRemembered(state, user);
    if (remembered)
        state.rememberedDigest = readStoredPasswordDigest(state, user);
    return remembered;
}

Result attempt(AppState &state, const QString &user, const QString &passwordText, bool remember)
{
    Result result;
    if (!passwordAccepted(state, passwordText, readStoredPasswordDigest(state, user))) {
        ++state.failedSignIns;
        // The count is raised first: with allowedFailures at 3, the first two failures give
        // WrongPassword and the third TooManyWrongPasswords.
        result.outcome
            = state.failedSignIns >= allowedFailures ? Outcome::TooManyWrongPasswords : Outcome::WrongPassword;
        return result;
    }
    state.currentUser = user;
    result.outcome = Outcome::SignedIn;
    // Receives no user name, so currentUser is set before it. A failed save is only reported in
    // the result; the sign-in stands.
    result.rememberFlagStored = storeRememberFlag(state, remember);
    return result;
}

} // namespace tolvane::SignIn

#pragma once

#include <QString>

namespace tolvane {

class AppState;

// What the sign-in window does, without the window: the store set-up at its opening, the remembered
// password and the password check.
namespace SignIn {

// What the password box shows for a remembered password.
inline const QString rememberedMask = QStringLiteral("************");
inline constexpr int allowedFailures = 3;

enum class StoreStart {
    Ready,
    FolderFailed, // the store's folder cannot be made
    StoreUnreadable, // system.dat exists but cannot be read or deciphered
    DefaultUserNotWritten, // the store had no user and the default administrator could not be written
};

// Sets userStorePath (<run>/system.dat), makes its folder, loads userNames and, when the store holds no
// user, writes the default administrator with the hash of initialAdminPassword.
StoreStart prepareUserStore(AppState &state);

// Whether the user's password is remembered; when it is, rememberedDigest := the user's stored hash.
bool loadRememberedPassword(AppState &state, const QString &user);

enum class Outcome {
    SignedIn,
    WrongPassword, // below allowedFailures in a row
    TooManyWrongPasswords,
};

struct Result
{
    Outcome outcome = Outcome::WrongPassword;
    bool rememberFlagStored = true; // only meaningful when signed in
};

// Checks the password box's text for the user. The mask with a remembered hash compares that hash with
// the stored one; any other text is checked against the stored hash. A user without a hash never signs in.
// Success sets currentUser and stores the remember flag; failure counts failedSignIns.
Result attempt(AppState &state, const QString &user, const QString &passwordText, bool remember);

} // namespace SignIn

} // namespace tolvane

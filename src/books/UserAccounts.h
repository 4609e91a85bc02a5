#pragma once

#include "store/UserStore.h"

#include <QString>

namespace tolvane {

class AppState;

// The users' records in the user store at state.userStorePath, under state.storePassword.

// The stored password hash of the user (key 口令), "" when there is none.
QString readStoredPasswordDigest(const AppState &state, const QString &user);
// Whether the user's password is remembered (key 保存口令 is "真"; "假" when missing).
bool isPasswordRemembered(const AppState &state, const QString &user);
bool writeRememberFlag(const AppState &state, const QString &user, bool remembered);
// Stores the remember flag of the signed-in user.
bool storeRememberFlag(const AppState &state, bool remembered);

// userNames := the store's sections without the first "分类信息"; returns how many remain (0 when the store
// cannot be opened, and then error tells whether it is missing or unreadable).
int loadUserNames(AppState &state, StoreError *error = nullptr);
// Writes 口令 of each name of userNames with the hash at the same place of defaultUserDigests.
bool writeDefaultUsers(const AppState &state);

bool storeAddedUserDigest(const AppState &state, const QString &user, const QString &digest);
bool storePasswordDigest(const AppState &state, const QString &user, const QString &digest);
// Removes the user's section; false when it is missing (error SectionNotFound) or cannot be written.
bool deleteStoredUser(const AppState &state, const QString &user, StoreError *error = nullptr);

// Creates the folder and every missing folder above it; true when it exists afterwards.
bool createFolderPath(const QString &path);

} // namespace tolvane

/*
 * Keeps one section per user in the store file, holding the password digest and the remember flag
 * as text. The functions take path and store password from AppState on each call; loadUserNames
 * refills state.userNames, and writeDefaultUsers writes for whatever names that list holds at that
 * moment.
 */
#include "books/UserAccounts.h"

#include "app/AppState.h"

#include <QDir>

namespace tolvane {

namespace {

const QString passwordKey = QStringLiteral("口令");
const QString rememberKey = QStringLiteral("保存口令");
const QString categorySection = QStringLiteral("分类信息");
const QString trueText = QStringLiteral("真");
const QString falseText = QStringLiteral("假");

} // namespace

QString readStoredPasswordDigest(const AppState &state, const QString &user)
{
    return readStoreValue(state.userStorePath, state.storePassword, user, passwordKey, QString());
}

bool isPasswordRemembered(const AppState &state, const QString &user)
{
    // The comparison is exact, so a value other than "真", a missing key included, counts as not
    // remembered.
    return readStoreValue(state.userStorePath, state.storePassword, user, rememberKey, falseText) == trueText;
}

bool writeRememberFlag(const AppState &state, const QString &user, bool remembered)
{
    return writeStoreValue(
        state.userStorePath, state.storePassword, user, rememberKey, remembered ? trueText : falseText);
}

bool storeRememberFlag(const AppState &state, bool remembered)
{
    return writeRememberFlag(state, state.currentUser, remembered);
}

int loadUserNames(AppState &state, StoreError *error)
{
    QStringList sections;
    if (!listStoreSections(state.userStorePath, state.storePassword, sections, error)) {
        // Names from an earlier load are dropped, so a failed load does not leave a list that no
        // longer matches the store.
        state.userNames.clear();
        return 0;
    }
    // The remaining names keep the store's order, which matters because the first one is taken as
    // the default administrator.
    sections.removeOne(categorySection);
    state.userNames = sections;
    return int(state.userNames.size());
}

bool writeDefaultUsers(const AppState &state)
{
    bool written = true;
    // The write stands before "&& written" so that it runs even after a failure: if the first of
    // three names fails, the other two are still written and the result is false.
    for (qsizetype i = 0; i < state.userNames.size(); ++i)
        written = writeStoreValue(state.userStorePath, state.storePassword, state.userNames[i], passwordKey,
                      state.defaultUserDigests.value(i))
            && written;
    return written;
}

bool storeAddedUserDigest(const AppState &state, const QString &user, const QString &digest)
{
    return writeStoreValue(state.userStorePath, state.storePassword, user, passwordKey, digest);
}

bool storePasswordDigest(const AppState &state, const QString &user, const QString &digest)
{
    return writeStoreValue(state.userStorePath, state.storePassword, user, passwordKey, digest);
}

bool deleteStoredUser(const AppState &state, const QString &user, StoreError *error)
{
    return deleteStoreSection(state.userStorePath, state.storePassword, user, error);
}

bool createFolderPath(const QString &path)
{
    return QDir().mkpath(path);
}

} // namespace tolvane

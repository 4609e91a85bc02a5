#pragma once

#include <QString>

namespace tolvane {

// The stored form of a user's password: a salted Argon2id hash in the libsodium string form (it carries its
// own salt and costs), so two users with the same password get different texts.
QString passwordDigest(const QString &password);

// True when the password has the stored hash; an empty or malformed stored text never matches.
bool passwordMatches(const QString &password, const QString &storedDigest);

} // namespace tolvane

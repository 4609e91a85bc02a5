/*
 * Turns a password into the text kept for it and checks a typed password against such a text, both
 * through libsodium's password hashing on a temporary UTF-8 copy.
 */
#include "store/PasswordDigest.h"

#include "platform/Sodium.h"

#include <sodium.h>

namespace tolvane {

namespace {

struct WipedBytes
{
    explicit WipedBytes(const QString &text) : bytes(text.toUtf8()) { }
    ~WipedBytes()
    {
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
    QByteArray bytes;
};

} // namespace

QString passwordDigest(const QString &password)
{
    // An empty result stands for failure, and passwordMatches refuses an empty stored text.
    if (!sodiumReady())
        return QString();
    const WipedBytes bytes(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.bytes.constData(), (unsigned long long)bytes.bytes.size(),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString &password, const QString &storedDigest)
{
    if (storedDigest.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = storedDigest.toLatin1();
    // The constant counts the terminating zero: with its value of 128, a text of 127 characters
    // still reaches the verifier and one of 128 is refused.
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const WipedBytes bytes(password);
    return crypto_pwhash_str_verify(stored.constData(), bytes.bytes.constData(), (unsigned long long)bytes.bytes.size())
        == 0;
}

} // namespace tolvane

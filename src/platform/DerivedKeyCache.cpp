/*
 * Turns a password and a salt into a secretbox key with Argon2id and remembers it in a map. A
 * lookup hashes both into an index, copies the key out on a hit, and otherwise derives and stores
 * one. A failed derivation is not stored, so a later call tries again.
 */
#include "platform/DerivedKeyCache.h"

#include <sodium.h>

namespace tolvane {

static_assert(std::tuple_size_v<DerivedKeyCache::Key> == crypto_secretbox_KEYBYTES);

DerivedKeyCache::~DerivedKeyCache()
{
    for (auto &[index, key] : m_keys)
        sodium_memzero(key.data(), key.size());
}

// The salt must hold crypto_pwhash_SALTBYTES bytes: its length is not passed on.
bool DerivedKeyCache::derive(const QByteArray &password, const QByteArray &salt, Key &out)
{
    return crypto_pwhash(out.data(), out.size(), password.constData(), size_t(password.size()),
               reinterpret_cast<const unsigned char *>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
               crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        == 0;
}

bool DerivedKeyCache::key(const QByteArray &password, const QByteArray &salt, Key &out)
{
    std::array<unsigned char, crypto_generichash_BYTES> digest {};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char *>(password.constData()),
        size_t(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()));
    const std::string index(reinterpret_cast<const char *>(digest.data()), digest.size());

    // Held through the derivation too, so two threads asking for the same new pair do not both pay
    // for it.
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_keys.find(index); found != m_keys.end()) {
        out = found->second;
        return true;
    }
    if (!derive(password, salt, out))
        return false;
    m_keys.emplace(index, out);
    return true;
}

} // namespace tolvane

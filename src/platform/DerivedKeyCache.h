#pragma once

#include <QByteArray>

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace tolvane {

// The keys of encrypted files, derived with Argon2id from a password and a file's salt. A derivation costs
// about a tenth of a second, and the user store is opened at every procedure call, so each (password, salt)
// pair is derived once while the cache lives. It is indexed by a keyed hash of the password, so the
// password itself is not kept; the keys are wiped when it goes.
class DerivedKeyCache
{
public:
    using Key = std::array<unsigned char, 32>;

    DerivedKeyCache() = default;
    DerivedKeyCache(const DerivedKeyCache &) = delete;
    DerivedKeyCache &operator=(const DerivedKeyCache &) = delete;
    ~DerivedKeyCache();

    // False when the key could not be derived (too little memory).
    bool key(const QByteArray &password, const QByteArray &salt, Key &out);
    // The same derivation without a cache.
    static bool derive(const QByteArray &password, const QByteArray &salt, Key &out);

private:
    std::mutex m_mutex;
    std::map<std::string, Key> m_keys;
};

} // namespace tolvane

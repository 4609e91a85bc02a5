/*
 * Reads and writes a text as one encrypted block behind a plain header. Reading checks the header
 * and the size, derives the key from the password and the salt found there, and lets secretbox
 * verify and decrypt the rest with the stored nonce. Writing takes the salt of the file already at
 * the path, or a random one, adds a new nonce and hands the finished bytes over in one piece.
 * Password bytes, key and plain UTF-8 buffer sit under guards that wipe them on each way out,
 * early returns included.
 */
#include "platform/EncryptedTextFile.h"

#include "platform/PlatformContext.h"
#include "platform/Sodium.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

namespace tolvane {

namespace {

// Header: magic, format version, Argon2id salt, secretbox nonce; the ciphertext (MAC first) follows.
constexpr char magic[] = {'T', 'L', 'V', 'S'};
constexpr char formatVersion = 1;
constexpr qsizetype magicSize = sizeof(magic);
// One version byte follows the magic. With libsodium's 16-byte salt and 24-byte nonce, the salt
// starts at 5, the nonce at 21 and the ciphertext at 45.
constexpr qsizetype saltOffset = magicSize + 1;
constexpr qsizetype saltSize = crypto_pwhash_SALTBYTES;
constexpr qsizetype nonceOffset = saltOffset + saltSize;
constexpr qsizetype nonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype headerSize = nonceOffset + nonceSize;

using Key = DerivedKeyCache::Key;

// Through the keys of the program's run, when it has made them.
bool deriveKey(const QByteArray &password, const QByteArray &salt, Key &out)
{
    if (PlatformContext *context = PlatformContext::current())
        return context->keyCache().key(password, salt, out);
    return DerivedKeyCache::derive(password, salt, out);
}

// Wipes the buffer when it goes out of scope.
struct Wiped
{
    // Keeps a reference, so the guard is declared after its buffer and destroyed before it. The
    // buffer must not be shared with another QByteArray: data() would detach it, and only the new
    // copy would be wiped.
    explicit Wiped(QByteArray &bytes) : bytes(bytes) { }
    ~Wiped()
    {
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
    QByteArray &bytes;
};

struct WipedKey
{
    Key key {};
    ~WipedKey() { sodium_memzero(key.data(), key.size()); }
};

bool hasOurHeader(const QByteArray &data)
{
    // The size is tested first, so the version byte can be read without running past the end.
    return data.size() >= headerSize && data.startsWith(QByteArray::fromRawData(magic, magicSize))
        && data.at(magicSize) == formatVersion;
}

// The salt of an existing file of ours, so that rewriting it does not need a new key derivation.
QByteArray existingSalt(const QString &path)
{
    // A file that is missing, unreadable or in another format gives an empty salt, which tells
    // write() to make a new one.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(headerSize);
    return hasOurHeader(header) ? header.mid(saltOffset, saltSize) : QByteArray();
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(size));
    return bytes;
}

} // namespace

EncryptedTextFile::ReadResult EncryptedTextFile::read(const QString &path, const QString &password)
{
    ReadResult result;
    if (!QFileInfo::exists(path)) {
        result.status = Status::Missing;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::ReadFailed;
        return result;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::ReadFailed;
        return result;
    }
    // An empty text still has its 16-byte MAC, so the smallest valid file is 45 + 16 = 61 bytes.
    // This check also keeps the plain text size below from going negative.
    if (!hasOurHeader(data) || data.size() < headerSize + qsizetype(crypto_secretbox_MACBYTES)) {
        result.status = Status::NotOurFormat;
        return result;
    }
    if (!sodiumReady()) {
        result.status = Status::CannotDecipher;
        return result;
    }

    QByteArray passwordBytes = password.toUtf8();
    const Wiped wipePassword(passwordBytes);
    WipedKey key;
    if (!deriveKey(passwordBytes, data.mid(saltOffset, saltSize), key.key)) {
        result.status = Status::CannotDecipher;
        return result;
    }

    const auto *cipher = reinterpret_cast<const unsigned char *>(data.constData() + headerSize);
    const qsizetype cipherSize = data.size() - headerSize;
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const Wiped wipePlain(plain);
    // The MAC is verified before anything is decrypted. On failure the result carries only the
    // status, and its text stays empty.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), cipher,
            (unsigned long long)cipherSize, reinterpret_cast<const unsigned char *>(data.constData() + nonceOffset),
            key.key.data())
        != 0) {
        result.status = Status::CannotDecipher;
        return result;
    }
    result.status = Status::Ok;
    result.text = QString::fromUtf8(plain);
    return result;
}

EncryptedTextFile::Status EncryptedTextFile::write(const QString &path, const QString &password, const QString &text)
{
    if (!sodiumReady())
        return Status::WriteFailed;
    QByteArray salt = existingSalt(path);
    if (salt.isEmpty())
        salt = randomBytes(saltSize);

    QByteArray passwordBytes = password.toUtf8();
    const Wiped wipePassword(passwordBytes);
    WipedKey key;
    if (!deriveKey(passwordBytes, salt, key.key))
        return Status::WriteFailed;

    QByteArray plain = text.toUtf8();
    const Wiped wipePlain(plain);
    // New for each write: a kept salt means the same key as before, and secretbox must not see one
    // nonce twice under one key, or the two texts could be compared through their ciphertexts.
    const QByteArray nonce = randomBytes(nonceSize);
    QByteArray data;
    data.reserve(headerSize + qsizetype(crypto_secretbox_MACBYTES) + plain.size());
    data.append(magic, magicSize).append(formatVersion).append(salt).append(nonce);
    // Makes room for the MAC and the ciphertext, which are written straight behind the header; the
    // ciphertext is as long as the plain text.
    data.resize(headerSize + qsizetype(crypto_secretbox_MACBYTES) + plain.size());
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(data.data() + headerSize),
        reinterpret_cast<const unsigned char *>(plain.constData()), (unsigned long long)plain.size(),
        reinterpret_cast<const unsigned char *>(nonce.constData()), key.key.data());

    return writeWholeFile(path, data) ? Status::Ok : Status::WriteFailed;
}

} // namespace tolvane

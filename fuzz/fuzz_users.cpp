// The user store as the sign-in reads it (system.dat), fed any content. The first byte chooses: even, the
// rest is the store's text, written enciphered under the store's password as the program writes it, so that
// the reading of the text itself is reached; odd, the rest is the file's bytes as they lie on disk.
#include "FuzzSupport.h"
#include "TempRunDirectory.h"
#include "books/SignIn.h"
#include "books/UserAccounts.h"
#include "platform/EncryptedTextFile.h"
#include "store/UserStore.h"

#include <QDir>
#include <QFile>

namespace {

tolvane::test::TempRunDirectory &run()
{
    static tolvane::test::TempRunDirectory directory;
    return directory;
}

// The header of a file of ours with the salt of the store as first written, so that raw inputs reach the
// decipher step without a key derivation of their own on every run.
QByteArray withOurSalt(QByteArray bytes, const QByteArray &ourHeader)
{
    if (bytes.startsWith(ourHeader.left(5)))
        bytes.replace(5, qMin<qsizetype>(16, bytes.size() - 5), ourHeader.mid(5, 16));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::startProcess();
    if (size == 0)
        return 0;
    tolvane::AppState &state = *run().state;
    const QString store = QDir(run().path()).filePath(QStringLiteral("system.dat"));
    static QByteArray ourHeader;
    if (ourHeader.isEmpty()) {
        if (tolvane::EncryptedTextFile::write(store, state.storePassword, QString())
            != tolvane::EncryptedTextFile::Status::Ok)
            qFatal("cannot write the store");
        QFile file(store);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the store");
        ourHeader = file.read(45); // magic, version, salt, nonce
    }

    const QByteArray rest = tolvane::fuzz::bytesOf(data + 1, size - 1);
    if (data[0] & 1) {
        QFile file(store);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the store");
        file.write(withOurSalt(rest, ourHeader));
    } else {
        // Rewritten in place of a file of ours, it keeps the salt: the key is derived once.
        QFile file(store);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ourHeader) != ourHeader.size())
            qFatal("cannot write the store");
        file.close();
        if (tolvane::EncryptedTextFile::write(store, state.storePassword, QString::fromUtf8(rest))
            != tolvane::EncryptedTextFile::Status::Ok)
            qFatal("cannot write the store");
    }

    // A store without users gets the default administrator written, which is no reading.
    state.userStorePath = store;
    if (tolvane::loadUserNames(state) == 0)
        return 0;
    if (tolvane::SignIn::prepareUserStore(state) != tolvane::SignIn::StoreStart::Ready)
        return 0;
    for (const QString &user : std::as_const(state.userNames)) {
        tolvane::SignIn::loadRememberedPassword(state, user);
        tolvane::SignIn::attempt(state, user, QStringLiteral("6173"), false);
    }
    state.failedSignIns = 0;
    return 0;
}

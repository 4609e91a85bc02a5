#pragma once

#include <QString>

namespace tolvane {

// A text file kept whole under a password: XSalsa20-Poly1305 (libsodium secretbox) under a key derived with
// Argon2id from the password and a salt stored in the file's header. Reading authenticates the whole
// file, so a wrong password and a changed byte are both refused; a missing file is told apart from both.
class EncryptedTextFile
{
public:
    enum class Status {
        Ok,
        Missing, // no file at the path
        ReadFailed, // present but cannot be read
        NotOurFormat, // present but not written by this class
        CannotDecipher, // wrong password, or the file was changed
        WriteFailed,
    };

    struct ReadResult
    {
        Status status = Status::Missing;
        QString text;
    };

    static ReadResult read(const QString &path, const QString &password);
    // Replaces the file whole through a temporary file; an existing file of ours keeps its salt.
    static Status write(const QString &path, const QString &password, const QString &text);
};

} // namespace tolvane

#pragma once

#include <QString>
#include <QStringList>

namespace tolvane {

// Why a store procedure gave its default or false.
enum class StoreError {
    None,
    Missing, // the store file does not exist
    Unreadable, // the file exists but cannot be read or deciphered; it is never written over
    Refused, // an empty path, section, key or value
    SectionNotFound, // deleteStoreSection: no such section
    WriteFailed,
};

// The user store: an INI-form text with CR LF lines kept in an EncryptedTextFile. These four procedures
// are the only access to it; each reads the file afresh and writes it back whole. None shows a message.

// The key's value in the section, or the default when the store, the section or the key is missing or the
// value is blank.
QString readStoreValue(const QString &path, const QString &password, const QString &section, const QString &key,
    const QString &defaultValue, StoreError *error = nullptr);

// Sets the key, adding the key to the section or the section to the store as needed; a missing store is
// created.
bool writeStoreValue(const QString &path, const QString &password, const QString &section, const QString &key,
    const QString &value, StoreError *error = nullptr);

// Removes the section's header and its lines; false when no header matches.
bool deleteStoreSection(
    const QString &path, const QString &password, const QString &section, StoreError *error = nullptr);

// The section names in file order; false when the store cannot be opened.
bool listStoreSections(
    const QString &path, const QString &password, QStringList &sections, StoreError *error = nullptr);

} // namespace tolvane

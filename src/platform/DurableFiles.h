#pragma once

#include <QString>

namespace tolvane {

// File system steps whose result must survive a crash or a power cut once they return: each syncs what it
// changed (the file, and the folder whose entries changed). Each returns false, with the cause in *error
// (naming the path), when the step failed; a failed step changed nothing.

// The cause of a failed file system call (an errno code) in the cashier's words.
QString fileErrorCause(int code);

// Writes the file's bytes and its metadata through to the disk.
bool syncFile(const QString &path, QString *error = nullptr);
// Makes the entries of a folder (files created, renamed or removed in it) durable. Some file systems cannot
// sync a folder; that is no failure.
void syncFolder(const QString &path);
// Renames a file or a folder; never replaces what stands at the new name (the rename then fails).
bool renameDurably(const QString &from, const QString &to, QString *error = nullptr);
// Renames a file in one step over whatever file stands at the new name.
bool replaceDurably(const QString &from, const QString &to, QString *error = nullptr);
// Removes a file; a file that is not there counts as removed.
bool removeFileDurably(const QString &path, QString *error = nullptr);
// Removes a folder with everything in it; a folder that is not there counts as removed.
bool removeFolderDurably(const QString &path, QString *error = nullptr);

} // namespace tolvane

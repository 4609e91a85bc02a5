#pragma once

#include <QByteArray>

namespace tolvane {

// Whether the directory of a compound document (the container of an .xls workbook) can be read as it says:
// every sector of its chain within the file, every entry's name within the entry. The .xls library trusts
// the name's length and would read past the entry; a file that fails this is damaged. Bytes that are no
// compound document at all pass, and are left to the library to refuse.
bool compoundDirectoryIsSound(const QByteArray &file);

} // namespace tolvane

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tolvane {

// Names that become folder and file names. Each check gives the message to show the user, or nothing
// when the name is fine.

// Any name that becomes one file or folder name: not empty, no blank (a space, a full-width space, …) at
// either end, not "." or "..", not beginning with "." (such folders are not listed), no "/", "\", control
// characters or characters file names cannot hold (< > : " | ? *), and not longer than a file name may be.
std::optional<QString> fileNameProblem(QStringView name);
// A book's name: a name that can be a folder's (as for a file name, but blanks at the ends are let
// through, so that a book made under such a name stays listed and can be deleted), that does not look like
// a period's name and is none of the files its folder holds besides its claims folder ("aa", "peizhi.ini").
std::optional<QString> bookNameProblem(QStringView name);
// The name of a book being made: a book's name without blanks at either end.
std::optional<QString> newBookNameProblem(QStringView name);
// A period's name: a date text or a closed period's name.
std::optional<QString> periodNameProblem(QStringView name);

} // namespace tolvane

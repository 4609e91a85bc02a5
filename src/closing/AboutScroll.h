#pragma once

#include <QString>

namespace tolvane {

// One step of the about window's scrolling text: the first line with its line break moves to the end, so
// the text moves up a line and is back at its start after as many steps as it has lines. A text without a
// line break stays as it is.
QString scrollStep(const QString &text);

} // namespace tolvane

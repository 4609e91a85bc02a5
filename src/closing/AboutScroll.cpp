/*
 * Rotates a text by one line, so "a\nb\n" becomes "b\na\n".
 */
#include "closing/AboutScroll.h"

namespace tolvane {

QString scrollStep(const QString &text)
{
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (lineEnd < 0)
        return text;
    return text.mid(lineEnd + 1) + text.left(lineEnd + 1);
}

} // namespace tolvane

/*
 * Turns lists and flags into the text forms kept in settings values, and back.
 */
#include "store/ValueForms.h"

namespace tolvane {

QStringList splitCommaList(QStringView text)
{
    QStringList items;
    for (const QStringView piece : text.split(u','))
        items << piece.toString();
    // One empty piece at most is dropped, so an empty last item survives: joined, "a" and "" give
    // "a,,", which splits into "a", "" and "" and ends as "a" and "".
    if (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    return items;
}

QString joinCommaList(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += item + u',';
    return text;
}

bool isValidListItem(QStringView item)
{
    for (const QChar c : item) {
        if (c == u',' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

QString toBoolText(bool value)
{
    return value ? QStringLiteral("真") : QStringLiteral("假");
}

bool fromBoolText(QStringView text)
{
    return text == u"真";
}

} // namespace tolvane

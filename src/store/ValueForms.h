#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tolvane {

// Lists kept in one settings value: every item followed by ",". The empty piece after the last ","
// gives no item, so "" is the empty list and "a,b" reads like "a,b,".
QStringList splitCommaList(QStringView text);
QString joinCommaList(const QStringList &items);
// An item can be stored in a list when it holds no "," and no line break; windows refuse others where
// they are typed.
bool isValidListItem(QStringView item);

// Flags stored as "真" or "假"; anything but "真" reads false.
QString toBoolText(bool value);
bool fromBoolText(QStringView text);

} // namespace tolvane

#pragma once

#include <QStringList>

namespace tolvane {

QStringList listBooks(const QString &runDirectory);
QStringList listPeriods(const QString &runDirectory, const QString &book);

} // namespace tolvane

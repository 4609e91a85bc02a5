#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace tolvane {

// Dates as they name periods and archives and fill date keys: "2021年3月1日", without leading zeros.

// "" for an invalid date or a year outside 1..9999, which the form cannot hold.
QString toDateText(const QDate &date);
// Only the exact form of a valid date: no blanks, no leading zeros, no time.
std::optional<QDate> parseDateText(QStringView text);
// The same form for date boxes (QDateEdit::setDisplayFormat), which show years of four digits.
QString dateTextDisplayFormat();

// A closed period's range: first the start, then the end.
using DateRange = std::pair<QDate, QDate>;

// "2021年3月1日-2021年3月31日".
QString closedPeriodName(const QDate &start, const QDate &end);
// The exact form of two date texts joined by "-". The order of the two dates is not checked here.
std::optional<DateRange> parseClosedPeriodName(QStringView text);

// True for the two forms periods are named by: a date text or a closed period's name.
bool isPeriodName(QStringView text);

} // namespace tolvane

#pragma once

#include <QString>

namespace tolvane {

// Numbers in Chinese words.

// The simplified numeral of a weekday as Qt numbers them (Monday = 1 .. Sunday = 7): "一" .. "六", "日" for
// Sunday; "" outside 1..7.
QString weekdayNumeral(int dayOfWeek);

} // namespace tolvane

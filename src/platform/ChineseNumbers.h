#pragma once

#include <QString>

#include <cstdint>

namespace tolvane {

// Numbers in Chinese words.

// The simplified numeral of a weekday as Qt numbers them (Monday = 1 .. Sunday = 7): "一" .. "六", "日" for
// Sunday; "" outside 1..7.
QString weekdayNumeral(int dayOfWeek);

// The largest amount the capital form names: 9999亿9999万9999元9角9分.
constexpr std::int64_t maxCapitalAmountCents = 99'999'999'999'999;

// An amount in cents in the capital form of Chinese accounting, with the non-simplified digits:
// 168032 → "壹仟陆佰捌拾元叁角贰分", 100000 → "壹仟元整", 105 → "壹元零伍分", 32 → "叁角贰分", 0 → "零元整".
// One 零 stands for a run of zeros inside the amount; 整 ends an amount without 角 and 分. A negative
// amount leads with "负"; beyond maxCapitalAmountCents the form is "".
QString capitalAmountText(std::int64_t cents);

} // namespace tolvane

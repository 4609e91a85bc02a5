#pragma once

#include "platform/RecordTable.h"

namespace tolvane {

// The 51 fields of a book's claims table: kind, account name, six entry slots of eight fields, and the
// record number of the continuation record.
namespace ClaimField {
enum : int {
    Kind = 1, // 权务
    Name = 2, // 单位姓名
    Next = 51, // 下接
    Count = 51,
    SlotCount = 6,
};
// Slot k (1..6) occupies fields 8k-5 .. 8k+2.
constexpr int period(int k)
{
    return 8 * k - 5;
} // 期数
constexpr int entryNumber(int k)
{
    return 8 * k - 4;
} // 编号
constexpr int amount(int k)
{
    return 8 * k - 3;
} // 金额
constexpr int reason(int k)
{
    return 8 * k - 2;
} // 事由
constexpr int balance(int k)
{
    return 8 * k - 1;
} // 余额
constexpr int remark(int k)
{
    return 8 * k;
} // 备注
constexpr int picture1(int k)
{
    return 8 * k + 1;
} // 图片1
constexpr int picture2(int k)
{
    return 8 * k + 2;
} // 图片2
} // namespace ClaimField

const QList<FieldSpec> &claimAccountRecordFields();

} // namespace tolvane

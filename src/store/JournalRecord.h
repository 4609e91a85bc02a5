#pragma once

#include "platform/RecordTable.h"

namespace tolvane {

// The 43 fields of a period's journal table, in field order. The per-account fields are read by position;
// a book created with several bank accounts names fields 12..11+3n after the accounts.
namespace JournalField {
enum : int {
    EntryNumber = 1, // 编号
    Reason = 2, // 事由
    CashIn = 3, // 现金收入
    CashOut = 4, // 现金支出
    BankIn = 5, // 银行收入
    BankOut = 6, // 银行支出
    Date = 7, // 日期
    Status = 8, // 备注
    Kind = 9, // 科目
    CashBalance = 10, // 现金余额
    BankBalance = 11, // 银行余额
    FirstVoucher = 33, // 凭证1 .. 凭证10 are 33..42
    BankAccountNumber = 43, // 银行计数
    Count = 43,
};
// Account k (1..7): income, expense and running balance fields.
constexpr int accountIn(int k)
{
    return 3 * k + 9;
}
constexpr int accountOut(int k)
{
    return 3 * k + 10;
}
constexpr int accountBalance(int k)
{
    return 3 * k + 11;
}
constexpr int voucher(int n)
{
    return FirstVoucher + n - 1;
}
} // namespace JournalField

constexpr int maxBankAccounts = 7;
constexpr int maxVoucherPictures = 10;

const QList<FieldSpec> &journalRecordFields();

// Why a table with these fields is not a period's journal, or "" when it is one: the 43 fields in their
// order, each with its name, type and length; the per-account fields (12..32) by type and length only, as a
// book with several bank accounts names them after its accounts.
QString journalLayoutProblem(const QList<FieldSpec> &fields);

} // namespace tolvane

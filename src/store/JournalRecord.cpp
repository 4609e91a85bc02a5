/*
 * Defines the layout of a period's journal table and checks a given table against it. The list is
 * built once, in the order that the positions in JournalField count on, and journalLayoutProblem()
 * compares field by field with that same list, so a change to the layout changes the check too.
 */
#include "store/JournalRecord.h"

namespace tolvane {

const QList<FieldSpec> &journalRecordFields()
{
    static const QList<FieldSpec> fields = [] {
        QList<FieldSpec> f {
            {QStringLiteral("编号"), FieldType::Integer},
            {QStringLiteral("事由"), FieldType::Text, 100},
            {QStringLiteral("现金收入"), FieldType::Text, 30},
            {QStringLiteral("现金支出"), FieldType::Text, 30},
            {QStringLiteral("银行收入"), FieldType::Text, 30},
            {QStringLiteral("银行支出"), FieldType::Text, 30},
            {QStringLiteral("日期"), FieldType::DateTime},
            {QStringLiteral("备注"), FieldType::Text, 10},
            {QStringLiteral("科目"), FieldType::Integer},
            {QStringLiteral("现金余额"), FieldType::Text, 31},
            {QStringLiteral("银行余额"), FieldType::Text, 31},
        };
        // Three fields for each account, after the 11 fixed ones: account 2 begins at field 15,
        // which is accountIn(2) = 3 * 2 + 9, and account 7 ends at field 32.
        for (int k = 1; k <= maxBankAccounts; ++k) {
            const QString bank = QStringLiteral("银行") + QString::number(k);
            f << FieldSpec {bank + QStringLiteral("收"), FieldType::Text, 31}
              << FieldSpec {bank + QStringLiteral("支"), FieldType::Text, 31}
              << FieldSpec {bank + QStringLiteral("余"), FieldType::Text, 31};
        }
        for (int n = 1; n <= maxVoucherPictures; ++n)
            f << FieldSpec {QStringLiteral("凭证") + QString::number(n), FieldType::Bytes};
        f << FieldSpec {QStringLiteral("银行计数"), FieldType::Text, 8};
        return f;
    }();
    return fields;
}

QString journalLayoutProblem(const QList<FieldSpec> &fields)
{
    const QString problem = QStringLiteral("账簿的字段与账务期间的不符：");
    const QList<FieldSpec> &journal = journalRecordFields();
    // The equal count also keeps the indexing in the loop below within both lists.
    if (fields.size() != journal.size())
        return problem + QStringLiteral("它有%1个字段，应有%2个。").arg(fields.size()).arg(journal.size());
    // n is the field number, counted from 1 as in JournalField and in the messages; the lists
    // count from 0.
    for (int n = 1; n <= journal.size(); ++n) {
        const FieldSpec &field = fields[n - 1];
        const FieldSpec &expected = journal[n - 1];
        // Fields 12 to 32, whose names may be those of the accounts.
        const bool perAccount = n >= JournalField::accountIn(1) && n <= JournalField::accountBalance(maxBankAccounts);
        if (!perAccount && field.name != expected.name)
            return problem + QStringLiteral("第%1个字段名为“%2”，应为“%3”。").arg(n).arg(field.name, expected.name);
        // The message gives the expected name, as a per-account field may carry another one.
        if (field.type != expected.type || field.maxLength != expected.maxLength)
            return problem + QStringLiteral("第%1个字段（%2）的类型不对。").arg(n).arg(expected.name);
    }
    return QString();
}

} // namespace tolvane

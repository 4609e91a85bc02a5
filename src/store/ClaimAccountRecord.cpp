/*
 * Describes the claims table as a field list, built on the first call and shared afterwards. Its
 * order must match the positions computed in ClaimField: 2 leading fields, 6 slots of 8 and 1
 * closing field make 51.
 */
#include "store/ClaimAccountRecord.h"

namespace tolvane {

const QList<FieldSpec> &claimAccountRecordFields()
{
    static const QList<FieldSpec> fields = [] {
        QList<FieldSpec> f {
            {QStringLiteral("权务"), FieldType::Text, 13},
            {QStringLiteral("单位姓名"), FieldType::Text, 100},
        };
        // The eight fields of a slot must keep this order. Slot 2 follows 2 + 8 fields, so its
        // first is field 11, which is period(2) = 8 * 2 - 5.
        for (int k = 1; k <= ClaimField::SlotCount; ++k) {
            // Slot 1 has the bare names; slot k appends k, the pictures as 图片1k and 图片2k.
            const QString n = k == 1 ? QString() : QString::number(k);
            f << FieldSpec {QStringLiteral("期数") + n, FieldType::Text, 30}
              << FieldSpec {QStringLiteral("编号") + n, FieldType::Text, 4}
              << FieldSpec {QStringLiteral("金额") + n, FieldType::Decimal}
              << FieldSpec {QStringLiteral("事由") + n, FieldType::Text, 40}
              << FieldSpec {QStringLiteral("余额") + n, FieldType::Decimal}
              << FieldSpec {QStringLiteral("备注") + n, FieldType::Text, 60}
              << FieldSpec {QStringLiteral("图片1") + n, FieldType::Bytes}
              << FieldSpec {QStringLiteral("图片2") + n, FieldType::Bytes};
        }
        f << FieldSpec {QStringLiteral("下接"), FieldType::Text, 10};
        return f;
    }();
    return fields;
}

} // namespace tolvane

/*
 * Builds a titled group box with the four kind radios in a row; Qt's parent ownership deletes the
 * radios with the group.
 */
#include "ledger/QtClaimKinds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace tolvane {

ClaimKindRadios makeClaimKindRadios(
    const QString &title, const QString &groupName, std::initializer_list<int> order, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(groupName);
    const QString captions[]
        = {QStringLiteral("应  收"), QStringLiteral("应  付"), QStringLiteral("固定资产"), QStringLiteral("专  项")};
    ClaimKindRadios kinds {group, {}};
    for (int k = 0; k < 4; ++k) {
        kinds.radios[std::size_t(k)] = new QRadioButton(captions[k], group);
        kinds.radios[std::size_t(k)]->setObjectName(QStringLiteral("单选框") + QString::number(k + 1));
    }
    auto *row = new QHBoxLayout(group);
    // An order of {3, 1} places radios[2], then radios[0]. Numbers must be 1 to 4, as they index
    // the array unchecked.
    for (const int kind : order)
        row->addWidget(kinds.radios[std::size_t(kind - 1)]);
    return kinds;
}

} // namespace tolvane

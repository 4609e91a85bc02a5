#pragma once

#include <QString>

#include <array>
#include <initializer_list>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace tolvane {

// The kind radios of the claims windows in their group: 单选框1 "应  收", 单选框2 "应  付", 单选框3 "固定资产"
// and 单选框4 "专  项" (radios[0] .. radios[3]), placed side by side in the order given (kind numbers 1 .. 4).
struct ClaimKindRadios
{
    QGroupBox *group;
    std::array<QRadioButton *, 4> radios;
};
ClaimKindRadios makeClaimKindRadios(
    const QString &title, const QString &groupName, std::initializer_list<int> order, QWidget *parent);

} // namespace tolvane

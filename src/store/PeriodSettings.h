#pragma once

#include "store/SettingsSection.h"

#include <QLatin1String>

namespace tolvane {

// A period's peizhi.ini, section "csz".
class PeriodSettings : public SettingsSection
{
public:
    explicit PeriodSettings(const QString &settingsPath);
    // The settings of the period whose table is "<currentPeriodPath>.edb".
    static PeriodSettings ofPeriodPath(const QString &currentPeriodPath);

    static constexpr QLatin1String openingCash {"sqxjjy"}; // amount
    static constexpr QLatin1String openingBank {"sqyhjy"}; // amount, all accounts
    static constexpr QLatin1String accountNames {"sqyhjydzhmc"}; // list of bank account names
    static constexpr QLatin1String accountOpenings {"sqyhjydzhje"}; // list of their opening amounts
    static constexpr QLatin1String periodNumber {"djq"}; // whole number
    static constexpr QLatin1String unitName {"dwmc"}; // text
    static constexpr QLatin1String startDate {"ksrq"}; // date
    static constexpr QLatin1String closedRange {"kjrq"}; // closed period's name
    static constexpr QLatin1String closingEnd {"sj2"}; // date
};

} // namespace tolvane

/*
 * Binds a SettingsSection to section "csz" of a period's settings file, given directly or derived
 * from the period's path.
 */
#include "store/PeriodSettings.h"

#include "store/RunPaths.h"

namespace tolvane {

PeriodSettings::PeriodSettings(const QString &settingsPath) : SettingsSection(settingsPath, QStringLiteral("csz")) { }

PeriodSettings PeriodSettings::ofPeriodPath(const QString &currentPeriodPath)
{
    return PeriodSettings(RunPaths::periodSettingsPathOf(currentPeriodPath));
}

} // namespace tolvane

#pragma once

#include "store/SettingsSection.h"

#include <QLatin1String>
#include <QStringList>

namespace tolvane {

// A book's peizhi.ini, section "csj": the bank accounts entered while the book or one of its periods was
// made, as two lists in the same order.
class BookSettings
{
public:
    explicit BookSettings(const QString &settingsPath);

    static constexpr QLatin1String accountNamesKey {"8"};
    static constexpr QLatin1String accountOpeningsKey {"9"};

    // Empty when the key is missing.
    QStringList accountNames() const;
    QStringList accountOpenings() const; // amount texts
    bool setAccounts(const QStringList &names, const QStringList &openings, QString *error = nullptr) const;

    const SettingsSection &section() const { return m_section; }

private:
    SettingsSection m_section;
};

} // namespace tolvane

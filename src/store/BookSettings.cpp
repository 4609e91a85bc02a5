/*
 * Keeps a book's bank accounts as two lists in its settings section, where a name and its opening
 * amount belong together by index alone.
 */
#include "store/BookSettings.h"

namespace tolvane {

BookSettings::BookSettings(const QString &settingsPath) : m_section(settingsPath, QStringLiteral("csj")) { }

QStringList BookSettings::accountNames() const
{
    return m_section.list(accountNamesKey).value_or(QStringList());
}

QStringList BookSettings::accountOpenings() const
{
    return m_section.list(accountOpeningsKey).value_or(QStringList());
}

bool BookSettings::setAccounts(const QStringList &names, const QStringList &openings, QString *error) const
{
    // Lists of different length would leave an entry without its partner, so nothing is written.
    if (names.size() != openings.size()) {
        if (error)
            *error = QStringLiteral("银行账户名称与初始金额的个数不一致。");
        return false;
    }
    return m_section.setLists(accountNamesKey, names, accountOpeningsKey, openings, error);
}

} // namespace tolvane

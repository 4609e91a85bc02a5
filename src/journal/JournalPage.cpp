/*
 * Builds the column titles of the journal list: ten fixed ones in the order of JournalColumn, then
 * income, expense and balance for each account name, so two accounts give 16 titles.
 */
#include "journal/JournalPage.h"

namespace tolvane {

QStringList journalColumnTitles(const QStringList &accountNames)
{
    QStringList titles {
        QStringLiteral("编 号"),
        QStringLiteral("        事          由"),
        QStringLiteral("现金收入  "),
        QStringLiteral("现金支出  "),
        QStringLiteral("现金余额    "),
        QStringLiteral("银行收入  "),
        QStringLiteral("银行支出  "),
        QStringLiteral("银行余额    "),
        QStringLiteral("日          期"),
        QStringLiteral("备      注"),
    };
    for (const QString &name : accountNames)
        titles << name + QStringLiteral("（收）") << name + QStringLiteral("（支）") << name + QStringLiteral("（余）");
    return titles;
}

} // namespace tolvane

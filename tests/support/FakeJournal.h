#pragma once

#include "books/JournalLink.h"
#include "store/PeriodSettings.h"

#include <QStringList>

namespace tolvane::test {

// The open journal as the opening and account windows see it: fixed answers, and a record of what they
// asked it to do.
class FakeJournal : public JournalLink
{
public:
    QString previousBankBalanceText() const override { return previousBank; }
    PeriodBankTotals bankTotals() const override { return totals; }
    void reloadJournal() override { ++reloads; }
    void rebuildFromOpenings() override
    {
        ++rebuilds;
        // What the rebuild would start from: the accounts as saved at that moment.
        if (!periodPath.isEmpty())
            namesAtRebuild = PeriodSettings::ofPeriodPath(periodPath)
                                 .text(PeriodSettings::accountNames)
                                 .value_or(QStringLiteral("(none)"));
    }

    QString periodPath;
    QString previousBank = QStringLiteral("0.00");
    PeriodBankTotals totals;
    int reloads = 0;
    int rebuilds = 0;
    QString namesAtRebuild;
};

} // namespace tolvane::test

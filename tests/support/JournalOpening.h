#pragma once

#include "journal/JournalModel.h"
#include "platform/RecordTable.h"

#include <QString>

namespace tolvane::test {

// The opening bank balance that the period's journal works with, or what its reload complained of.
inline QString journalOpeningBank(const QString &periodPath)
{
    RecordTable table;
    if (!table.openTable(periodPath))
        return QStringLiteral("(table not opened) ") + table.lastError();
    JournalModel journal(table, periodPath, JournalModel::Access::ReadOnly);
    const QString problem = journal.reload();
    return problem.isEmpty() ? journal.openingBankText() : problem;
}

} // namespace tolvane::test

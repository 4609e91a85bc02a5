// What the suite's driver programs share: the period opened as the journal window opens it, and a prompter
// that takes a search's count message and reports anything else.

#pragma once

#include "journal/JournalModel.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"

#include <QString>

#include <cstdio>
#include <memory>

namespace tolvane::driver {

// Opens the period's table and its journal over it, every running balance checked, and shows the last page;
// null after the reason on stderr.
inline std::unique_ptr<JournalModel> openJournal(RecordTable &table, const QString &path)
{
    if (!table.openTable(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(table.lastError()));
        return nullptr;
    }
    auto model = std::make_unique<JournalModel>(table, path);
    if (const QString problem = model->reload(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return nullptr;
    }
    model->showLastPage();
    return model;
}

// The count message of a search is expected; anything else is a failure, reported on stderr.
class CountingPrompter final : public Prompter
{
public:
    int message(const QString &text, MessageFlags, const QString &) override
    {
        if (!text.startsWith(QStringLiteral("一共找到 "))) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            failed = true;
        }
        return MessageAnswer::Ok;
    }
    bool failed = false;
};

} // namespace tolvane::driver

#pragma once

#include "platform/FileChooser.h"

#include <QQueue>
#include <QStringList>

namespace tolvane::test {

// Answers each dialog from a queue of paths; an empty string (or an empty queue) is a cancel.
class ScriptedFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseOpenFile(
        const QString &title, const QString &, const QString &, const QString &) override
    {
        return next(title);
    }
    std::optional<QString> chooseSaveFile(
        const QString &title, const QString &, const QString &, const QString &) override
    {
        return next(title);
    }

    QQueue<QString> paths;
    QStringList titles;

private:
    std::optional<QString> next(const QString &title)
    {
        titles << title;
        if (paths.isEmpty())
            return std::nullopt;
        QString p = paths.dequeue();
        if (p.isEmpty())
            return std::nullopt;
        return p;
    }
};

} // namespace tolvane::test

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
        const QString &title, const QString &filter, const QString &extension, const QString &start) override
    {
        startFolders << start;
        return next(title, filter, extension);
    }
    std::optional<QString> chooseSaveFile(
        const QString &title, const QString &filter, const QString &extension, const QString &start) override
    {
        startFolders << start;
        return next(title, filter, extension);
    }

    QQueue<QString> paths;
    QStringList titles;
    QStringList filters; // as the dialogs were given them
    QStringList extensions;
    QStringList startFolders; // the folder, or the file name, each dialog starts at

private:
    std::optional<QString> next(const QString &title, const QString &filter, const QString &extension)
    {
        titles << title;
        filters << filter;
        extensions << extension;
        if (paths.isEmpty())
            return std::nullopt;
        QString p = paths.dequeue();
        if (p.isEmpty())
            return std::nullopt;
        return p;
    }
};

} // namespace tolvane::test

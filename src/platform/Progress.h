#pragma once

#include <QString>

namespace tolvane {

// How a long operation shows its progress and learns that the user cancelled it. The ui shows a dialog
// with a cancel button (QtProgress); tests script the cancel.
class Progress
{
public:
    virtual ~Progress() = default;
    // The operation begins: total steps, and what it does in the user's words.
    virtual void start(const QString &label, qint64 total) = 0;
    // done steps of total are behind; false once the user has cancelled.
    virtual bool advance(qint64 done) = 0;
    // The operation has ended (done, failed or cancelled): the dialog goes before any message follows.
    virtual void finish() = 0;
};

// No dialog, and no cancel: for callers that run an operation to its end.
class NoProgress final : public Progress
{
public:
    void start(const QString &, qint64) override { }
    bool advance(qint64) override { return true; }
    void finish() override { }
};

} // namespace tolvane

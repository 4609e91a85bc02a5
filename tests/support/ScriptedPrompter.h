#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QQueue>

namespace tolvane::test {

// Records every message, with the window it was asked over, and answers from a queue; with the queue empty
// it answers the flags' default button (OK for OK boxes, the first button otherwise unless DefaultButton2
// is set).
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString text;
        int flags; // the classic code
        QString caption;
        const QObject *window = nullptr; // the window that asked; null when none did
    };

    int message(const QString &text, MessageFlags flags, const QString &caption) override;
    int messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption) override;

    void answerNext(int answer) { answers.enqueue(answer); }
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear()
    {
        shown.clear();
        answers.clear();
    }

    QList<Shown> shown;
    QQueue<int> answers;

private:
    const QObject *m_asking = nullptr;
};

} // namespace tolvane::test

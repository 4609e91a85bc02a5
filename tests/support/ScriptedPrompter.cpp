/*
 * Records each message in shown before answering it, so a test can inspect every one whatever the
 * answer was. messageOver hands its window to message through m_asking, which is null again
 * afterwards, so a plain message is recorded without a window.
 */
#include "ScriptedPrompter.h"

namespace tolvane::test {

int ScriptedPrompter::messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption)
{
    m_asking = window;
    const int answer = message(text, flags, caption);
    m_asking = nullptr;
    return answer;
}

int ScriptedPrompter::message(const QString &text, MessageFlags flags, const QString &caption)
{
    shown.append({text, flags.toInt(), caption, m_asking});
    if (!answers.isEmpty())
        return answers.dequeue();
    // Reached just with an empty queue; YesNoCancel with DefaultButton2 answers No, not Cancel.
    const bool second = flags.testFlag(MessageFlag::DefaultButton2);
    switch (messageButtons(flags)) {
    case MessageFlag::OkCancel:
        return second ? MessageAnswer::Cancel : MessageAnswer::Ok;
    case MessageFlag::YesNo:
    case MessageFlag::YesNoCancel:
        return second ? MessageAnswer::No : MessageAnswer::Yes;
    case MessageFlag::RetryCancel:
        return second ? MessageAnswer::Cancel : MessageAnswer::Retry;
    default:
        return MessageAnswer::Ok;
    }
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}

} // namespace tolvane::test

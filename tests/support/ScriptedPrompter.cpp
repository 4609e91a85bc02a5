#include "ScriptedPrompter.h"

namespace tolvane::test {

int ScriptedPrompter::messageOver(QObject *window, const QString &text, int flags, const QString &caption)
{
    m_asking = window;
    const int answer = message(text, flags, caption);
    m_asking = nullptr;
    return answer;
}

int ScriptedPrompter::message(const QString &text, int flags, const QString &caption)
{
    shown.append({text, flags, caption, m_asking});
    if (!answers.isEmpty())
        return answers.dequeue();
    const int buttons = flags & 7;
    const bool second = flags & MessageFlags::DefaultButton2;
    switch (buttons) {
    case MessageFlags::OkCancel:
        return second ? MessageAnswer::Cancel : MessageAnswer::Ok;
    case MessageFlags::YesNo:
    case MessageFlags::YesNoCancel:
        return second ? MessageAnswer::No : MessageAnswer::Yes;
    case MessageFlags::RetryCancel:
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

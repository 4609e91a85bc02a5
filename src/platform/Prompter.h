#pragma once

#include <QFlags>
#include <QString>

class QObject;

namespace tolvane {

// Message box flags keep the classic codes: buttons (the low three bits) + icon + default button. The
// buttons and the icon are small numbers, not single bits: combine one of each with |.
enum class MessageFlag : int {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    IconStop = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
Q_DECLARE_FLAGS(MessageFlags, MessageFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageFlags)

// The buttons of the flags (Ok .. RetryCancel) and their icon (none, or IconStop .. IconInformation).
inline MessageFlag messageButtons(MessageFlags flags)
{
    return MessageFlag(flags.toInt() & 0x7);
}
inline MessageFlag messageIcon(MessageFlags flags)
{
    return MessageFlag(flags.toInt() & 0x70);
}

// Message box answers keep the classic codes too.
namespace MessageAnswer {
enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace MessageAnswer

// Every message the program shows goes through this seam, so that tests can script the answers.
class Prompter
{
public:
    virtual ~Prompter() = default;
    // Shows a modal message; an empty caption shows no caption text. Returns a MessageAnswer.
    virtual int message(const QString &text, MessageFlags flags = MessageFlag::Ok, const QString &caption = QString())
        = 0;
    // The same message over the window that asks. A box over no window is a window of its own, and closing
    // it could leave the program without a shown window.
    virtual int messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption)
    {
        return message(text, flags, caption);
    }
};

// The prompter of one window: every message it shows is over that window. Windows hand it to the
// procedures they run.
class WindowPrompter final : public Prompter
{
public:
    WindowPrompter(Prompter &shared, QObject *window) : m_shared(&shared), m_window(window) { }

    int message(const QString &text, MessageFlags flags = MessageFlag::Ok, const QString &caption = QString()) override
    {
        return m_shared->messageOver(m_window, text, flags, caption);
    }
    int messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption) override
    {
        return m_shared->messageOver(window, text, flags, caption);
    }

private:
    Prompter *m_shared;
    QObject *m_window;
};

} // namespace tolvane

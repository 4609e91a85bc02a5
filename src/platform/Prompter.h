#pragma once

#include <QString>

namespace tolvane {

// Message box flags and answers keep the classic codes: buttons + icon + default button.
namespace MessageFlags {
enum : int {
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
} // namespace MessageFlags

namespace MessageAnswer {
enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace MessageAnswer

// Every message the program shows goes through this seam, so that tests can script the answers.
class Prompter
{
public:
    virtual ~Prompter() = default;
    // Shows a modal message; an empty caption shows no caption text. Returns a MessageAnswer.
    virtual int message(const QString &text, int flags = MessageFlags::Ok, const QString &caption = QString()) = 0;
};

} // namespace tolvane

#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace tolvane {

// Message boxes with the classic flags; buttons read 确定, 取消, 是, 否 whatever the system's language.
class QtPrompter : public Prompter
{
public:
    // Without a window the box has no parent: only for what the program says before it has a window.
    int message(const QString &text, MessageFlags flags, const QString &caption) override;
    // The box is modal over the window's top-level window.
    int messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption) override;
};

} // namespace tolvane

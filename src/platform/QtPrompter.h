#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace tolvane {

// Message boxes with the classic flags; buttons read 确定, 取消, 是, 否 whatever the system's language.
class QtPrompter : public Prompter
{
public:
    int message(const QString &text, int flags, const QString &caption) override;
};

} // namespace tolvane

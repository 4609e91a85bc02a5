/*
 * Shows modal message boxes whose buttons, icon and default button come from the classic flags,
 * and returns the classic answer code. The flags are first turned into a list of button specs; the
 * box's buttons are added in the same order, so one index serves both lists. For example YesNo,
 * IconQuestion and DefaultButton2 make 4 + 32 + 256 = 292, which gives the buttons Yes and No, the
 * question icon and No as default.
 */
#include "platform/QtPrompter.h"

#include <QMessageBox>
#include <QPushButton>

namespace tolvane {

namespace {

struct ButtonSpec
{
    QString text;
    int answer;
    // The role lets Qt place the button by the platform's habits, so the order on screen can
    // differ from the order in the list.
    QMessageBox::ButtonRole role;
};

QList<ButtonSpec> buttonsFor(MessageFlags flags)
{
    const ButtonSpec ok {QStringLiteral("确定"), MessageAnswer::Ok, QMessageBox::AcceptRole};
    const ButtonSpec cancel {QStringLiteral("取消"), MessageAnswer::Cancel, QMessageBox::RejectRole};
    const ButtonSpec yes {QStringLiteral("是"), MessageAnswer::Yes, QMessageBox::YesRole};
    const ButtonSpec no {QStringLiteral("否"), MessageAnswer::No, QMessageBox::NoRole};
    switch (messageButtons(flags)) {
    case MessageFlag::OkCancel:
        return {ok, cancel};
    case MessageFlag::AbortRetryIgnore:
        return {{QStringLiteral("中止"), MessageAnswer::Abort, QMessageBox::RejectRole},
            {QStringLiteral("重试"), MessageAnswer::Retry, QMessageBox::AcceptRole},
            {QStringLiteral("忽略"), MessageAnswer::Ignore, QMessageBox::AcceptRole}};
    case MessageFlag::YesNoCancel:
        return {yes, no, cancel};
    case MessageFlag::YesNo:
        return {yes, no};
    case MessageFlag::RetryCancel:
        return {{QStringLiteral("重试"), MessageAnswer::Retry, QMessageBox::AcceptRole}, cancel};
    // Covers Ok, whose code is 0, and button codes without a case of their own, so the list is
    // never empty.
    default:
        return {ok};
    }
}

QMessageBox::Icon iconFor(MessageFlags flags)
{
    switch (messageIcon(flags)) {
    case MessageFlag::IconStop:
        return QMessageBox::Critical;
    case MessageFlag::IconQuestion:
        return QMessageBox::Question;
    case MessageFlag::IconExclamation:
        return QMessageBox::Warning;
    case MessageFlag::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtPrompter::message(const QString &text, MessageFlags flags, const QString &caption)
{
    return messageOver(nullptr, text, flags, caption);
}

int QtPrompter::messageOver(QObject *window, const QString &text, MessageFlags flags, const QString &caption)
{
    // Not the active window: there is none for a moment after another box closed.
    auto *asking = qobject_cast<QWidget *>(window);
    // Starts with no standard buttons, since each one is added below with its own text.
    QMessageBox box(iconFor(flags), caption, text, QMessageBox::NoButton, asking ? asking->window() : nullptr);
    const QList<ButtonSpec> specs = buttonsFor(flags);
    QList<QPushButton *> buttons;
    for (const ButtonSpec &spec : specs)
        buttons << box.addButton(spec.text, spec.role);
    int defaultIndex = 0;
    if (flags.testFlag(MessageFlag::DefaultButton3))
        defaultIndex = 2;
    else if (flags.testFlag(MessageFlag::DefaultButton2))
        defaultIndex = 1;
    // A default beyond the last button falls back to the first: DefaultButton3 with only Yes and
    // No selects Yes.
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    // Esc answers Cancel, or No where there is no Cancel, or the only button.
    int escape = int(specs.size()) - 1;
    // Cancel is found by its answer, not by its place; without one, the last button stays the
    // escape button.
    for (int i = 0; i < specs.size(); ++i)
        if (specs[i].answer == MessageAnswer::Cancel)
            escape = i;
    box.setEscapeButton(buttons[escape]);
    box.exec();
    // The index is -1 when no button of the list was clicked; the result is then the escape
    // button's answer, so callers get a code that belongs to one of the buttons shown.
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return chosen >= 0 ? specs[chosen].answer : specs[escape].answer;
}

} // namespace tolvane

#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace tolvane::test {

// Acts on each modal window that the code under test runs, so that its exec() returns: the queued
// actions in turn, then a plain reject. Records the class of each window it saw.
class ModalWatcher : public QObject
{
public:
    using Action = std::function<void(QDialog *)>;

    ModalWatcher() { schedule(); }

    void then(Action action) { m_actions.enqueue(std::move(action)); }

    QStringList seen;

private:
    // A fresh timer for each look: a timer does not fire while its own slot runs, and an action may run a
    // modal window of its own.
    void schedule() { QTimer::singleShot(5, this, &ModalWatcher::poll); }

    void poll()
    {
        schedule();
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current)
            return;
        m_current = dialog;
        seen << QString::fromLatin1(dialog->metaObject()->className()).section(QStringLiteral("::"), -1);
        const Action action = m_actions.isEmpty() ? Action([](QDialog *d) { d->reject(); }) : m_actions.dequeue();
        action(dialog);
    }

    QPointer<QDialog> m_current;
    QQueue<Action> m_actions;
};

} // namespace tolvane::test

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

    ModalWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(5);
    }

    void then(Action action) { m_actions.enqueue(std::move(action)); }

    QStringList seen;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current)
            return;
        m_current = dialog;
        seen << QString::fromLatin1(dialog->metaObject()->className()).section(QStringLiteral("::"), -1);
        const Action action = m_actions.isEmpty() ? Action([](QDialog *d) { d->reject(); }) : m_actions.dequeue();
        action(dialog);
    }

    QTimer m_timer;
    QPointer<QDialog> m_current;
    QQueue<Action> m_actions;
};

} // namespace tolvane::test

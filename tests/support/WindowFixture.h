#pragma once

#include "TempRunDirectory.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tolvane::test {

// A temporary run directory and one window on it, found by the object names of its controls.
template<typename Window> class WindowFixture
{
public:
    WindowFixture() = default;
    explicit WindowFixture(const std::function<Window *(TempRunDirectory &)> &open) : window(open(run)) { }
    // The window goes before the run directory it works on.
    ~WindowFixture() { delete window.data(); }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // A missing control stops the run: every check after it would be void.
    template<typename T> T *control(const QString &name) const
    {
        T *found = window->template findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    template<typename T> T *control(const char *name) const { return control<T>(QString::fromUtf8(name)); }

    TempRunDirectory run;
    QPointer<Window> window;
};

} // namespace tolvane::test

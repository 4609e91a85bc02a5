#pragma once

#include "ControlLookup.h"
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

    // A missing control fails the test function (see findControl).
    template<typename T> T *control(const QString &name) const { return findControl<T>(window, name); }
    template<typename T> T *control(const char *name) const { return control<T>(QString::fromUtf8(name)); }

    TempRunDirectory run;
    QPointer<Window> window;
};

} // namespace tolvane::test

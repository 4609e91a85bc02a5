#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace tolvane::test {

// The window's control of that object name. A missing control fails the running test function, as QVERIFY
// would, and yields a hidden stand-in of the type asked for (a child of the window, gone with it), so that
// the function ends at its next failing check instead of ending the whole run.
template<typename T> T *findControl(QWidget *window, const QString &name)
{
    if (T *found = window->findChild<T *>(name))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
    return new T(window);
}

} // namespace tolvane::test

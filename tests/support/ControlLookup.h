#pragma once

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QString>
#include <QTest>
#include <QWidget>

#include <type_traits>

namespace tolvane::test {

// The window's control of that object name. A missing control fails the running test function, as QVERIFY
// would, and yields a hidden stand-in of the type asked for (a child of the window, gone with it), so that
// the function ends at its next failing check instead of ending the whole run. A stand-in list has an empty
// model, as a list that is there always has one.
template<typename T> T *findControl(QWidget *window, const QString &name)
{
    if (T *found = window->findChild<T *>(name))
        return found;
    QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(name)), __FILE__, __LINE__);
    T *standIn = new T(window);
    if constexpr (std::is_base_of_v<QAbstractItemView, T>)
        standIn->setModel(new QStandardItemModel(standIn));
    return standIn;
}

} // namespace tolvane::test

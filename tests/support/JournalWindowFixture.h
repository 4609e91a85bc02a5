#pragma once

#include "ControlLookup.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "journal/JournalWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

namespace tolvane::test {

// A generated period in a temporary run directory and the journal window opened on it, as the chooser opens
// it; the window's controls are found by their object names.
class JournalWindowFixture
{
public:
    explicit JournalWindowFixture(
        const QString &openingCash = QStringLiteral("100.00"), const QString &openingBank = QStringLiteral("50.00"))
        : period(run, openingCash, openingBank)
    {
    }
    // The window goes before the period and the run directory it works on.
    ~JournalWindowFixture() { delete window.data(); }
    JournalWindowFixture(const JournalWindowFixture &) = delete;
    JournalWindowFixture &operator=(const JournalWindowFixture &) = delete;

    JournalWindow *open()
    {
        window = new JournalWindow(*run.state);
        window->show();
        return window;
    }
    // For tests of the focus and the keys: the window is also made the active one.
    JournalWindow *openActive()
    {
        open();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the journal window did not become active");
        return window;
    }
    // A missing control fails the test function (see findControl).
    template<typename T> T *control(const char *name) const { return findControl<T>(window, QString::fromUtf8(name)); }
    QString text(const char *name) const { return control<QLineEdit>(name)->text(); }
    // The item of the window's menus with the text given. A missing one fails the test function and yields
    // a stand-in, as findControl does.
    QAction *menuAction(const QString &text) const
    {
        for (QAction *menu : window->menuBar()->actions())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == text)
                    return item;
        QTest::qFail(qPrintable(QStringLiteral("no menu item %1").arg(text)), __FILE__, __LINE__);
        return new QAction(window);
    }

    TempRunDirectory run;
    JournalPeriod period;
    QPointer<JournalWindow> window;
};

} // namespace tolvane::test

#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace tolvane::test {

// prefix1, prefix2, … prefix<count>.
inline QStringList numbered(int count, const QString &prefix)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i);
    return names;
}

inline QStringList comboItems(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A control of a window the test did not make itself (a modal one, a box). A missing control stops the run:
// every check after it would be void.
template<typename T> T *controlOf(const QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromUtf8(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The window's label showing text; null when there is none.
inline const QLabel *labelWithText(const QWidget *window, const QString &text)
{
    const QLabel *label = nullptr;
    for (const QLabel *candidate : window->findChildren<QLabel *>())
        if (candidate->text() == text)
            label = candidate;
    return label;
}

// Closes the window the way a test row names: "button" (its close button), "escape" or anything else (the frame).
inline void closeBy(const QString &how, QWidget *window, QPushButton *closeButton)
{
    if (how == QStringLiteral("button"))
        closeButton->click();
    else if (how == QStringLiteral("escape"))
        QTest::keyClick(window, Qt::Key_Escape);
    else
        window->close();
}

} // namespace tolvane::test

#pragma once

#include "ControlLookup.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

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

// A control of a window the test did not make itself (a modal one, a box). A missing control fails the test
// function (see findControl).
template<typename T> T *controlOf(QWidget *window, const char *name)
{
    return findControl<T>(window, QString::fromUtf8(name));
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

// The items of a menu, "|" between them, "-" for a separator.
inline QString menuItems(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items.join(u'|');
}

// The column titles of a list.
inline QStringList listTitles(const QAbstractItemView *list)
{
    QStringList titles;
    const QAbstractItemModel *model = list->model();
    for (int column = 0; model && column < model->columnCount(); ++column)
        titles << model->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// The text of a cell of a list.
inline QString cellText(const QAbstractItemView *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

// The texts of a row of a list, in its first `columns` columns.
inline QStringList rowTexts(const QAbstractItemView *list, int row, int columns)
{
    QStringList texts;
    for (int column = 0; column < columns; ++column)
        texts << cellText(list, row, column);
    return texts;
}

// A click on a row of a list, as the cashier chooses it: on its first cell, which every width of the list
// shows.
inline void clickRow(QAbstractItemView *list, int row)
{
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// The texts of a window, each for a key: "window" is its caption; an object name the text of that button,
// check box, label, action or group box, the items of that menu ("-" a separator, "|" between them) or the
// column titles of that list; "<name>:label" the text of the label whose buddy the control is; "<name>:tip"
// an action's tool tip; "menu:<title>" the items of that menu of the menu bar.
inline QString shownText(const QWidget *window, const QString &key)
{
    const QString missing = QStringLiteral("(no such control)");
    if (key == QLatin1String("window"))
        return window->windowTitle();
    if (key.startsWith(QLatin1String("menu:"))) {
        for (const QMenuBar *bar : window->findChildren<QMenuBar *>())
            for (const QAction *action : bar->actions())
                if (action->menu() && action->text() == key.mid(5))
                    return menuItems(action->menu());
        return missing;
    }
    const qsizetype colon = key.indexOf(u':');
    const QString name = colon < 0 ? key : key.left(colon);
    const QString part = colon < 0 ? QString() : key.mid(colon + 1);
    const QObject *found = window->findChild<QObject *>(name);
    if (!found)
        return missing;
    if (part == QLatin1String("label")) {
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == found)
                return label->text();
        return QStringLiteral("(no label)");
    }
    if (const auto *action = qobject_cast<const QAction *>(found))
        return part == QLatin1String("tip") ? action->toolTip() : action->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(found))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(found))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(found))
        return group->title();
    if (const auto *menu = qobject_cast<const QMenu *>(found))
        return menuItems(menu);
    if (const auto *list = qobject_cast<const QAbstractItemView *>(found))
        return listTitles(list).join(u'|');
    return QStringLiteral("(no text)");
}

// What the window shows for the keys of "key=text" lines, as lines of the same form: compared with the lines,
// a failure names the control and both texts.
inline QStringList shownLines(const QWidget *window, const QStringList &expected)
{
    QStringList lines;
    for (const QString &line : expected) {
        const QString key = line.section(u'=', 0, 0);
        lines << key + u'=' + shownText(window, key);
    }
    return lines;
}

// The controls of the window that a screen reader reaches without hearing what they are: every shown
// box, list, button and tick box of its accessibility tree needs a name or a label. Named by object name,
// or by the object name of the control they belong to.
inline QStringList unnamedControls(QWidget *window)
{
    static const QList<QAccessible::Role> controls {QAccessible::EditableText, QAccessible::ComboBox, QAccessible::List,
        QAccessible::Tree, QAccessible::Table, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::PushButton,
        QAccessible::SpinBox};
    QStringList unnamed;
    std::function<void(QAccessibleInterface *, const QString &)> walk
        = [&](QAccessibleInterface *node, const QString &owner) {
              if (!node || node->state().invisible)
                  return;
              const QObject *object = node->object();
              const QString name = object && !object->objectName().isEmpty() ? object->objectName() : owner;
              if (controls.contains(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()
                  && node->relations(QAccessible::Label).isEmpty())
                  unnamed << name + u'(' + QString::fromLatin1(object ? object->metaObject()->className() : "?") + u')';
              // The rows and cells of a list are named by their own texts.
              if (node->role() == QAccessible::List || node->role() == QAccessible::Tree
                  || node->role() == QAccessible::Table)
                  return;
              for (int i = 0; i < node->childCount(); ++i)
                  walk(node->child(i), name);
          };
    walk(QAccessible::queryAccessibleInterface(window), window->objectName());
    return unnamed;
}

} // namespace tolvane::test

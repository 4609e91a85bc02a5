#pragma once

#include <QMargins>
#include <QString>

#include <initializer_list>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tolvane {

// The pieces every small form window is built from, so that they all look and behave alike.
namespace QtForms {

inline constexpr QMargins dialogMargins {24, 20, 24, 16};
inline constexpr int dialogSpacing = 14;

// A label in front of a box in one row of a grid; the label is the box's buddy, so that assistive technology
// announces the box by the label's text.
QLabel *addLabelledRow(QGridLayout *form, int row, const QString &labelText, QWidget *box);

// A line box with its label in one row of a grid; the label gets labelName as object name when one is given.
QLineEdit *addLabelledLineEdit(QGridLayout *form, int row, const QString &labelText, const QString &boxName,
    QWidget *parent, const QString &labelName = QString());

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent);
QLabel *makeLabel(const QString &text, const QString &name, QWidget *parent);

// A date box in the date text form, with a calendar to choose from.
QDateEdit *makeDateBox(const QString &name, QWidget *parent);

// Two date boxes in a row, each after its label (the labels are their buddies): "<from>[start]<to>[end]".
struct DateRangeRow
{
    QHBoxLayout *row;
    QDateEdit *start;
    QDateEdit *end;
};
struct DateRangeNames
{
    QString fromLabel;
    QString fromText;
    QString start;
    QString toLabel;
    QString toText;
    QString end;
};
DateRangeRow makeDateRangeRow(const DateRangeNames &names, QWidget *parent);

// A combo box whose edit text is kept as typed: no completion from its items rewrites it, and Enter adds no
// item (items come only from the window's own rules).
QComboBox *makeTypedTextCombo(const QString &name, QWidget *parent);

// The buttons side by side, centred.
QHBoxLayout *centredButtonRow(std::initializer_list<QPushButton *> buttons);

// The window's column of rows, kept at its natural size.
QVBoxLayout *fixedSizeColumn(QWidget *window, const QMargins &margins = dialogMargins, int spacing = dialogSpacing);

// Tab goes through the controls in the order given.
void chainTabOrder(std::initializer_list<QWidget *> controls);

// Enter presses only the button the window's focus handlers choose; `initial` is the default until then.
void leaveDefaultToFocus(std::initializer_list<QPushButton *> buttons, QPushButton *initial);

// `chosen` becomes the default button of the group, the others not.
void makeDefault(QPushButton *chosen, std::initializer_list<QPushButton *> group);

} // namespace QtForms

} // namespace tolvane

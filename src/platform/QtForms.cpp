/*
 * Builds the labels, boxes, buttons and layouts of small form windows, and sets which control Tab
 * and Enter reach. Widgets are created under the parent passed in, which then owns them, and get
 * object names by which they can be found. The larger builders rest on the smaller ones: a date
 * range row is made of two date boxes and two labels.
 */
#include "platform/QtForms.h"

#include "store/DateText.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane::QtForms {

QLabel *addLabelledRow(QGridLayout *form, int row, const QString &labelText, QWidget *box)
{
    // The label takes its parent from the box, so the box needs its parent before this call.
    auto *label = new QLabel(labelText, box->parentWidget());
    label->setBuddy(box);
    form->addWidget(label, row, 0);
    form->addWidget(box, row, 1);
    return label;
}

QLineEdit *addLabelledLineEdit(QGridLayout *form, int row, const QString &labelText, const QString &boxName,
    QWidget *parent, const QString &labelName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(boxName);
    QLabel *label = addLabelledRow(form, row, labelText, box);
    if (!labelName.isEmpty())
        label->setObjectName(labelName);
    return box;
}

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLabel *makeLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QDateEdit *makeDateBox(const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(dateTextDisplayFormat());
    box->setCalendarPopup(true);
    return box;
}

DateRangeRow makeDateRangeRow(const DateRangeNames &names, QWidget *parent)
{
    // The row has no parent yet: the caller must add it to a layout, which then owns it. Members
    // are initialised in order, so the start box is created before the end box and comes first in
    // the default tab order.
    DateRangeRow range {new QHBoxLayout, makeDateBox(names.start, parent), makeDateBox(names.end, parent)};
    QLabel *from = makeLabel(names.fromText, names.fromLabel, parent);
    from->setBuddy(range.start);
    QLabel *to = makeLabel(names.toText, names.toLabel, parent);
    to->setBuddy(range.end);
    range.row->addWidget(from);
    range.row->addWidget(range.start);
    range.row->addWidget(to);
    range.row->addWidget(range.end);
    range.row->addStretch();
    return range;
}

QComboBox *makeTypedTextCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the items; removing the completer on the
    // next line keeps an item from replacing what is being typed.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

QHBoxLayout *centredButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // Equal stretches before and after the buttons share the spare width and so centre them.
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

QVBoxLayout *fixedSizeColumn(QWidget *window, const QMargins &margins, int spacing)
{
    // Passing the window installs the column as its layout, so the window must not have a layout
    // already.
    auto *column = new QVBoxLayout(window);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    column->setSizeConstraint(QLayout::SetFixedSize);
    return column;
}

void chainTabOrder(std::initializer_list<QWidget *> controls)
{
    QWidget *previous = nullptr;
    for (QWidget *control : controls) {
        // The pairs must be linked from front to back: for a, b, c first a to b, then b to c. An
        // empty list or a single control links nothing.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void leaveDefaultToFocus(std::initializer_list<QPushButton *> buttons, QPushButton *initial)
{
    // In a dialog a push button is auto-default unless told otherwise and would take Enter as soon
    // as it had the focus.
    for (QPushButton *button : buttons)
        button->setAutoDefault(false);
    initial->setDefault(true);
}

void makeDefault(QPushButton *chosen, std::initializer_list<QPushButton *> group)
{
    // The chosen button must be in the group, otherwise every button of the group loses the
    // default.
    for (QPushButton *button : group)
        button->setDefault(button == chosen);
}

} // namespace tolvane::QtForms

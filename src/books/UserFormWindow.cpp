/*
 * Supplies the common frame of the user windows: a derived window adds its boxes to a grid, then
 * calls layOut, which creates the two buttons and places them below. Until layOut has run both
 * button pointers are null, so the default-button handling depends on it.
 */
#include "books/UserFormWindow.h"

#include "app/AppState.h"
#include "platform/QtForms.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

UserFormWindow::UserFormWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
}

QLineEdit *UserFormWindow::addBox(QGridLayout *form, const QString &labelName, const QString &labelText,
    const QString &boxName, QLineEdit::EchoMode echo)
{
    QLineEdit *box = addLabelledLineEdit(form, form->rowCount(), labelText, boxName, this, labelName);
    box->setEchoMode(echo);
    box->setMinimumWidth(200);
    return box;
}

void UserFormWindow::layOut(QGridLayout *form)
{
    m_okButton = makeButton(QStringLiteral("确   定"), QStringLiteral("确定按钮"), this);
    m_cancelButton = makeButton(QStringLiteral("取   消"), QStringLiteral("取消按钮"), this);
    leaveDefaultToFocus({m_okButton, m_cancelButton}, m_okButton);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_okButton, m_cancelButton}));
}

void UserFormWindow::onCancelClicked()
{
    // The qualified call reaches the base class directly; a plain reject() would come back here
    // through the override and recurse without end.
    QDialog::reject();
}

void UserFormWindow::reject()
{
    onCancelClicked();
}

bool UserFormWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Text is selected on entry so that typing replaces it. The event is still passed on to the
    // base class.
    if (event->type() == QEvent::FocusIn) {
        makeDefault(watched == m_cancelButton ? m_cancelButton : m_okButton);
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void UserFormWindow::makeDefault(QPushButton *button)
{
    QtForms::makeDefault(button, {m_okButton, m_cancelButton});
}

} // namespace tolvane

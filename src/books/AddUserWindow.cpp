/*
 * Shows a form with a name, a password and its confirmation, and hands the three texts to addUser.
 * The returned result tells the window whether to empty the boxes and which box gets the focus.
 * The window stays open after a success, ready for the next user.
 */
#include "books/AddUserWindow.h"

#include "books/UserAdministration.h"
#include "platform/QtForms.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tolvane {

using namespace QtForms;

AddUserWindow::AddUserWindow(AppState &state, QWidget *parent) : UserFormWindow(state, parent)
{
    buildForm();
}

void AddUserWindow::run(AppState &state, QWidget *parent)
{
    // The window lives on the stack: exec blocks until it is closed, and the typed texts are
    // destroyed with it on return.
    AddUserWindow window(state, parent);
    window.exec();
}

void AddUserWindow::buildForm()
{
    setWindowTitle(QStringLiteral("添加新用户"));
    setModal(true);

    auto *form = new QGridLayout;
    m_nameEdit = addBox(
        form, QStringLiteral("透明标签1"), QStringLiteral("用户名"), QStringLiteral("用户编辑框"), QLineEdit::Normal);
    m_passwordEdit = addBox(form, QStringLiteral("透明标签2"), QStringLiteral("输入口令"), QStringLiteral("口令编辑框"),
        QLineEdit::Password);
    m_confirmationEdit = addBox(form, QStringLiteral("透明标签3"), QStringLiteral("复核口令"),
        QStringLiteral("复核口令编辑框"), QLineEdit::Password);

    layOut(form);

    // m_okButton and m_cancelButton belong to the base class and must exist by this point, as the
    // tab order, the event filter and the connections use them.
    chainTabOrder({m_nameEdit, m_passwordEdit, m_confirmationEdit, m_okButton, m_cancelButton});
    for (QWidget *control :
        std::initializer_list<QWidget *> {m_nameEdit, m_passwordEdit, m_confirmationEdit, m_okButton, m_cancelButton})
        control->installEventFilter(this);
    m_nameEdit->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &AddUserWindow::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddUserWindow::onCancelClicked);
}

void AddUserWindow::onOkClicked()
{
    const UserFormResult result
        = addUser(m_state, m_prompter, m_nameEdit->text(), m_passwordEdit->text(), m_confirmationEdit->text());
    // The boxes are emptied only after a success, so refused input stays there to be corrected.
    if (result.done) {
        m_nameEdit->clear();
        m_passwordEdit->clear();
        m_confirmationEdit->clear();
    }
    focusBox(result.focus, result.selectText);
}

void AddUserWindow::focusBox(UserFormBox box, bool selectText)
{
    // Name and Password map to their boxes; for another value the focus stays where it is.
    QLineEdit *edit = box == UserFormBox::Name ? m_nameEdit : box == UserFormBox::Password ? m_passwordEdit : nullptr;
    if (!edit)
        return;
    edit->setFocus();
    // With the whole text selected, the next typing replaces it.
    if (selectText)
        edit->selectAll();
}

} // namespace tolvane

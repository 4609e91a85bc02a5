#include "books/ChangePasswordWindow.h"

#include "app/AppState.h"
#include "books/UserAccounts.h"
#include "books/UserAdministration.h"
#include "platform/QtForms.h"
#include "store/PasswordDigest.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

ChangePasswordWindow::ChangePasswordWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    buildForm();
    onCreated();
}

void ChangePasswordWindow::run(AppState &state, QWidget *parent)
{
    ChangePasswordWindow window(state, parent);
    window.exec();
}

void ChangePasswordWindow::buildForm()
{
    setWindowTitle(QStringLiteral("修改用户口令"));
    setModal(true);

    auto *form = new QGridLayout;
    m_userEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("用户名"), QStringLiteral("用户编辑框"),
        this, QStringLiteral("透明标签1"));
    // The name is only shown: the password changed is always the signed-in user's.
    m_userEdit->setReadOnly(true);
    m_oldPasswordEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("原口令"),
        QStringLiteral("原口令编辑框"), this, QStringLiteral("透明标签2"));
    m_newPasswordEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("新口令"),
        QStringLiteral("新口令编辑框"), this, QStringLiteral("透明标签3"));
    m_confirmationEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("复核口令"),
        QStringLiteral("复核口令编辑框"), this, QStringLiteral("透明标签4"));
    for (QLineEdit *box : {m_userEdit, m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit})
        box->setMinimumWidth(200);
    for (QLineEdit *box : {m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit})
        box->setEchoMode(QLineEdit::Password);

    m_okButton = makeButton(QStringLiteral("确   定"), QStringLiteral("确定按钮"), this);
    m_cancelButton = makeButton(QStringLiteral("取   消"), QStringLiteral("取消按钮"), this);
    leaveDefaultToFocus({m_okButton, m_cancelButton}, m_okButton);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_okButton, m_cancelButton}));

    chainTabOrder({m_userEdit, m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit, m_okButton, m_cancelButton});
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit, m_okButton, m_cancelButton})
        control->installEventFilter(this);

    connect(m_oldPasswordEdit, &QLineEdit::textChanged, this, &ChangePasswordWindow::onOldPasswordChanged);
    connect(m_okButton, &QPushButton::clicked, this, &ChangePasswordWindow::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ChangePasswordWindow::onCancelClicked);
}

void ChangePasswordWindow::onCreated()
{
    m_userEdit->setText(m_state.currentUser);
    m_newPasswordEdit->setEnabled(false);
    m_confirmationEdit->setEnabled(false);
    m_storedPasswordDigest = readStoredPasswordDigest(m_state, m_state.currentUser);
    m_oldPasswordEdit->setFocus();
}

void ChangePasswordWindow::onOldPasswordChanged()
{
    const bool matches = passwordMatches(m_oldPasswordEdit->text(), m_storedPasswordDigest);
    m_newPasswordEdit->setEnabled(matches);
    m_confirmationEdit->setEnabled(matches);
}

void ChangePasswordWindow::onOkClicked()
{
    const UserFormResult result = changePassword(m_state, m_storedPasswordDigest, m_oldPasswordEdit->text(),
        m_newPasswordEdit->text(), m_confirmationEdit->text());
    if (result.done) {
        accept();
        return;
    }
    focusBox(result.focus, result.selectText);
}

void ChangePasswordWindow::focusBox(UserFormBox box, bool selectText)
{
    QLineEdit *edit = nullptr;
    switch (box) {
    case UserFormBox::OldPassword:
        edit = m_oldPasswordEdit;
        break;
    case UserFormBox::NewPassword:
        edit = m_newPasswordEdit;
        break;
    case UserFormBox::Confirmation:
        edit = m_confirmationEdit;
        break;
    default:
        return;
    }
    edit->setFocus();
    if (selectText)
        edit->selectAll();
}

void ChangePasswordWindow::onCancelClicked()
{
    QDialog::reject();
}

void ChangePasswordWindow::reject()
{
    onCancelClicked();
}

bool ChangePasswordWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        makeDefault(watched == m_cancelButton ? m_cancelButton : m_okButton);
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void ChangePasswordWindow::makeDefault(QPushButton *button)
{
    QtForms::makeDefault(button, {m_okButton, m_cancelButton});
}

} // namespace tolvane

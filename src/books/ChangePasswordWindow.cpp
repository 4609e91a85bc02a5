/*
 * Lets the signed-in user change their own password in a dialog whose new password and
 * confirmation boxes stay disabled until the old password box holds the right text. Each edit of
 * the old password closes those boxes and restarts a timer, whose timeout compares the text with
 * the digest read as the window opened. A running timer therefore means that a check is still
 * owed; leaving the box, Tab and OK settle it first. OK hands the texts to changePassword, whose
 * result closes the window or names the box to return to.
 */
#include "books/ChangePasswordWindow.h"

#include "app/AppState.h"
#include "books/UserAccounts.h"
#include "books/UserAdministration.h"
#include "platform/QtForms.h"
#include "store/PasswordDigest.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tolvane {

using namespace QtForms;

ChangePasswordWindow::ChangePasswordWindow(AppState &state, QWidget *parent) : UserFormWindow(state, parent)
{
    // The order matters: onCreated writes to the boxes that buildForm makes, and they are null
    // until then.
    buildForm();
    onCreated();
}

// The dialog's own destructor hides it, which takes the focus from the old password box: its editingFinished
// would run a check on a window whose members are gone already.
ChangePasswordWindow::~ChangePasswordWindow()
{
    disconnect(m_oldPasswordEdit, nullptr, this, nullptr);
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
    m_userEdit = addBox(
        form, QStringLiteral("透明标签1"), QStringLiteral("用户名"), QStringLiteral("用户编辑框"), QLineEdit::Normal);
    // The name is only shown: the password changed is always the signed-in user's.
    m_userEdit->setReadOnly(true);
    m_oldPasswordEdit = addBox(form, QStringLiteral("透明标签2"), QStringLiteral("原口令"),
        QStringLiteral("原口令编辑框"), QLineEdit::Password);
    m_newPasswordEdit = addBox(form, QStringLiteral("透明标签3"), QStringLiteral("新口令"),
        QStringLiteral("新口令编辑框"), QLineEdit::Password);
    m_confirmationEdit = addBox(form, QStringLiteral("透明标签4"), QStringLiteral("复核口令"),
        QStringLiteral("复核口令编辑框"), QLineEdit::Password);

    layOut(form);

    chainTabOrder({m_userEdit, m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit, m_okButton, m_cancelButton});
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_oldPasswordEdit, m_newPasswordEdit, m_confirmationEdit, m_okButton, m_cancelButton})
        control->installEventFilter(this);

    // Starting a running QTimer begins its interval again, so keys typed 100 ms apart cause no
    // check until 150 ms after the last one.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(150);

    connect(m_oldPasswordEdit, &QLineEdit::textChanged, this, &ChangePasswordWindow::onOldPasswordChanged);
    connect(m_checkTimer, &QTimer::timeout, this, &ChangePasswordWindow::checkOldPassword);
    // Leaving the box (or Enter in it) does not wait for the pause.
    connect(m_oldPasswordEdit, &QLineEdit::editingFinished, this, &ChangePasswordWindow::checkPendingOldPassword);
    connect(m_okButton, &QPushButton::clicked, this, &ChangePasswordWindow::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ChangePasswordWindow::onCancelClicked);
}

void ChangePasswordWindow::onCreated()
{
    m_userEdit->setText(m_state.currentUser);
    m_newPasswordEdit->setEnabled(false);
    m_confirmationEdit->setEnabled(false);
    // Read once and kept: the check while typing and changePassword are both given this copy.
    m_storedPasswordDigest = readStoredPasswordDigest(m_state, m_state.currentUser);
    m_oldPasswordEdit->setFocus();
}

void ChangePasswordWindow::onOldPasswordChanged()
{
    // Another text is not the password that matched: the boxes close at once, the check comes with the pause.
    m_newPasswordEdit->setEnabled(false);
    m_confirmationEdit->setEnabled(false);
    m_checkTimer->start();
}

void ChangePasswordWindow::checkOldPassword()
{
    // When a waiting check is pulled forward the timer is still running; left so, it would fire
    // later and hash the same text again.
    m_checkTimer->stop();
    const bool matches = passwordMatches(m_oldPasswordEdit->text(), m_storedPasswordDigest);
    m_newPasswordEdit->setEnabled(matches);
    m_confirmationEdit->setEnabled(matches);
}

void ChangePasswordWindow::checkPendingOldPassword()
{
    // An idle timer means that the text has not changed since the last check, so the boxes are up
    // to date and the slow hash is skipped.
    if (m_checkTimer->isActive())
        checkOldPassword();
}

bool ChangePasswordWindow::focusNextPrevChild(bool next)
{
    // Waiting for editingFinished would be too late here: Qt picks the next box before the old one
    // loses the focus, and it passes over disabled boxes.
    checkPendingOldPassword();
    return UserFormWindow::focusNextPrevChild(next);
}

void ChangePasswordWindow::onOkClicked()
{
    // Brings the boxes up to date before focusBox may need one, as setFocus does nothing on a
    // disabled box.
    checkPendingOldPassword();
    const UserFormResult result = changePassword(m_state, m_prompter, m_storedPasswordDigest, m_oldPasswordEdit->text(),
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
    // A box that this window does not have leaves the focus where it is.
    default:
        return;
    }
    edit->setFocus();
    if (selectText)
        edit->selectAll();
}

} // namespace tolvane

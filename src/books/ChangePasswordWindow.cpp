#include "books/ChangePasswordWindow.h"

#include "app/AppState.h"
#include "books/UserAccounts.h"
#include "books/UserAdministration.h"
#include "store/PasswordDigest.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QLineEdit *addBox(QWidget *window, QGridLayout *form, const char *labelName, const QString &labelText,
    const QString &boxName, QLineEdit::EchoMode echo)
{
    const int row = form->rowCount();
    auto *label = new QLabel(labelText, window);
    label->setObjectName(QString::fromUtf8(labelName));
    auto *box = new QLineEdit(window);
    box->setObjectName(boxName);
    box->setEchoMode(echo);
    box->setMinimumWidth(200);
    label->setBuddy(box);
    form->addWidget(label, row, 0);
    form->addWidget(box, row, 1);
    return box;
}

} // namespace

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
    m_userEdit
        = addBox(this, form, "透明标签1", QStringLiteral("用户名"), QStringLiteral("用户编辑框"), QLineEdit::Normal);
    // The name is only shown: the password changed is always the signed-in user's.
    m_userEdit->setReadOnly(true);
    m_oldPasswordEdit = addBox(
        this, form, "透明标签2", QStringLiteral("原口令"), QStringLiteral("原口令编辑框"), QLineEdit::Password);
    m_newPasswordEdit = addBox(
        this, form, "透明标签3", QStringLiteral("新口令"), QStringLiteral("新口令编辑框"), QLineEdit::Password);
    m_confirmationEdit = addBox(
        this, form, "透明标签4", QStringLiteral("复核口令"), QStringLiteral("复核口令编辑框"), QLineEdit::Password);

    m_okButton = new QPushButton(QStringLiteral("确   定"), this);
    m_okButton->setObjectName(QStringLiteral("确定按钮"));
    m_cancelButton = new QPushButton(QStringLiteral("取   消"), this);
    m_cancelButton->setObjectName(QStringLiteral("取消按钮"));
    // The focus handlers alone choose the default button.
    m_okButton->setAutoDefault(false);
    m_cancelButton->setAutoDefault(false);
    m_okButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_userEdit, m_oldPasswordEdit);
    setTabOrder(m_oldPasswordEdit, m_newPasswordEdit);
    setTabOrder(m_newPasswordEdit, m_confirmationEdit);
    setTabOrder(m_confirmationEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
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
    m_okButton->setDefault(button == m_okButton);
    m_cancelButton->setDefault(button == m_cancelButton);
}

} // namespace tolvane

#include "books/AddUserWindow.h"

#include "books/UserAdministration.h"
#include "platform/QtForms.h"

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

AddUserWindow::AddUserWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    buildForm();
}

void AddUserWindow::run(AppState &state, QWidget *parent)
{
    AddUserWindow window(state, parent);
    window.exec();
}

void AddUserWindow::buildForm()
{
    setWindowTitle(QStringLiteral("添加新用户"));
    setModal(true);

    auto *form = new QGridLayout;
    m_nameEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("用户名"), QStringLiteral("用户编辑框"),
        this, QStringLiteral("透明标签1"));
    m_passwordEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("输入口令"),
        QStringLiteral("口令编辑框"), this, QStringLiteral("透明标签2"));
    m_confirmationEdit = addLabelledLineEdit(form, form->rowCount(), QStringLiteral("复核口令"),
        QStringLiteral("复核口令编辑框"), this, QStringLiteral("透明标签3"));
    for (QLineEdit *box : {m_nameEdit, m_passwordEdit, m_confirmationEdit})
        box->setMinimumWidth(200);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_confirmationEdit->setEchoMode(QLineEdit::Password);

    m_okButton = makeButton(QStringLiteral("确   定"), QStringLiteral("确定按钮"), this);
    m_cancelButton = makeButton(QStringLiteral("取   消"), QStringLiteral("取消按钮"), this);
    leaveDefaultToFocus({m_okButton, m_cancelButton}, m_okButton);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_okButton, m_cancelButton}));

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
        = addUser(m_state, m_nameEdit->text(), m_passwordEdit->text(), m_confirmationEdit->text());
    if (result.done) {
        m_nameEdit->clear();
        m_passwordEdit->clear();
        m_confirmationEdit->clear();
    }
    focusBox(result.focus, result.selectText);
}

void AddUserWindow::focusBox(UserFormBox box, bool selectText)
{
    QLineEdit *edit = box == UserFormBox::Name ? m_nameEdit : box == UserFormBox::Password ? m_passwordEdit : nullptr;
    if (!edit)
        return;
    edit->setFocus();
    if (selectText)
        edit->selectAll();
}

void AddUserWindow::onCancelClicked()
{
    QDialog::reject();
}

void AddUserWindow::reject()
{
    onCancelClicked();
}

bool AddUserWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        makeDefault(watched == m_cancelButton ? m_cancelButton : m_okButton);
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            edit->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void AddUserWindow::makeDefault(QPushButton *button)
{
    QtForms::makeDefault(button, {m_okButton, m_cancelButton});
}

} // namespace tolvane

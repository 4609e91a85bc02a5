#include "books/AddUserWindow.h"

#include "books/UserAdministration.h"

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
    m_nameEdit
        = addBox(this, form, "透明标签1", QStringLiteral("用户名"), QStringLiteral("用户编辑框"), QLineEdit::Normal);
    m_passwordEdit = addBox(
        this, form, "透明标签2", QStringLiteral("输入口令"), QStringLiteral("口令编辑框"), QLineEdit::Password);
    m_confirmationEdit = addBox(
        this, form, "透明标签3", QStringLiteral("复核口令"), QStringLiteral("复核口令编辑框"), QLineEdit::Password);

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

    setTabOrder(m_nameEdit, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_confirmationEdit);
    setTabOrder(m_confirmationEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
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
    m_okButton->setDefault(button == m_okButton);
    m_cancelButton->setDefault(button == m_cancelButton);
}

} // namespace tolvane

/*
 * Offers the users that may be deleted in a list and has the chosen one deleted, staying open for
 * more until the list is empty or the application state is ending. Construction fills the list and
 * may find nothing to put in it, so run asks closedAtOnce before it shows the window. The default
 * button follows the focus through eventFilter, and the ways of closing meet in onCancelClicked.
 */
#include "books/DeleteUserWindow.h"

#include "app/AppState.h"
#include "books/UserAdministration.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

DeleteUserWindow::DeleteUserWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    buildForm();
    onCreated();
}

void DeleteUserWindow::run(AppState &state, QWidget *parent)
{
    DeleteUserWindow window(state, parent);
    if (!window.closedAtOnce())
        window.exec();
}

void DeleteUserWindow::buildForm()
{
    setWindowTitle(QStringLiteral("删除用户"));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("请选择要删除的用户"), this);
    label->setObjectName(QStringLiteral("透明标签1"));
    m_userCombo = new QComboBox(this);
    m_userCombo->setObjectName(QStringLiteral("用户组合框"));
    m_userCombo->setMinimumWidth(200);
    label->setBuddy(m_userCombo);

    m_deleteButton = makeButton(QStringLiteral("删  除(&D)"), QStringLiteral("删除按钮"), this);
    m_cancelButton = makeButton(QStringLiteral("取  消(&X)"), QStringLiteral("取消按钮"), this);
    leaveDefaultToFocus({m_deleteButton, m_cancelButton}, m_cancelButton);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addWidget(label);
    layout->addWidget(m_userCombo);
    layout->addLayout(centredButtonRow({m_deleteButton, m_cancelButton}));

    chainTabOrder({m_userCombo, m_deleteButton, m_cancelButton});
    for (QWidget *control : std::initializer_list<QWidget *> {m_userCombo, m_deleteButton, m_cancelButton})
        control->installEventFilter(this);

    connect(m_deleteButton, &QPushButton::clicked, this, &DeleteUserWindow::onDeleteClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &DeleteUserWindow::onCancelClicked);
}

void DeleteUserWindow::onCreated()
{
    const QStringList users = deletableUsers(m_state);
    if (users.isEmpty()) {
        m_prompter.message(
            QStringLiteral("没有可以删除的用户！"), MessageFlag::IconInformation, QStringLiteral("错误"));
        // Rejecting here would not be enough, since a later exec would show the dialog all the
        // same; the flag lets run skip exec.
        m_closedAtOnce = true;
        return;
    }
    m_userCombo->addItems(users);
    m_userCombo->setCurrentIndex(0);
    m_userCombo->setFocus();
}

void DeleteUserWindow::onDeleteClicked()
{
    const int chosen = m_userCombo->currentIndex();
    switch (deleteUser(m_state, m_prompter, chosen)) {
    case UserDeletion::Cancelled:
    case UserDeletion::Failed:
        return;
    case UserDeletion::Deleted:
    case UserDeletion::CurrentUserDeleted:
        break;
    }
    // deleteUser was given a position, so the list has to shrink in step: once entry 1 of three is
    // removed, the former entry 2 stands at 1.
    m_userCombo->removeItem(chosen);
    m_userCombo->setCurrentIndex(0);
    if (m_userCombo->count() == 0 || m_state.isEnding())
        onCancelClicked();
}

void DeleteUserWindow::onCancelClicked()
{
    // The base class must be named: a plain reject() would call the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// Escape and the title bar's close button arrive here, and so take the same path as the cancel
// button.
void DeleteUserWindow::reject()
{
    onCancelClicked();
}

bool DeleteUserWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses the default button, so it deletes while the delete button has the focus and
    // cancels from the list. The event is passed on for the control to handle as usual.
    if (event->type() == QEvent::FocusIn)
        makeDefault(watched == m_deleteButton ? m_deleteButton : m_cancelButton);
    return QDialog::eventFilter(watched, event);
}

void DeleteUserWindow::makeDefault(QPushButton *button)
{
    // Without the qualifier the name would find this member, which hides the helper.
    QtForms::makeDefault(button, {m_deleteButton, m_cancelButton});
}

} // namespace tolvane

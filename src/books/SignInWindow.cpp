/*
 * Shows the sign-in dialog and turns the results of the SignIn functions into messages, window
 * changes and the end of the program. Construction builds the form, prepares the user store and,
 * at first start, shows the window; for a new login the window is run by exec() instead. A
 * successful sign-in loads the book chooser and then closes. Every close request ends in
 * closeEvent, which stops the timer and ends the program unless the chooser is loaded, so the
 * order of loading and closing matters.
 */
#include "books/SignInWindow.h"

#include "app/AppState.h"
#include "books/BookChooserWindow.h"
#include "books/SignIn.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

namespace {

const QString errorCaption = QStringLiteral("错误");

} // namespace

SignInWindow::SignInWindow(AppState &state, Mode mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_mode(mode)
{
    // The window frees itself on close, so it must be created with new and not be used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    onCreated();
}

void SignInWindow::openForReLogin(AppState &state, QWidget *chooser)
{
    // The constructor may already have ended the program when the user store could not be
    // prepared. The window has then never been shown or closed, so delete-on-close does not apply
    // and it is deleted explicitly. After exec() returns the window is gone; nothing may use it
    // there.
    const QPointer<SignInWindow> window = new SignInWindow(state, Mode::ReLogin, chooser); // deleted on close
    if (state.isEnding()) {
        window->deleteLater();
        return;
    }
    window->exec();
}

void SignInWindow::buildForm()
{
    setWindowTitle(QStringLiteral("Tolvane"));

    m_userCombo = new QComboBox(this);
    m_userCombo->setObjectName(QStringLiteral("用户组合框"));
    m_userCombo->setMinimumWidth(200);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("口令编辑框"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_rememberBox = new QCheckBox(QStringLiteral("记住密码"), this);
    m_rememberBox->setObjectName(QStringLiteral("选择框1"));
    m_initialPasswordLabel
        = new QLabel(QStringLiteral("（初始：") + m_state.initialAdminPassword + QStringLiteral("）"), this);
    m_initialPasswordLabel->setObjectName(QStringLiteral("透明标签4"));

    m_signInButton = makeButton(QStringLiteral("登  录(&I)"), QStringLiteral("登录按钮"), this);
    m_cancelButton = makeButton(QStringLiteral("取  消(&X)"), QStringLiteral("取消按钮"), this);
    // The default button follows the focus from here on, through makeDefault and the focus
    // handlers below.
    leaveDefaultToFocus({m_signInButton, m_cancelButton}, m_signInButton);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("时钟1"));

    auto *form = new QGridLayout;
    m_userLabel = addLabelledRow(form, 0, QStringLiteral("用户姓名"), m_userCombo);
    m_userLabel->setObjectName(QStringLiteral("透明标签1"));
    m_passwordLabel = addLabelledRow(form, 1, QStringLiteral("用户口令"), m_passwordEdit);
    m_passwordLabel->setObjectName(QStringLiteral("透明标签2"));
    auto *rememberRow = new QHBoxLayout;
    rememberRow->addWidget(m_rememberBox);
    rememberRow->addStretch();
    rememberRow->addWidget(m_initialPasswordLabel);
    form->addLayout(rememberRow, 2, 1);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_signInButton, m_cancelButton}));

    chainTabOrder({m_userCombo, m_passwordEdit, m_rememberBox, m_signInButton, m_cancelButton});

    // Only these four controls move the default button when they get the focus; the remember box
    // leaves it where it was.
    for (QWidget *control : {static_cast<QWidget *>(m_userCombo), static_cast<QWidget *>(m_passwordEdit),
             static_cast<QWidget *>(m_signInButton), static_cast<QWidget *>(m_cancelButton)})
        control->installEventFilter(this);

    connect(m_signInButton, &QPushButton::clicked, this, &SignInWindow::onSignInClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &SignInWindow::onCancelClicked);
    // activated is sent only for a choice made by the user, not for setCurrentIndex, so onCreated
    // has to show the first user's remembered password itself.
    connect(m_userCombo, &QComboBox::activated, this, &SignInWindow::onUserChosen);
    connect(m_timer, &QTimer::timeout, this, &SignInWindow::onTimer);
}

void SignInWindow::onCreated()
{
    // The two failures that end the program return before the window is filled, shown or its timer
    // started. An unwritten default user only gives a message, and the sign-in goes on with the
    // names held in the state.
    switch (SignIn::prepareUserStore(m_state)) {
    case SignIn::StoreStart::FolderFailed:
        m_prompter.message(QStringLiteral("创建配置文件路径失败。"), MessageFlag::IconStop);
        m_state.endProgram();
        return;
    case SignIn::StoreStart::StoreUnreadable:
        m_prompter.message(QStringLiteral("用户信息文件无法读取，程序将被关闭。"), MessageFlag::IconStop, errorCaption);
        m_state.endProgram();
        return;
    case SignIn::StoreStart::DefaultUserNotWritten:
        m_prompter.message(QStringLiteral("默认用户无法写入用户信息文件，请检查程序文件夹是否可写。"),
            MessageFlag::IconInformation, errorCaption);
        break;
    case SignIn::StoreStart::Ready:
        break;
    }

    m_userCombo->addItems(m_state.userNames);
    m_userCombo->setCurrentIndex(0);
    m_passwordEdit->setFocus();
    // Each new window starts the count afresh, so failures in an earlier window do not count in
    // this one.
    m_state.failedSignIns = 0;
    showRememberedPassword();
    // In ReLogin mode openForReLogin shows the window through exec(), which makes it modal.
    if (m_mode == Mode::FirstStart)
        show();
    // The interval is in milliseconds, so onTimer runs every 5 seconds until the window closes.
    m_timer->start(5000);
}

void SignInWindow::showRememberedPassword()
{
    const bool remembered = SignIn::loadRememberedPassword(m_state, m_userCombo->currentText());
    m_rememberBox->setChecked(remembered);
    // The mask stands in for the password, which is not known here; SignIn::attempt recognises
    // exactly this text and compares digests instead.
    m_passwordEdit->setText(remembered ? SignIn::rememberedMask : QString());
}

void SignInWindow::onSignInClicked()
{
    const SignIn::Result result
        = SignIn::attempt(m_state, m_userCombo->currentText(), m_passwordEdit->text(), m_rememberBox->isChecked());
    switch (result.outcome) {
    case SignIn::Outcome::TooManyWrongPasswords:
        m_prompter.message(
            QStringLiteral("用户口令不正确，请勿非法登录！"), MessageFlag::IconExclamation, errorCaption);
        // At first start this ends the program through onCanClose; over a loaded chooser it only
        // closes the window.
        close();
        return;
    case SignIn::Outcome::WrongPassword:
        m_prompter.message(QStringLiteral("用户口令不正确，请重新输入！"), MessageFlag::IconInformation, errorCaption);
        return;
    case SignIn::Outcome::SignedIn:
        if (!result.rememberFlagStored)
            m_prompter.message(
                QStringLiteral("记住密码的设置无法保存到用户信息文件。"), MessageFlag::IconInformation, errorCaption);
        // The chooser may open the new book window at once; the sign-in is done and should not stand behind it.
        hide();
        // Must come before close(): onCanClose asks whether the chooser is loaded and would
        // otherwise end the program right after a successful sign-in.
        BookChooserWindow::load(m_state);
        close();
        return;
    }
}

void SignInWindow::onUserChosen()
{
    // Removes what was typed for the previous user before the new user's mask or an empty text is
    // set.
    m_passwordEdit->clear();
    showRememberedPassword();
}

void SignInWindow::onCancelClicked()
{
    close();
}

// The Escape key reaches a dialog as reject(). Sending it to close() takes it through closeEvent,
// so the timer is stopped and the program ended as with the cancel button.
void SignInWindow::reject()
{
    onCancelClicked();
}

// Does not call QDialog::closeEvent, which would itself call reject() and so lead back to close().
void SignInWindow::closeEvent(QCloseEvent *event)
{
    onCanClose();
    event->accept();
}

void SignInWindow::onCanClose()
{
    m_timer->stop();
    // With the chooser loaded, after a successful sign-in or during a new login, the program goes
    // on.
    if (!m_state.isBookChooserLoaded())
        m_state.endProgram();
}

void SignInWindow::onTimer()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // bounded(256) gives 0 to 255, the full range of a colour channel.
    const QColor colour(int(random->bounded(256)), int(random->bounded(256)), int(random->bounded(256)));
    // Starting from the label's own palette keeps its other colours; both labels get the same
    // result, so their text always matches.
    QPalette palette = m_userLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_userLabel->setPalette(palette);
    m_passwordLabel->setPalette(palette);
}

bool SignInWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_passwordEdit)
            onPasswordGotFocus();
        else if (watched == m_userCombo)
            onUserGotFocus();
        else if (watched == m_signInButton)
            onSignInGotFocus();
        else if (watched == m_cancelButton)
            onCancelGotFocus();
    }
    // The event is passed on, so the control still takes the focus in the normal way.
    return QDialog::eventFilter(watched, event);
}

void SignInWindow::makeDefault(QPushButton *button)
{
    // The qualified name is needed because this member hides the function of the same name in
    // QtForms.
    QtForms::makeDefault(button, {m_signInButton, m_cancelButton});
}

void SignInWindow::onPasswordGotFocus()
{
    makeDefault(m_signInButton);
    // With everything selected, the first key typed replaces the whole mask. Text added to the
    // mask would no longer equal rememberedMask and would be checked as a typed password.
    m_passwordEdit->selectAll();
}

void SignInWindow::onUserGotFocus()
{
    makeDefault(m_signInButton);
}

void SignInWindow::onSignInGotFocus()
{
    makeDefault(m_signInButton);
}

void SignInWindow::onCancelGotFocus()
{
    // While the cancel button has the focus, Enter cancels instead of signing in.
    makeDefault(m_cancelButton);
}

} // namespace tolvane

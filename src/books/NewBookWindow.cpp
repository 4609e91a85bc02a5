#include "books/NewBookWindow.h"

#include "app/AppState.h"
#include "books/AddBankAccountWindow.h"
#include "books/BookCreation.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/DateText.h"
#include "store/NameCheck.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QLineEdit *addBox(QWidget *window, QGridLayout *form, int row, const QString &label, const QString &name)
{
    auto *caption = new QLabel(label, window);
    auto *box = new QLineEdit(window);
    box->setObjectName(name);
    caption->setBuddy(box);
    form->addWidget(caption, row, 0);
    form->addWidget(box, row, 1);
    return box;
}

void formatAmountBox(QLineEdit *box)
{
    box->setText(Money::parse(box->text()).toAmountText());
}

} // namespace

NewBookWindow::NewBookWindow(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setModal(true);
    buildForm();
}

void NewBookWindow::buildForm()
{
    setWindowTitle(QStringLiteral("新建账套"));

    auto *dateLabel = new QLabel(QStringLiteral("初始日期："), this);
    m_dateBox = new QDateEdit(m_state.clock().today(), this);
    m_dateBox->setObjectName(QStringLiteral("日期框1"));
    m_dateBox->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    m_dateBox->setCalendarPopup(true);
    dateLabel->setBuddy(m_dateBox);
    auto *numberBefore = new QLabel(QStringLiteral("第"), this);
    m_periodNumberEdit = new QLineEdit(QStringLiteral("01"), this);
    m_periodNumberEdit->setObjectName(QStringLiteral("编辑框2"));
    m_periodNumberEdit->setMaximumWidth(48);
    numberBefore->setBuddy(m_periodNumberEdit);
    auto *numberAfter = new QLabel(QStringLiteral("期"), this);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_dateBox, 1);
    dateRow->addSpacing(12);
    dateRow->addWidget(numberBefore);
    dateRow->addWidget(m_periodNumberEdit);
    dateRow->addWidget(numberAfter);

    auto *form = new QGridLayout;
    m_bookEdit = addBox(this, form, 0, QStringLiteral("账套名称："), QStringLiteral("编辑框1"));
    m_unitEdit = addBox(this, form, 1, QStringLiteral("单位名称："), QStringLiteral("单位编辑框"));
    m_cashEdit = addBox(this, form, 2, QStringLiteral("现金初额："), QStringLiteral("上期现金结余编辑框"));
    m_bankEdit = addBox(this, form, 3, QStringLiteral("银行初额："), QStringLiteral("上期银行结余编辑框"));
    m_bankAccountsButton = new QPushButton(QStringLiteral("银行多账户(&B)"), this);
    m_bankAccountsButton->setObjectName(QStringLiteral("多账户"));
    form->addWidget(m_bankAccountsButton, 3, 2);
    m_cashEdit->installEventFilter(this);
    m_bankEdit->installEventFilter(this);

    m_createButton = new QPushButton(QStringLiteral("新建账套(&N)"), this);
    m_createButton->setObjectName(QStringLiteral("新建账套按钮"));
    m_closeButton = new QPushButton(QStringLiteral("关  闭(&C)"), this);
    m_closeButton->setObjectName(QStringLiteral("按钮2"));
    m_createButton->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_createButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    layout->addLayout(dateRow);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_dateBox, m_periodNumberEdit);
    setTabOrder(m_periodNumberEdit, m_bookEdit);
    setTabOrder(m_bookEdit, m_unitEdit);
    setTabOrder(m_unitEdit, m_cashEdit);
    setTabOrder(m_cashEdit, m_bankEdit);
    setTabOrder(m_bankEdit, m_bankAccountsButton);
    setTabOrder(m_bankAccountsButton, m_createButton);
    setTabOrder(m_createButton, m_closeButton);

    connect(m_createButton, &QPushButton::clicked, this, &NewBookWindow::onCreateClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NewBookWindow::onCloseClicked);
    connect(m_bankAccountsButton, &QPushButton::clicked, this, &NewBookWindow::onBankAccountsClicked);
}

QString NewBookWindow::periodName() const
{
    return toDateText(m_dateBox->date());
}

void NewBookWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        onShown();
}

bool NewBookWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_cashEdit)
            onCashBalanceLostFocus();
        else if (watched == m_bankEdit)
            onBankBalanceLostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void NewBookWindow::onShown()
{
    if (!m_state.multiBankAccounts)
        return;
    m_bankEdit->setText(
        periodAccountOpeningsTotal(m_state.runDirectory(), m_bookEdit->text(), periodName()).toAmountText());
}

void NewBookWindow::onCashBalanceLostFocus()
{
    formatAmountBox(m_cashEdit);
}

void NewBookWindow::onBankBalanceLostFocus()
{
    formatAmountBox(m_bankEdit);
}

void NewBookWindow::onCreateClicked()
{
    const NewBookForm form {m_bookEdit->text(), m_unitEdit->text(), m_cashEdit->text(), m_bankEdit->text(),
        m_periodNumberEdit->text(), m_dateBox->date()};
    if (createBook(m_state, form) != CreationOutcome::Created)
        return;
    const QString book = form.book;
    const QString period = periodName();
    m_dateBox->setEnabled(false);
    emit bookCreated(book);

    Prompter &prompter = m_state.prompter();
    prompter.message(book + QStringLiteral("账套创建成功！"), MessageFlags::IconInformation);
    onShown();
    prompter.message(book + QStringLiteral("的") + period + QStringLiteral("期间创建成功！"),
        MessageFlags::IconInformation, QStringLiteral("提示"));
    if (prompter.message(QStringLiteral("是否继续新建账套"), MessageFlags::YesNo | MessageFlags::IconQuestion,
            QStringLiteral("询问"))
        == MessageAnswer::Yes) {
        for (QLineEdit *box : {m_bookEdit, m_unitEdit, m_cashEdit, m_bankEdit})
            box->clear();
        m_dateBox->setEnabled(true);
        m_bookEdit->setFocus();
        return;
    }
    accept();
}

void NewBookWindow::onBankAccountsClicked()
{
    // The accounts are kept in the book's own settings, so the book must have a name that can be one.
    const QString book = m_bookEdit->text();
    std::optional<QString> problem = bookNameProblem(book);
    if (book.isEmpty())
        problem = QStringLiteral("请先填写账套名称，再添加银行账户。");
    else if (!problem && bookExists(m_state.runDirectory(), book))
        // Entering accounts here would change the accounts that the existing book's new periods get.
        problem = QStringLiteral("账套“%1”已存在，请换一个账套名称。").arg(book);
    if (problem) {
        m_state.prompter().message(*problem, MessageFlags::Ok, QStringLiteral("提示"));
        return;
    }
    AddBankAccountWindow window(
        m_state, book, [this](const QString &total) { m_bankEdit->setText(total); }, this);
    window.exec();
}

void NewBookWindow::onCloseClicked()
{
    reject();
}

} // namespace tolvane

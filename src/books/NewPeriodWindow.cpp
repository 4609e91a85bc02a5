#include "books/NewPeriodWindow.h"

#include "app/AppState.h"
#include "books/AddBankAccountWindow.h"
#include "books/BookCreation.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "store/DateText.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

NewPeriodWindow::NewPeriodWindow(AppState &state, const QString &book, QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setModal(true);
    buildForm();
    onCreated(book);
}

void NewPeriodWindow::buildForm()
{
    setWindowTitle(QStringLiteral("新建期间"));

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

    auto *dateLabel = new QLabel(QStringLiteral("开始日期："), this);
    m_dateBox = new QDateEdit(m_state.clock().today(), this);
    m_dateBox->setObjectName(QStringLiteral("日期框1"));
    m_dateBox->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    m_dateBox->setCalendarPopup(true);
    dateLabel->setBuddy(m_dateBox);
    auto *numberBefore = new QLabel(QStringLiteral("第"), this);
    m_periodNumberEdit = new QLineEdit(this);
    m_periodNumberEdit->setObjectName(QStringLiteral("编辑框2"));
    m_periodNumberEdit->setMaximumWidth(48);
    numberBefore->setBuddy(m_periodNumberEdit);
    auto *numberAfter = new QLabel(QStringLiteral("期"), this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_dateBox, 1);
    dateRow->addSpacing(12);
    dateRow->addWidget(numberBefore);
    dateRow->addWidget(m_periodNumberEdit);
    dateRow->addWidget(numberAfter);
    form->addWidget(dateLabel, 4, 0);
    form->addLayout(dateRow, 4, 1, 1, 2);

    m_createButton = new QPushButton(QStringLiteral("新建期间(&N)"), this);
    m_createButton->setObjectName(QStringLiteral("新建期间按钮"));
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
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_cashEdit, m_bankEdit);
    setTabOrder(m_bankEdit, m_bankAccountsButton);
    setTabOrder(m_bankAccountsButton, m_dateBox);
    setTabOrder(m_dateBox, m_periodNumberEdit);
    setTabOrder(m_periodNumberEdit, m_createButton);
    setTabOrder(m_createButton, m_closeButton);

    connect(m_createButton, &QPushButton::clicked, this, &NewPeriodWindow::onCreateClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NewPeriodWindow::onCloseClicked);
    connect(m_bankAccountsButton, &QPushButton::clicked, this, &NewPeriodWindow::onBankAccountsClicked);
}

void NewPeriodWindow::onCreated(const QString &book)
{
    m_bookEdit->setEnabled(false);
    m_unitEdit->setEnabled(false);
    m_bookEdit->setText(book);
    m_unitEdit->setText(bookUnitName(m_state.runDirectory(), book));
    m_cashEdit->setFocus();
}

bool NewPeriodWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_cashEdit)
            onCashBalanceLostFocus();
        else if (watched == m_bankEdit)
            onBankBalanceLostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void NewPeriodWindow::onCashBalanceLostFocus()
{
    formatAmountBox(m_cashEdit);
}

void NewPeriodWindow::onBankBalanceLostFocus()
{
    formatAmountBox(m_bankEdit);
}

void NewPeriodWindow::onCreateClicked()
{
    const NewPeriodForm form {m_bookEdit->text(), m_unitEdit->text(), m_cashEdit->text(), m_bankEdit->text(),
        m_periodNumberEdit->text(), m_dateBox->date()};
    if (createPeriod(m_state, form) != CreationOutcome::Created)
        return;
    const QString period = toDateText(form.startDate);
    m_dateBox->setEnabled(false);
    m_state.prompter().message(form.book + QStringLiteral("的") + period + QStringLiteral("期间创建成功！"),
        MessageFlags::IconInformation, QStringLiteral("提示"));
    emit periodCreated(period);
    accept();
}

void NewPeriodWindow::onBankAccountsClicked()
{
    AddBankAccountWindow window(
        m_state, m_bookEdit->text(), [this](const QString &total) { m_bankEdit->setText(total); }, this);
    window.exec();
}

void NewPeriodWindow::onCloseClicked()
{
    reject();
}

} // namespace tolvane

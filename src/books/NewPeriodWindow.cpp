/*
 * Builds and runs the modal dialog that adds a further period to an existing book. The constructor
 * first lays out the inherited widgets and then fills them, so the fill relies on each widget
 * already existing. A click on the create button gathers the boxes into one form for createPeriod;
 * the dialog announces the period and closes only when that reports Created.
 */
#include "books/NewPeriodWindow.h"

#include "app/AppState.h"
#include "books/BookCreation.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "store/DateText.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

NewPeriodWindow::NewPeriodWindow(AppState &state, const QString &book, QWidget *parent)
    : PeriodFormWindow(state, parent)
{
    buildForm();
    onCreated(book);
}

void NewPeriodWindow::buildForm()
{
    setWindowTitle(QStringLiteral("新建期间"));

    QGridLayout *form = buildBalanceForm();
    const DateRow date = buildDateRow(QStringLiteral("开始日期："), QString());
    // Row 4 is the first free one, as buildBalanceForm fills rows 0 to 3.
    form->addWidget(date.label, 4, 0);
    form->addLayout(date.row, 4, 1, 1, 2);

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(form);
    layout->addLayout(buildButtons(QStringLiteral("新建期间"), QStringLiteral("新建期间按钮")));

    // The book and unit boxes are left out because onCreated disables them.
    chainTabOrder(
        {m_cashEdit, m_bankEdit, m_bankAccountsButton, m_dateBox, m_periodNumberEdit, m_createButton, m_closeButton});

    connect(m_createButton, &QPushButton::clicked, this, &NewPeriodWindow::onCreateClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NewPeriodWindow::onCloseClicked);
    connect(m_bankAccountsButton, &QPushButton::clicked, this, &NewPeriodWindow::onBankAccountsClicked);
}

void NewPeriodWindow::onCreated(const QString &book)
{
    m_bookEdit->setEnabled(false);
    m_unitEdit->setEnabled(false);
    // Must come before showBankAccountsTotal, which takes the book name from this box.
    m_bookEdit->setText(book);
    m_unitEdit->setText(bookUnitName(m_state.runDirectory(), book));
    showBankAccountsTotal();
    m_cashEdit->setFocus();
}

void NewPeriodWindow::onCreateClicked()
{
    const NewPeriodForm form {m_bookEdit->text(), m_unitEdit->text(), m_cashEdit->text(), m_bankEdit->text(),
        m_periodNumberEdit->text(), m_dateBox->date()};
    // Any other outcome keeps the dialog open with what was typed.
    if (createPeriod(m_state, m_prompter, form) != CreationOutcome::Created)
        return;
    const QString period = toDateText(form.startDate);
    m_dateBox->setEnabled(false);
    m_prompter.message(form.book + QStringLiteral("的") + period + QStringLiteral("期间创建成功！"),
        MessageFlag::IconInformation, QStringLiteral("提示"));
    emit periodCreated(period);
    accept();
}

void NewPeriodWindow::onBankAccountsClicked()
{
    openBankAccounts(m_bookEdit->text());
    // The accounts window passes back only a total; this also updates whether the bank box is
    // read-only.
    showBankAccountsTotal();
}

} // namespace tolvane

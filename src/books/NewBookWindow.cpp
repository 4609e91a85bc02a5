/*
 * Collects the data of a new account book with its first period and has createBook make it on
 * disk. After a success it announces the book through bookCreated, reports it, and asks whether to
 * go on: yes empties the form for another book, no closes the window. With several bank accounts
 * in use, the opening bank balance is filled in from the accounts' openings. Those accounts can be
 * entered before the book is created, which is why onBankAccountsClicked checks the name first.
 */
#include "books/NewBookWindow.h"

#include "app/AppState.h"
#include "books/BookCatalog.h"
#include "books/BookCreation.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "store/DateText.h"
#include "store/NameCheck.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

NewBookWindow::NewBookWindow(AppState &state, QWidget *parent) : PeriodFormWindow(state, parent)
{
    buildForm();
}

void NewBookWindow::buildForm()
{
    setWindowTitle(QStringLiteral("新建账套"));

    const DateRow date = buildDateRow(QStringLiteral("初始日期："), QStringLiteral("01"));
    date.row->insertWidget(0, date.label);
    QGridLayout *form = buildBalanceForm();

    QVBoxLayout *layout = fixedSizeColumn(this);
    layout->addLayout(date.row);
    layout->addLayout(form);
    layout->addLayout(buildButtons(QStringLiteral("新建账套"), QStringLiteral("新建账套按钮")));

    chainTabOrder({m_dateBox, m_periodNumberEdit, m_bookEdit, m_unitEdit, m_cashEdit, m_bankEdit, m_bankAccountsButton,
        m_createButton, m_closeButton});

    connect(m_createButton, &QPushButton::clicked, this, &NewBookWindow::onCreateClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &NewBookWindow::onCloseClicked);
    connect(m_bankAccountsButton, &QPushButton::clicked, this, &NewBookWindow::onBankAccountsClicked);
}

// A period is named after its start date, so the name changes with the date box.
QString NewBookWindow::periodName() const
{
    return toDateText(m_dateBox->date());
}

void NewBookWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Running onShown then could overwrite a bank balance that has been typed in.
    if (!event->spontaneous())
        onShown();
}

void NewBookWindow::onShown()
{
    // The book and period are looked up as the form has them now: openings of 100.00 and 250.50
    // add up to 350.50, and a period that is not there yet counts as 0.
    if (m_state.multiBankAccounts)
        m_bankEdit->setText(
            periodAccountOpeningsTotal(m_state.runDirectory(), m_bookEdit->text(), periodName()).toAmountText());
    showBankAccountsTotal();
}

void NewBookWindow::onCreateClicked()
{
    // The values follow the field order of NewBookForm. The first five are all strings, so two of
    // them swapped would still compile.
    const NewBookForm form {m_bookEdit->text(), m_unitEdit->text(), m_cashEdit->text(), m_bankEdit->text(),
        m_periodNumberEdit->text(), m_dateBox->date()};
    // A refused, cancelled or failed creation leaves the form as typed, ready to be corrected and
    // tried again.
    if (createBook(m_state, m_prompter, form) != CreationOutcome::Created)
        return;
    const QString book = form.book;
    const QString period = periodName();
    m_dateBox->setEnabled(false);
    emit bookCreated(book);

    m_prompter.message(book + QStringLiteral("账套创建成功！"), MessageFlag::IconInformation);
    // The period exists by now, so with several accounts this second call puts the total of its
    // saved openings into the bank box.
    onShown();
    m_prompter.message(book + QStringLiteral("的") + period + QStringLiteral("期间创建成功！"),
        MessageFlag::IconInformation, QStringLiteral("提示"));
    if (m_prompter.message(
            QStringLiteral("是否继续新建账套"), MessageFlag::YesNo | MessageFlag::IconQuestion, QStringLiteral("询问"))
        == MessageAnswer::Yes) {
        // The date and the period number are not cleared; they carry over to the next book.
        for (QLineEdit *box : {m_bookEdit, m_unitEdit, m_cashEdit, m_bankEdit})
            box->clear();
        showBankAccountsTotal(); // the next book has no accounts yet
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
    std::optional<QString> problem = newBookNameProblem(book);
    if (book.isEmpty())
        problem = QStringLiteral("请先填写账套名称，再添加银行账户。");
    else if (!problem && bookExists(m_state.runDirectory(), book))
        // Entering accounts here would change the accounts that the existing book's new periods get.
        problem = QStringLiteral("账套“%1”已存在，请换一个账套名称。").arg(book);
    if (problem) {
        m_prompter.message(*problem, MessageFlag::Ok, QStringLiteral("提示"));
        return;
    }
    openBankAccounts(book);
    showBankAccountsTotal();
}

} // namespace tolvane

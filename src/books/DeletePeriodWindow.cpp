/*
 * Shows one period's saved settings in read-only boxes and offers to delete the period's table
 * file. Building and filling are tied together by object names: buildForm names the boxes and
 * onCreated finds them again by those names. The button is disabled when fewer than two periods
 * are listed, so a book keeps its last one. The question, the removal and the messages about it
 * lie in deletePeriod; this window turns the result into closing or staying open, and tells
 * listeners through deletionTried.
 */
#include "books/DeletePeriodWindow.h"

#include "app/AppState.h"
#include "books/BookCatalog.h"
#include "books/BookDeletion.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"
#include "store/DateText.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace tolvane {

using namespace QtForms;

DeletePeriodWindow::DeletePeriodWindow(AppState &state, QString book, QString period, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_book(std::move(book)),
      m_period(std::move(period))
{
    buildForm();
    onCreated();
}

void DeletePeriodWindow::buildForm()
{
    setWindowTitle(QStringLiteral("删除期间"));
    auto *form = new QGridLayout;
    // The box is not kept in a member, so the name given here is the handle by which onCreated
    // reaches it.
    const auto addShownBox = [this, form](int row, const QString &label, const QString &name) {
        addLabelledLineEdit(form, row, label, name, this)->setReadOnly(true);
    };
    addShownBox(0, QStringLiteral("账套名称："), QStringLiteral("编辑框1"));
    addShownBox(1, QStringLiteral("单位名称："), QStringLiteral("单位编辑框"));
    addShownBox(2, QStringLiteral("现金初额："), QStringLiteral("上期现金结余编辑框"));
    addShownBox(3, QStringLiteral("银行初额："), QStringLiteral("上期银行结余编辑框"));

    auto *startDate = new QDateEdit(this);
    startDate->setObjectName(QStringLiteral("日期框1"));
    startDate->setDisplayFormat(dateTextDisplayFormat());
    startDate->setReadOnly(true);
    startDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    addLabelledRow(form, 4, QStringLiteral("开始日期："), startDate);

    auto *numberRow = new QHBoxLayout;
    auto *before = new QLabel(QStringLiteral("第"), this);
    auto *number = new QLineEdit(this);
    number->setObjectName(QStringLiteral("编辑框2"));
    number->setReadOnly(true);
    number->setAccessibleName(QStringLiteral("期数"));
    before->setBuddy(number);
    numberRow->addWidget(before);
    numberRow->addWidget(number);
    numberRow->addWidget(new QLabel(QStringLiteral("期"), this));
    numberRow->addStretch();
    // Column 0 stays empty in this row, since the words around the number are labels inside the
    // row itself.
    form->addLayout(numberRow, 5, 1);

    m_deleteButton = makeButton(QStringLiteral("删  除"), QStringLiteral("删除按钮"), this);
    m_closeButton = makeButton(QStringLiteral("关  闭"), QStringLiteral("关闭按钮"), this);
    // Enter never deletes: the close button stays the default.
    leaveDefaultToFocus({m_deleteButton, m_closeButton}, m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(centredButtonRow({m_deleteButton, m_closeButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_deleteButton, &QPushButton::clicked, this, &DeletePeriodWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &DeletePeriodWindow::onCloseClicked);
}

void DeletePeriodWindow::onCreated()
{
    const PeriodSettings settings(RunPaths(m_state.runDirectory()).periodSettingsPath(m_book, m_period));
    const auto show = [this](const char *box, const QString &text) {
        // findChild gives null for an unknown name and the result is used at once, so each name
        // passed below must match one set in buildForm exactly.
        findChild<QLineEdit *>(QString::fromUtf8(box))->setText(text);
    };
    show("编辑框1", m_book);
    show("单位编辑框", settings.text(PeriodSettings::unitName).value_or(QString()));
    show("上期现金结余编辑框", settings.text(PeriodSettings::openingCash).value_or(QString()));
    show("上期银行结余编辑框", settings.text(PeriodSettings::openingBank).value_or(QString()));
    show("编辑框2", settings.text(PeriodSettings::periodNumber).value_or(QString()));
    // Without a saved start date the box keeps the date it was built with.
    if (const std::optional<QDate> start = settings.date(PeriodSettings::startDate))
        findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(*start);

    // Comes after the boxes are filled, so the settings can be read even when deletion is off. One
    // listed period gives 1 < 2 and disables the button; two leave it enabled.
    if (listPeriods(m_state.runDirectory(), m_book).size() < 2) {
        m_deleteButton->setEnabled(false);
        m_prompter.message(QStringLiteral("当前只有一个账务期间，不允许删除期间操作。"), MessageFlag::Ok);
    }
}

void DeletePeriodWindow::onDeleteClicked()
{
    const DeletionResult result = deletePeriod(m_state, m_prompter, m_book, m_period);
    if (result == DeletionResult::Cancelled)
        return;
    if (result == DeletionResult::Deleted)
        accept();
    // Reached on failure too: if the .edb file went but its -wal file could not be removed,
    // deletePeriod answers Failed although the table is gone. After accept this slot still runs to
    // its end, so directly connected listeners are told before a modal exec returns.
    emit deletionTried();
}

void DeletePeriodWindow::onCloseClicked()
{
    reject();
}

} // namespace tolvane

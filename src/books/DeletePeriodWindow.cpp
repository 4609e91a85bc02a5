#include "books/DeletePeriodWindow.h"

#include "app/AppState.h"
#include "books/BookCatalog.h"
#include "books/BookDeletion.h"
#include "platform/Prompter.h"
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

namespace {

QLineEdit *addShownBox(QWidget *parent, QGridLayout *form, int row, const QString &label, const QString &name)
{
    auto *caption = new QLabel(label, parent);
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    caption->setBuddy(box);
    form->addWidget(caption, row, 0);
    form->addWidget(box, row, 1);
    return box;
}

} // namespace

DeletePeriodWindow::DeletePeriodWindow(AppState &state, QString book, QString period, QWidget *parent)
    : QDialog(parent), m_state(state), m_book(std::move(book)), m_period(std::move(period))
{
    buildForm();
    onCreated();
}

void DeletePeriodWindow::buildForm()
{
    setWindowTitle(QStringLiteral("删除期间"));
    auto *form = new QGridLayout;
    addShownBox(this, form, 0, QStringLiteral("账套名称："), QStringLiteral("编辑框1"));
    addShownBox(this, form, 1, QStringLiteral("单位名称："), QStringLiteral("单位编辑框"));
    addShownBox(this, form, 2, QStringLiteral("现金初额："), QStringLiteral("上期现金结余编辑框"));
    addShownBox(this, form, 3, QStringLiteral("银行初额："), QStringLiteral("上期银行结余编辑框"));

    auto *startLabel = new QLabel(QStringLiteral("开始日期："), this);
    auto *startDate = new QDateEdit(this);
    startDate->setObjectName(QStringLiteral("日期框1"));
    startDate->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    startDate->setReadOnly(true);
    startDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    startLabel->setBuddy(startDate);
    form->addWidget(startLabel, 4, 0);
    form->addWidget(startDate, 4, 1);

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
    form->addLayout(numberRow, 5, 1);

    m_deleteButton = new QPushButton(QStringLiteral("删  除"), this);
    m_deleteButton->setObjectName(QStringLiteral("删除按钮"));
    m_closeButton = new QPushButton(QStringLiteral("关  闭"), this);
    m_closeButton->setObjectName(QStringLiteral("关闭按钮"));
    // Enter never deletes: the close button stays the default.
    m_deleteButton->setAutoDefault(false);
    m_closeButton->setAutoDefault(false);
    m_closeButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_deleteButton, &QPushButton::clicked, this, &DeletePeriodWindow::onDeleteClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &DeletePeriodWindow::onCloseClicked);
}

void DeletePeriodWindow::onCreated()
{
    const PeriodSettings settings(RunPaths(m_state.runDirectory()).periodSettingsPath(m_book, m_period));
    const auto show = [this](const char *box, const QString &text) {
        findChild<QLineEdit *>(QString::fromUtf8(box))->setText(text);
    };
    show("编辑框1", m_book);
    show("单位编辑框", settings.text(PeriodSettings::unitName).value_or(QString()));
    show("上期现金结余编辑框", settings.text(PeriodSettings::openingCash).value_or(QString()));
    show("上期银行结余编辑框", settings.text(PeriodSettings::openingBank).value_or(QString()));
    show("编辑框2", settings.text(PeriodSettings::periodNumber).value_or(QString()));
    if (const std::optional<QDate> start = settings.date(PeriodSettings::startDate))
        findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(*start);

    if (listPeriods(m_state.runDirectory(), m_book).size() < 2) {
        m_deleteButton->setEnabled(false);
        m_state.prompter().message(QStringLiteral("当前只有一个账务期间，不允许删除期间操作。"), MessageFlags::Ok);
    }
}

void DeletePeriodWindow::onDeleteClicked()
{
    const DeletionResult result = deletePeriod(m_state, m_book, m_period);
    if (result == DeletionResult::Cancelled)
        return;
    if (result == DeletionResult::Deleted)
        accept();
    emit deletionTried();
}

void DeletePeriodWindow::onCloseClicked()
{
    reject();
}

} // namespace tolvane

/*
 * Shows one row per bank account and returns the number of the one the user ticks and confirms.
 * choose() runs the window and reads m_chosen after it was accepted. Rows, ticks and the returned
 * number count from 1, while the lists behind them count from 0.
 */
#include "books/BankAccountChoiceWindow.h"

#include "app/AppState.h"
#include "platform/Prompter.h"
#include "store/JournalRecord.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

QLineEdit *shownBox(const QString &name, const QString &text, int width, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Without a focus policy the box is skipped by Tab and by clicks, so the keyboard moves
    // between ticks and buttons only.
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(width);
    return box;
}

QLabel *columnHead(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The object names hold non-ASCII characters, so the bytes are decoded as UTF-8.
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

BankAccountChoiceWindow::BankAccountChoiceWindow(
    AppState &state, const QStringList &names, const QStringList &balances, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setModal(true);
    setWindowTitle(QStringLiteral("银行账户选择"));
    onCreated(names, balances);
}

// Row i (1..n) holds the boxes named by the numbers the rows of the form carry: name i, balance 7 + i, tick i.
void BankAccountChoiceWindow::onCreated(const QStringList &names, const QStringList &balances)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->addWidget(columnHead("透明标签1", QStringLiteral("银 行 账 户"), this), 0, 0);
    grid->addWidget(columnHead("透明标签2", QStringLiteral("当 前 余 额"), this), 0, 1);
    grid->addWidget(columnHead("透明标签3", QStringLiteral("选  择"), this), 0, 2);

    // Names beyond maxBankAccounts get no row and so cannot be chosen.
    const qsizetype count = std::min<qsizetype>(names.size(), maxBankAccounts);
    for (int i = 1; i <= count; ++i) {
        const QString name = names[i - 1];
        QLineEdit *nameBox = shownBox(QStringLiteral("编辑框") + QString::number(i), name, 144, this);
        // value() gives an empty text when there are fewer balances than names, so the row is
        // still shown. Row 2 gets the boxes 编辑框2 and 编辑框9; with seven rows the names end at 7 and
        // the balances start at 8, so no object name occurs twice.
        QLineEdit *balanceBox
            = shownBox(QStringLiteral("编辑框") + QString::number(7 + i), balances.value(i - 1), 128, this);
        balanceBox->setAlignment(Qt::AlignRight);
        // Radio buttons with the same parent exclude each other, so at most one row is ticked.
        auto *tick = new QRadioButton(this);
        tick->setObjectName(QStringLiteral("单选框") + QString::number(i));
        // The tick has no text of its own, so assistive technology reads the account's name
        // instead.
        tick->setAccessibleName(name);
        nameBox->setAccessibleName(QStringLiteral("银行账户") + QString::number(i));
        balanceBox->setAccessibleName(name + QStringLiteral("当前余额"));
        grid->addWidget(nameBox, i, 0);
        grid->addWidget(balanceBox, i, 1);
        grid->addWidget(tick, i, 2, Qt::AlignCenter);
        // Both lists grow together: item i - 1 of each belongs to row i, which onOkClicked relies
        // on.
        m_nameBoxes << nameBox;
        m_ticks << tick;
    }

    m_okButton = new QPushButton(QStringLiteral("确  定"), this);
    m_okButton->setObjectName(QStringLiteral("选择银行帐号按钮1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取  消"), this);
    m_cancelButton->setObjectName(QStringLiteral("按钮2"));
    // Keeps the confirm button the default one when the focus moves to the cancel button.
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addSpacing(60);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_okButton, m_cancelButton);
    // The focus alone ticks nothing, so the window opens without a choice. With an empty names
    // list there is no first tick to focus.
    if (!m_ticks.isEmpty())
        m_ticks.first()->setFocus();

    connect(m_okButton, &QPushButton::clicked, this, &BankAccountChoiceWindow::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &BankAccountChoiceWindow::onCancelClicked);
}

void BankAccountChoiceWindow::onOkClicked()
{
    // With the second of three rows ticked, i = 1 is skipped, i = 2 asks the question, and Ok
    // stores 2 and closes the window.
    for (int i = 1; i <= m_ticks.size(); ++i) {
        if (!m_ticks[i - 1]->isChecked())
            continue;
        const QString question
            = QStringLiteral("您选择的是") + m_nameBoxes[i - 1]->text() + QStringLiteral("，确定吗？");
        if (m_prompter.message(
                question, MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("银行账号选择"))
            == MessageAnswer::Ok) {
            // Set before accept(), since choose() reads the number once exec has returned.
            m_chosen = i;
            accept();
            return;
        }
    }
    // Reached when no row is ticked, and also after the question is declined, because the loop
    // then finds no other tick. The window stays open.
    m_prompter.message(QStringLiteral("请选择发生业务的银行账户"), MessageFlag::Ok);
}

void BankAccountChoiceWindow::onCancelClicked()
{
    m_chosen.reset();
    reject();
}

std::optional<int> BankAccountChoiceWindow::choose(
    AppState &state, const QStringList &names, const QStringList &balances, QWidget *parent)
{
    BankAccountChoiceWindow window(state, names, balances, parent);
    // Closing by the frame or Esc counts as 取消: the entry then has no account.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted window holds a number, because accept() is called only after m_chosen is set.
    return window.chosenAccount();
}

} // namespace tolvane

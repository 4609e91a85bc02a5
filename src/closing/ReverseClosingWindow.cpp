/*
 * Brings the open book's latest closed period back after the user confirms. The constructor builds
 * the form first and then picks the archive, so the labels and the button exist when the outcome
 * is written to them. The archive's file name is kept in the window and not looked up again: the
 * click handler derives the period from it, asks, and lets the reverse closing work on the files.
 * Success closes the window and ends the program, while a failure is reported and leaves the
 * window open.
 */
#include "closing/ReverseClosingWindow.h"

#include "app/AppState.h"
#include "closing/ReverseClosing.h"
#include "platform/QtForms.h"
#include "store/RunPaths.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

using namespace QtForms;

namespace {

const QString caption = QStringLiteral("反结账");

} // namespace

ReverseClosingWindow::ReverseClosingWindow(AppState &state, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this)
{
    setModal(true);
    buildForm();
    onCreated();
}

void ReverseClosingWindow::buildForm()
{
    setWindowTitle(caption);
    QLabel *operation = makeLabel(QStringLiteral("套帐操作：反结账处理"), QStringLiteral("透明标签1"), this);
    m_bookLabel = makeLabel(QStringLiteral("套账名称："), QStringLiteral("透明标签4"), this);
    m_periodLabel = makeLabel(QStringLiteral("套账期间："), QStringLiteral("透明标签2"), this);
    QLabel *hint = makeLabel(QStringLiteral("    提示：反结账后，您可以对出现问题的凭证进行                            "
                                            "                    修改、删除，并可以增加新凭证。"),
        QStringLiteral("透明标签3"), this);
    hint->setWordWrap(true);
    m_reverseButton = makeButton(QStringLiteral("反结账"), QStringLiteral("反结账"), this);
    m_cancelButton = makeButton(QStringLiteral("取  消"), QStringLiteral("按钮2"), this);
    m_reverseButton->setDefault(true);
    // Keeps focus on this button from making it the dialog's default in place of the reverse
    // closing button.
    m_cancelButton->setAutoDefault(false);

    QVBoxLayout *layout = fixedSizeColumn(this);
    for (QLabel *label : {operation, m_bookLabel, m_periodLabel, hint})
        layout->addWidget(label);
    layout->addLayout(centredButtonRow({m_reverseButton, m_cancelButton}));
    chainTabOrder({m_reverseButton, m_cancelButton});
    connect(m_reverseButton, &QPushButton::clicked, this, &ReverseClosingWindow::onReverseClosingClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReverseClosingWindow::onCancelClicked);
}

void ReverseClosingWindow::onCreated()
{
    const RunPaths paths(m_state.runDirectory());
    // The namespace is spelled out because the window's own getter of the same name would hide the
    // free function here.
    m_latestClosedArchive = tolvane::latestClosedArchive(closedPeriodArchives(paths, m_state.currentBookName));
    if (m_latestClosedArchive.isEmpty()) {
        m_prompter.message(QStringLiteral("当前没有已结账的期间"), MessageFlag::IconInformation, caption);
        m_reverseButton->setEnabled(false);
        return;
    }
    // The listing admits only names ending in ".edb", so dropping four characters leaves the bare
    // period: "<range>.edb" becomes "<range>".
    m_periodLabel->setText(QStringLiteral("套账期间： ") + m_latestClosedArchive.chopped(4));
    m_bookLabel->setText(QStringLiteral("套账名称： ") + m_state.currentBookName);
}

void ReverseClosingWindow::onReverseClosingClicked()
{
    // The slot is public, so it can be called even while the button is disabled; without an
    // archive there is no period to reopen.
    if (m_latestClosedArchive.isEmpty())
        return;
    const RunPaths paths(m_state.runDirectory());
    const QString &book = m_state.currentBookName;
    const QString period = m_latestClosedArchive.chopped(4);
    QString question
        = QStringLiteral("确定要对") + book + QStringLiteral("账套的") + period + QStringLiteral("期间进行反结账吗");
    // The successor keeps what the closing carried into it.
    const QString successor = successorOf(paths, book, period);
    // The warning appears only while the following period still has its table, since those opening
    // balances are not recalculated.
    if (!successor.isEmpty())
        question += QStringLiteral("\n\n注意：") + successor
            + QStringLiteral("期间的期初余额是结账时结转的，不会随反结账期间的修改而改变。");
    if (m_prompter.message(question, MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("询问"))
        != MessageAnswer::Ok)
        return;
    // The preconditions are checked again inside this call, so files changed since the window
    // opened lead to a refusal text; an empty result means success.
    const QString failure = reverseClosing(paths, book, period);
    if (!failure.isEmpty()) {
        m_prompter.message(failure, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    }
    m_prompter.message(
        period + QStringLiteral("套账期间反结账成功，需要重新启动程序。"), MessageFlag::Ok, QStringLiteral("提示"));
    close();
    m_state.endProgram();
}

void ReverseClosingWindow::onCancelClicked()
{
    close();
}

} // namespace tolvane

#include "ledger/ClaimPicturesWindow.h"

#include "app/AppState.h"
#include "ledger/ClaimPictureStaging.h"
#include "platform/QtForms.h"
#include "platform/QtPictureForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tolvane {

namespace {

// The account label by kind; a special fund keeps the form's text.
QString accountLabelText(const QString &kindCode, const QString &accountName)
{
    if (kindCode == u"1")
        return QStringLiteral("应 收 款 ：") + accountName;
    if (kindCode == u"2")
        return QStringLiteral("应 付 款 ：") + accountName;
    if (kindCode == u"3")
        return QStringLiteral("固定资产 ：") + accountName;
    return QStringLiteral("当前凭证编号：  ");
}

} // namespace

ClaimPicturesWindow::ClaimPicturesWindow(AppState &state, RecordTable &claims, qint64 head, const QString &kindCode,
    const QString &accountName, ClaimPictureStaging &staging, QWidget *parent)
    : QtPicturesDialog(parent), m_state(state), m_kindCode(kindCode), m_accountName(accountName), m_staging(staging),
      m_prompter(state.prompter(), this), m_fileChooser(state.fileChooser(), this), m_pictures(claims, head)
{
    QHBoxLayout *row = controlRow();
    m_accountLabel = QtForms::makeLabel(QStringLiteral("当前凭证编号：  "), QStringLiteral("透明标签1"), this);
    row->addWidget(m_accountLabel);
    row->addStretch(1);
    const QList<QPushButton *> buttons = QtPictureForms::addButtons(row, this,
        {{"前按钮1", "前一张", [this] { onPreviousClicked(); }}, {"后按钮3", "后一张", [this] { onNextClicked(); }},
            {"添加按钮5", "添加", [this] { onAddClicked(); }}, {"删除按钮2", "删除", [this] { onDeleteClicked(); }},
            {"按钮1", "左上", [this] { onTopLeftClicked(); }}, {"按钮3", "缩放", [this] { onScaleClicked(); }},
            {"按钮2", "居中", [this] { onCentreClicked(); }}, {"按钮5", "导出", [this] { onExportClicked(); }},
            {"按钮4", "打印", [this] { onPrintClicked(); }}});
    m_previousButton = buttons[0];
    m_nextButton = buttons[1];
    m_recordButtons = {buttons[0], buttons[1], buttons[3], buttons[7], buttons[8]};
    onCreated();
}

// Without an account found in the claims window, or with one whose chain cannot be followed (that is told),
// there is nothing to show: only adding (for the claims window's next entry) and the display modes remain.
void ClaimPicturesWindow::onCreated()
{
    m_accountLabel->setText(accountLabelText(m_kindCode, m_accountName));
    if (!m_pictures.chainError().isEmpty())
        m_prompter.message(m_pictures.chainError(), MessageFlag::IconStop, QStringLiteral("错误"));
    showShown();
    for (QPushButton *button : std::as_const(m_recordButtons))
        button->setEnabled(m_pictures.hasAccount());
    m_previousButton->setEnabled(false);
}

void ClaimPicturesWindow::showShown()
{
    pictureBox()->showPicture(m_pictures.picture());
}

// An end is told and shown, whether or not its field holds a picture.
void ClaimPicturesWindow::onNextClicked()
{
    const QString end = m_pictures.next();
    if (!end.isEmpty()) {
        m_prompter.message(end, MessageFlag::Ok);
        m_nextButton->setEnabled(false);
    }
    showShown();
    m_previousButton->setEnabled(true);
}

void ClaimPicturesWindow::onPreviousClicked()
{
    const QString end = m_pictures.previous();
    if (!end.isEmpty()) {
        m_prompter.message(end, MessageFlag::Ok);
        m_previousButton->setEnabled(false);
    }
    showShown();
    m_nextButton->setEnabled(true);
}

// Stages the picture for the claims window's next entry; the picture shown here stays.
void ClaimPicturesWindow::onAddClicked()
{
    const std::optional<QString> path = QtPictureForms::chooseFileToAdd(m_fileChooser);
    if (!path)
        return;
    if (m_staging.hasFreeSlot()) {
        const std::optional<QByteArray> bytes = QtPictureForms::loadFileToAdd(m_prompter, *path);
        if (!bytes)
            return;
        m_staging.stage(*bytes);
        m_prompter.message(QStringLiteral("图片添加成功。"), MessageFlag::Ok);
    }
    if (!QtPictureForms::askToAddAnother(m_prompter))
        reject();
}

void ClaimPicturesWindow::onDeleteClicked()
{
    if (!QtPictureForms::askToDelete(m_prompter, m_accountLabel->text()))
        return;
    if (const QString problem = m_pictures.removeShown(); !problem.isEmpty()) {
        m_prompter.message(problem, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    }
    pictureBox()->showPicture(QByteArray());
}

// The stored bytes, unchanged, whatever the file's real format.
void ClaimPicturesWindow::onExportClicked()
{
    if (const QString refusal = m_pictures.exportRefusal(); !refusal.isEmpty()) {
        m_prompter.message(refusal, MessageFlag::IconInformation, QStringLiteral("提示"));
        return;
    }
    QtPictureForms::exportPicture(m_prompter, m_fileChooser,
        [this](const QString &path, QString *error) { return m_pictures.exportShown(path, error); });
}

void ClaimPicturesWindow::onPrintClicked()
{
    QtPictureForms::printPicture(m_prompter, m_state.printing(), this, pictureBox()->image());
}

} // namespace tolvane

/*
 * Shows one voucher picture at a time and runs the buttons that step, add, delete, export and
 * print. The position and the rules for changes live in m_pictures; the handlers here call it,
 * turn its results into messages and refresh the picture box. Changes to the pictures of the entry
 * being typed are also passed on through m_stagedChanged. The two static functions at the end make
 * and draw the small boxes for staged pictures and use no window.
 */
#include "journal/VoucherPicturesWindow.h"

#include "app/AppState.h"
#include "journal/JournalModel.h"
#include "platform/QtForms.h"
#include "platform/QtPictureForms.h"
#include "platform/WholeFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tolvane {

namespace {

const QString notice = QStringLiteral("提示");
constexpr int stagedBoxSize = 40;

} // namespace

// The chosen record is read once, here, so a later choice in the model does not move this window.
// The model's table and draft are held by reference through m_pictures and must outlive it.
VoucherPicturesWindow::VoucherPicturesWindow(
    AppState &state, JournalModel &model, std::function<void()> stagedChanged, QWidget *parent)
    : QtPicturesDialog(parent), m_state(state), m_prompter(state.prompter(), this),
      m_fileChooser(state.fileChooser(), this),
      m_pictures(model.table(), model.draft(), model.chosenRecord(), model.isReadOnly()),
      m_stagedChanged(std::move(stagedChanged))
{
    QHBoxLayout *row = controlRow();
    m_numberCaption = new QLabel(QStringLiteral("当前凭证编号：  "), this);
    m_numberCaption->setObjectName(QStringLiteral("透明标签1"));
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("透明标签2"));
    m_numberLabel->setMinimumWidth(60);
    m_numberCaption->setBuddy(m_numberLabel);
    row->addWidget(m_numberCaption);
    row->addWidget(m_numberLabel);
    row->addStretch(1);
    // The order matters: the previous and next buttons are picked out of the result by position,
    // as 0 and 1.
    const QList<QPushButton *> buttons = QtPictureForms::addButtons(row, this,
        {{"前按钮1", "前一张", [this] { onPreviousClicked(); }}, {"后按钮3", "后一张", [this] { onNextClicked(); }},
            {"添加按钮5", "添加", [this] { onAddClicked(); }}, {"删除按钮2", "删除", [this] { onDeleteClicked(); }},
            {"按钮1", "左上", [this] { onTopLeftClicked(); }}, {"按钮3", "缩放", [this] { onScaleClicked(); }},
            {"按钮2", "居中", [this] { onCentreClicked(); }}, {"按钮4", "导出", [this] { onExportClicked(); }},
            {"按钮5", "打印", [this] { onPrintClicked(); }}});
    m_previousButton = buttons[0];
    m_nextButton = buttons[1];
    onCreated();
}

void VoucherPicturesWindow::onCreated()
{
    showShown();
    // Going back is offered after the first press on next, even if that press finds no further
    // picture.
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(true);
}

void VoucherPicturesWindow::showShown()
{
    m_numberLabel->setText(QString::number(m_pictures.shownNumber()));
    pictureBox()->showPicture(m_pictures.picture());
}

// At the end the shown picture stays, with the message.
void VoucherPicturesWindow::onNextClicked()
{
    if (!m_pictures.next()) {
        m_prompter.message(QStringLiteral("提示：已到尾纪录。"), MessageFlag::Ok);
        // Disabled once the search has found nothing; a press on the opposite button enables it
        // again.
        m_nextButton->setEnabled(false);
    } else {
        showShown();
    }
    m_previousButton->setEnabled(true);
}

void VoucherPicturesWindow::onPreviousClicked()
{
    if (!m_pictures.previous()) {
        m_prompter.message(QStringLiteral("提示：已到首纪录。"), MessageFlag::Ok);
        m_previousButton->setEnabled(false);
    } else {
        showShown();
    }
    m_nextButton->setEnabled(true);
}

void VoucherPicturesWindow::onAddClicked()
{
    const std::optional<QString> path = QtPictureForms::chooseFileToAdd(m_fileChooser);
    if (!path)
        return;
    // Told before the file is loaded. add() makes the same check itself, so the rule does not
    // depend on this one.
    if (const QString refusal = m_pictures.changeRefusal(); !refusal.isEmpty()) {
        m_prompter.message(refusal, MessageFlag::Ok, notice);
        return;
    }
    const std::optional<QByteArray> bytes = QtPictureForms::loadFileToAdd(m_prompter, *path);
    if (!bytes)
        return;
    const VoucherPictures::AddResult result = m_pictures.add(*bytes);
    switch (result.outcome) {
    case VoucherPictures::AddOutcome::Added:
        break;
    case VoucherPictures::AddOutcome::Failed:
        m_prompter.message(result.message, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    case VoucherPictures::AddOutcome::Full:
    case VoucherPictures::AddOutcome::Refused:
        m_prompter.message(result.message, MessageFlag::Ok);
        return;
    }
    // Pictures of a stored entry are already in the table, so only staged ones are announced. The
    // callback may be empty, and calling an empty std::function throws.
    if (m_pictures.servesTypedEntry() && m_stagedChanged)
        m_stagedChanged();
    m_prompter.message(result.message, MessageFlag::Ok);
    m_numberLabel->setText(QString::number(m_pictures.shownNumber()));
    // add() has made the filled slot current, so the bytes at hand are its picture and need no
    // second read.
    pictureBox()->showPicture(*bytes);
    // Declining to add another picture closes the window.
    if (!QtPictureForms::askToAddAnother(m_prompter))
        reject();
}

void VoucherPicturesWindow::onDeleteClicked()
{
    if (!QtPictureForms::askToDelete(m_prompter, m_numberCaption->text()))
        return;
    if (const QString problem = m_pictures.removeShown(); !problem.isEmpty()) {
        // removeShown() returns just a text, so a refusal is told from a failed write by asking
        // for the refusal again: equal texts mean a plain notice, different ones an error.
        const bool refused = problem == m_pictures.changeRefusal();
        m_prompter.message(
            problem, refused ? MessageFlag::Ok : MessageFlag::IconStop, refused ? notice : QStringLiteral("错误"));
        return;
    }
    if (m_pictures.servesTypedEntry() && m_stagedChanged)
        m_stagedChanged();
    // The window stays on the emptied slot, without moving to a neighbouring picture.
    pictureBox()->showPicture(QByteArray());
}

// The stored bytes, unchanged, whatever the file's real format.
void VoucherPicturesWindow::onExportClicked()
{
    const QByteArray bytes = m_pictures.picture();
    if (bytes.isEmpty())
        return;
    // The writer borrows the local bytes, so it has to run before this method returns.
    QtPictureForms::exportPicture(m_prompter, m_fileChooser,
        [&bytes](const QString &path, QString *error) { return writeWholeFile(path, bytes, error); });
}

void VoucherPicturesWindow::onPrintClicked()
{
    // Prints the image held by the picture box, whereas the export takes the bytes from the store.
    QtPictureForms::printPicture(m_prompter, m_state.printing(), this, pictureBox()->image());
}

QList<QLabel *> VoucherPicturesWindow::makeStagedPictureBoxes(QWidget *parent)
{
    // The parent owns the labels; the list just points to them. Names count from 1, so boxes[0] is
    // 图片框1. They start hidden, and showStagedPictures does not change that.
    QList<QLabel *> boxes;
    for (int k = 1; k <= maxVoucherPictures; ++k) {
        auto *box = new QLabel(parent);
        box->setObjectName(QStringLiteral("图片框") + QString::number(k));
        box->setFixedSize(stagedBoxSize, stagedBoxSize);
        box->hide();
        boxes << box;
    }
    return boxes;
}

// A box is free while it shows no picture; each is drawn again only when its picture changed.
void VoucherPicturesWindow::showStagedPictures(const QList<QLabel *> &boxes, const EntryDraft &draft)
{
    for (int k = 0; k < boxes.size() && k < maxVoucherPictures; ++k) {
        QLabel *box = boxes[k];
        const QByteArray &bytes = draft.pictures[std::size_t(k)];
        // The bytes last drawn are kept in a dynamic property of the label. A new label has none,
        // which reads as empty bytes, so an empty slot is skipped at once.
        if (box->property("picture").toByteArray() == bytes)
            continue;
        // Remembered before decoding, so bytes that give no image are not decoded again at every
        // call.
        box->setProperty("picture", bytes);
        if (bytes.isEmpty()) {
            box->clear();
            continue;
        }
        // The proportions are kept inside the square: an 800 by 400 picture is drawn 40 by 20.
        box->setPixmap(QPixmap::fromImage(QImage::fromData(bytes).scaled(
            stagedBoxSize, stagedBoxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

} // namespace tolvane

#include "journal/VoucherPicturesWindow.h"

#include "app/AppState.h"
#include "journal/JournalModel.h"
#include "platform/PictureFile.h"
#include "platform/Printing.h"
#include "platform/QtForms.h"
#include "platform/WholeFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvane {

namespace {

const QString notice = QStringLiteral("提示");
const QString askCaption = QStringLiteral("询问");
constexpr int stagedBoxSize = 40;

} // namespace

VoucherPicturesWindow::VoucherPicturesWindow(
    AppState &state, JournalModel &model, std::function<void()> stagedChanged, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_fileChooser(state.fileChooser(), this),
      m_pictures(model.table(), model.draft(), model.chosenRecord(), model.isReadOnly()),
      m_stagedChanged(std::move(stagedChanged))
{
    setWindowTitle(QString()); // the window has no caption
    setModal(true);
    auto *column = new QVBoxLayout(this);

    m_pictureBox = new QtPictureBox(this);
    m_pictureBox->setObjectName(QStringLiteral("图片框1"));
    m_pictureBox->setAccessibleName(QStringLiteral("凭证图片"));
    column->addWidget(m_pictureBox, 1);

    auto *row = new QHBoxLayout;
    m_numberCaption = new QLabel(QStringLiteral("当前凭证编号：  "), this);
    m_numberCaption->setObjectName(QStringLiteral("透明标签1"));
    m_numberLabel = new QLabel(this);
    m_numberLabel->setObjectName(QStringLiteral("透明标签2"));
    m_numberLabel->setMinimumWidth(60);
    m_numberCaption->setBuddy(m_numberLabel);
    row->addWidget(m_numberCaption);
    row->addWidget(m_numberLabel);
    row->addStretch(1);
    struct Button
    {
        const char *name;
        const char *text;
        void (VoucherPicturesWindow::*handler)();
    };
    static const Button buttons[] = {{"前按钮1", "前一张", &VoucherPicturesWindow::onPreviousClicked},
        {"后按钮3", "后一张", &VoucherPicturesWindow::onNextClicked},
        {"添加按钮5", "添加", &VoucherPicturesWindow::onAddClicked},
        {"删除按钮2", "删除", &VoucherPicturesWindow::onDeleteClicked},
        {"按钮1", "左上", &VoucherPicturesWindow::onTopLeftClicked},
        {"按钮3", "缩放", &VoucherPicturesWindow::onScaleClicked},
        {"按钮2", "居中", &VoucherPicturesWindow::onCentreClicked},
        {"按钮4", "导出", &VoucherPicturesWindow::onExportClicked},
        {"按钮5", "打印", &VoucherPicturesWindow::onPrintClicked}};
    for (const Button &b : buttons) {
        QPushButton *button = QtForms::makeButton(QString::fromUtf8(b.text), QString::fromUtf8(b.name), this);
        button->setAutoDefault(false);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, b.handler);
        if (b.handler == &VoucherPicturesWindow::onPreviousClicked)
            m_previousButton = button;
        else if (b.handler == &VoucherPicturesWindow::onNextClicked)
            m_nextButton = button;
    }
    column->addLayout(row);
    onCreated();
}

void VoucherPicturesWindow::onCreated()
{
    showShown();
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(true);
}

void VoucherPicturesWindow::showShown()
{
    m_numberLabel->setText(QString::number(m_pictures.shownNumber()));
    m_pictureBox->showPicture(m_pictures.picture());
}

void VoucherPicturesWindow::onTopLeftClicked()
{
    m_pictureBox->setMode(DisplayMode::TopLeft);
}

void VoucherPicturesWindow::onScaleClicked()
{
    m_pictureBox->setMode(DisplayMode::Scaled);
}

void VoucherPicturesWindow::onCentreClicked()
{
    m_pictureBox->setMode(DisplayMode::Centred);
}

// At the end the shown picture stays, with the message.
void VoucherPicturesWindow::onNextClicked()
{
    if (!m_pictures.next()) {
        m_prompter.message(QStringLiteral("提示：已到尾纪录。"), MessageFlag::Ok);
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
    const std::optional<QString> path
        = m_fileChooser.chooseOpenFile(QStringLiteral("添加"), PictureFile::fileFilter(), QStringLiteral("jpg"));
    if (!path)
        return;
    if (const QString refusal = m_pictures.changeRefusal(); !refusal.isEmpty()) {
        m_prompter.message(refusal, MessageFlag::Ok, notice);
        return;
    }
    const PictureFile::Loaded file = PictureFile::load(*path);
    if (!file.refusal.isEmpty()) {
        m_prompter.message(file.refusal, MessageFlag::Ok, notice);
        return;
    }
    const VoucherPictures::AddResult result = m_pictures.add(file.bytes);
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
    if (m_pictures.servesTypedEntry() && m_stagedChanged)
        m_stagedChanged();
    m_prompter.message(result.message, MessageFlag::Ok);
    m_numberLabel->setText(QString::number(m_pictures.shownNumber()));
    m_pictureBox->showPicture(file.bytes);
    const int answer = m_prompter.message(
        QStringLiteral("继续添加的图片吗？"), MessageFlag::OkCancel | MessageFlag::IconQuestion, askCaption);
    if (answer != MessageAnswer::Ok)
        reject();
}

void VoucherPicturesWindow::onDeleteClicked()
{
    const int answer
        = m_prompter.message(QStringLiteral("您确定要删除") + m_numberCaption->text() + QStringLiteral("的图片吗？"),
            MessageFlag::OkCancel | MessageFlag::IconQuestion, askCaption);
    if (answer != MessageAnswer::Ok)
        return;
    if (const QString problem = m_pictures.removeShown(); !problem.isEmpty()) {
        const bool refused = problem == m_pictures.changeRefusal();
        m_prompter.message(
            problem, refused ? MessageFlag::Ok : MessageFlag::IconStop, refused ? notice : QStringLiteral("错误"));
        return;
    }
    if (m_pictures.servesTypedEntry() && m_stagedChanged)
        m_stagedChanged();
    m_pictureBox->showPicture(QByteArray());
}

// The stored bytes, unchanged, whatever the file's real format.
void VoucherPicturesWindow::onExportClicked()
{
    const QByteArray bytes = m_pictures.picture();
    if (bytes.isEmpty())
        return;
    const std::optional<QString> path
        = m_fileChooser.chooseSaveFile(QStringLiteral("导出"), PictureFile::fileFilter(), QStringLiteral("jpg"));
    if (!path)
        return;
    QString error;
    if (!writeWholeFile(*path, bytes, &error)) {
        m_prompter.message(QStringLiteral("图片导出失败：") + error, MessageFlag::IconStop, QStringLiteral("错误"));
        return;
    }
    m_prompter.message(QStringLiteral("图片导出成功！"), MessageFlag::IconInformation, notice);
}

void VoucherPicturesWindow::onPrintClicked()
{
    if (m_pictureBox->image().isNull())
        return;
    const PrintResult result = m_state.printing().printImage(this, m_pictureBox->image(), QStringLiteral("凭证图片"));
    if (result.isFailed())
        m_prompter.message(result.error, MessageFlag::IconStop, QStringLiteral("错误"));
}

QList<QLabel *> VoucherPicturesWindow::makeStagedPictureBoxes(QWidget *parent)
{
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
        if (box->property("picture").toByteArray() == bytes)
            continue;
        box->setProperty("picture", bytes);
        if (bytes.isEmpty()) {
            box->clear();
            continue;
        }
        box->setPixmap(QPixmap::fromImage(QImage::fromData(bytes).scaled(
            stagedBoxSize, stagedBoxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

} // namespace tolvane

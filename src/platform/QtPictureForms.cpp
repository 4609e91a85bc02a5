/*
 * Carries out the steps that windows working with pictures have in common: making buttons,
 * choosing and loading a file, asking before adding or deleting, exporting and printing. Dialogs,
 * messages and print jobs go through the interfaces passed in, so nothing here keeps state between
 * calls. To add a picture, a window takes the path from chooseFileToAdd and hands it to
 * loadFileToAdd.
 */
#include "platform/QtPictureForms.h"

#include "platform/FileChooser.h"
#include "platform/PictureFile.h"
#include "platform/Printing.h"
#include "platform/Prompter.h"
#include "platform/QtForms.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>

namespace tolvane::QtPictureForms {

namespace {

const QString askCaption = QStringLiteral("询问");
const QString errorCaption = QStringLiteral("错误");

} // namespace

QList<QPushButton *> addButtons(QHBoxLayout *row, QWidget *parent, std::initializer_list<Button> buttons)
{
    QList<QPushButton *> made;
    for (const Button &b : buttons) {
        QPushButton *button = QtForms::makeButton(QString::fromUtf8(b.text), QString::fromUtf8(b.name), parent);
        button->setAutoDefault(false);
        row->addWidget(button);
        // The connection keeps its own copy of the handler, so the initializer list may go after
        // the call. With parent as context, the handler is no longer called once parent is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, parent, b.clicked);
        made << button;
    }
    return made;
}

std::optional<QString> chooseFileToAdd(FileChooser &files)
{
    return files.chooseOpenFile(QStringLiteral("添加"), PictureFile::fileFilter(), QStringLiteral("jpg"));
}

std::optional<QByteArray> loadFileToAdd(Prompter &prompter, const QString &path)
{
    PictureFile::Loaded file = PictureFile::load(path);
    // A non-empty refusal is both the sign of failure and the text shown to the user.
    if (!file.refusal.isEmpty()) {
        prompter.message(file.refusal, MessageFlag::Ok, QStringLiteral("提示"));
        return std::nullopt;
    }
    // Moves the bytes out instead of copying them, which works only because file is not const.
    return std::move(file.bytes);
}

bool askToAddAnother(Prompter &prompter)
{
    return prompter.message(
               QStringLiteral("继续添加的图片吗？"), MessageFlag::OkCancel | MessageFlag::IconQuestion, askCaption)
        == MessageAnswer::Ok;
}

bool askToDelete(Prompter &prompter, const QString &caption)
{
    return prompter.message(QStringLiteral("您确定要删除") + caption + QStringLiteral("的图片吗？"),
               MessageFlag::OkCancel | MessageFlag::IconQuestion, askCaption)
        == MessageAnswer::Ok;
}

void exportPicture(
    Prompter &prompter, FileChooser &files, const std::function<bool(const QString &path, QString *error)> &write)
{
    const std::optional<QString> path
        = files.chooseSaveFile(QStringLiteral("导出"), PictureFile::fileFilter(), QStringLiteral("jpg"));
    // A cancelled dialog ends the export without a message, and write is not called.
    if (!path)
        return;
    QString error;
    if (!write(*path, &error)) {
        prompter.message(QStringLiteral("图片导出失败：") + error, MessageFlag::IconStop, errorCaption);
        return;
    }
    prompter.message(QStringLiteral("图片导出成功！"), MessageFlag::IconInformation, QStringLiteral("提示"));
}

void printPicture(Prompter &prompter, Printing &printing, QObject *window, const QImage &image)
{
    if (image.isNull())
        return;
    const PrintResult result = printing.printImage(window, image, QStringLiteral("凭证图片"));
    // Only a failure is reported here; a job that the user cancelled ends without a message.
    if (result.isFailed())
        prompter.message(result.error, MessageFlag::IconStop, errorCaption);
}

} // namespace tolvane::QtPictureForms

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QHBoxLayout;
class QImage;
class QObject;
class QPushButton;
class QWidget;

namespace tolvane {

class FileChooser;
class Printing;
class Prompter;

// What the pictures windows share besides their picture box: the row of buttons, the two questions, and
// exporting and printing the picture shown.
namespace QtPictureForms {

struct Button
{
    const char *name;
    const char *text;
    std::function<void()> clicked;
};
// The buttons at the end of the row, in order; Enter does not press them.
QList<QPushButton *> addButtons(QHBoxLayout *row, QWidget *parent, std::initializer_list<Button> buttons);

// The open dialog of "添加"; nothing when it was cancelled.
std::optional<QString> chooseFileToAdd(FileChooser &files);
// The chosen file's bytes, or nothing when it is refused (unreadable, over 20 MB, no picture), as told.
std::optional<QByteArray> loadFileToAdd(Prompter &prompter, const QString &path);

// "继续添加的图片吗？": true for OK.
bool askToAddAnother(Prompter &prompter);
// "您确定要删除" + the caption + "的图片吗？": true for OK.
bool askToDelete(Prompter &prompter, const QString &caption);

// Asks for the file and writes it through `write`, which returns false with the reason when it failed;
// "图片导出成功！" only after a write that succeeded.
void exportPicture(
    Prompter &prompter, FileChooser &files, const std::function<bool(const QString &path, QString *error)> &write);
// Prints the picture as a job of its own; nothing for no picture.
void printPicture(Prompter &prompter, Printing &printing, QObject *window, const QImage &image);

} // namespace QtPictureForms

} // namespace tolvane

/*
 * Declares the Qt implementation of the file choosing interface, together with the filter
 * conversion its dialogs use. An empty optional means that no file was chosen.
 */
#pragma once

#include "platform/FileChooser.h"

namespace tolvane {

// Without a window a dialog has no parent: windows ask through a WindowFileChooser.
class QtFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseOpenFile(const QString &title, const QString &filter, const QString &defaultExtension,
        const QString &startFolder) override;
    std::optional<QString> chooseSaveFile(const QString &title, const QString &filter, const QString &defaultExtension,
        const QString &startFolder) override;
    // The window may be null; otherwise the dialog is modal over the top-level window that
    // contains it, so a child widget will do.
    std::optional<QString> chooseOpenFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder) override;
    std::optional<QString> chooseSaveFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder) override;
};

// "文字(*.usb)|*.usb|所有文件(*.*)|*.*" -> "文字(*.usb);;所有文件(*.*)"
QString qtFilterFromClassic(const QString &classic);

} // namespace tolvane

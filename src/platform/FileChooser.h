#pragma once

#include <QString>

#include <optional>

namespace tolvane {

// The open and save dialogs. Filters use the classic form "文字(*.usb)|*.usb|所有文件(*.*)|*.*".
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseOpenFile(const QString &title, const QString &filter,
                                                  const QString &defaultExtension, const QString &startFolder = {}) = 0;
    virtual std::optional<QString> chooseSaveFile(const QString &title, const QString &filter,
                                                  const QString &defaultExtension, const QString &startFolder = {}) = 0;
};

} // namespace tolvane

/*
 * Gives callers one interface for asking the user for a file, and a wrapper that ties it to one
 * window. A plain call on the wrapper becomes the matching Over call on the shared chooser, with
 * the wrapper's window added. In the base class the Over calls lead back to the plain ones, so an
 * implementation needs to supply only those two.
 */
#pragma once

#include <QString>

#include <optional>

class QObject;

namespace tolvane {

// The open and save dialogs. Filters use the classic form "文字(*.usb)|*.usb|所有文件(*.*)|*.*".
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseOpenFile(
        const QString &title, const QString &filter, const QString &defaultExtension, const QString &startFolder = {})
        = 0;
    virtual std::optional<QString> chooseSaveFile(
        const QString &title, const QString &filter, const QString &defaultExtension, const QString &startFolder = {})
        = 0;
    // The same dialogs over the window that asks.
    virtual std::optional<QString> chooseOpenFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder)
    {
        // The window is dropped here; an implementation that can place its dialog over a window
        // overrides this.
        return chooseOpenFile(title, filter, defaultExtension, startFolder);
    }
    virtual std::optional<QString> chooseSaveFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder)
    {
        return chooseSaveFile(title, filter, defaultExtension, startFolder);
    }
};

// The file dialogs of one window: each is over that window, as its messages are (WindowPrompter).
class WindowFileChooser final : public FileChooser
{
public:
    // Neither object is owned. The shared chooser must outlive this one, while the window is only
    // passed on and not used here.
    WindowFileChooser(FileChooser &shared, QObject *window) : m_shared(&shared), m_window(window) { }

    // C++ takes default arguments from the static type, so the default of the base is repeated for
    // calls made directly on this class.
    std::optional<QString> chooseOpenFile(const QString &title, const QString &filter, const QString &defaultExtension,
        const QString &startFolder = {}) override
    {
        return m_shared->chooseOpenFileOver(m_window, title, filter, defaultExtension, startFolder);
    }
    std::optional<QString> chooseSaveFile(const QString &title, const QString &filter, const QString &defaultExtension,
        const QString &startFolder = {}) override
    {
        return m_shared->chooseSaveFileOver(m_window, title, filter, defaultExtension, startFolder);
    }
    // A window named by the caller wins over m_window, so when one wrapper is built on another,
    // the outer one's window reaches the dialog.
    std::optional<QString> chooseOpenFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder) override
    {
        return m_shared->chooseOpenFileOver(window, title, filter, defaultExtension, startFolder);
    }
    std::optional<QString> chooseSaveFileOver(QObject *window, const QString &title, const QString &filter,
        const QString &defaultExtension, const QString &startFolder) override
    {
        return m_shared->chooseSaveFileOver(window, title, filter, defaultExtension, startFolder);
    }

private:
    FileChooser *m_shared;
    QObject *m_window;
};

} // namespace tolvane

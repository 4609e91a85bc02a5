/*
 * Opens the file dialogs for choosing one file to read or to write, and gives back its path or
 * nothing. The calls without a window forward to the Over variants with a null window, so the
 * dialog work is done in one place per direction. Both directions first turn the classic filter
 * string into Qt's form; only the save path then makes sure that the name has an extension.
 */
#include "platform/QtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tolvane {

QString qtFilterFromClassic(const QString &classic)
{
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in pairs, label then patterns, and a last label without patterns is dropped.
    // "Pictures|*.jpg;*.png" gives "Pictures (*.jpg *.png)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses, so a label that already has some stays as it
        // is.
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters << label;
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

std::optional<QString> withDefaultExtension(const QString &path, const QString &extension)
{
    if (path.isEmpty())
        return std::nullopt;
    // With "jpg", "scan" becomes "scan.jpg", while "scan.png" keeps the extension the user typed.
    if (!extension.isEmpty() && QFileInfo(path).suffix().isEmpty())
        return path + QLatin1Char('.') + extension;
    return path;
}

// A dialog is modal over the window that asks, not over the active window: there may be none for a moment.
QWidget *parentFor(QObject *window)
{
    // Null, or an object that is no widget, gives a dialog without a parent.
    auto *asking = qobject_cast<QWidget *>(window);
    return asking ? asking->window() : nullptr;
}

} // namespace

std::optional<QString> QtFileChooser::chooseOpenFile(
    const QString &title, const QString &filter, const QString &defaultExtension, const QString &startFolder)
{
    return chooseOpenFileOver(nullptr, title, filter, defaultExtension, startFolder);
}

std::optional<QString> QtFileChooser::chooseSaveFile(
    const QString &title, const QString &filter, const QString &defaultExtension, const QString &startFolder)
{
    return chooseSaveFileOver(nullptr, title, filter, defaultExtension, startFolder);
}

std::optional<QString> QtFileChooser::chooseOpenFileOver(QObject *window, const QString &title, const QString &filter,
    const QString &defaultExtension, const QString &startFolder)
{
    const QString path
        = QFileDialog::getOpenFileName(parentFor(window), title, startFolder, qtFilterFromClassic(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtFileChooser::chooseSaveFileOver(QObject *window, const QString &title, const QString &filter,
    const QString &defaultExtension, const QString &startFolder)
{
    QFileDialog dialog(parentFor(window), title, startFolder, qtFilterFromClassic(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog completes a bare name itself; withDefaultExtension leaves such a completed path
    // unchanged.
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withDefaultExtension(dialog.selectedFiles().constFirst(), defaultExtension);
}

} // namespace tolvane

#pragma once

#include <QByteArray>
#include <QString>

namespace tolvane {

// A picture file as the voucher and claims pictures take it: its bytes as read, stored and exported
// unchanged, once it is known to be a picture that can be shown.
namespace PictureFile {

inline constexpr qint64 maxBytes = 20 * 1024 * 1024;

// Filter of the open and save dialogs.
QString fileFilter();

// The bytes of a chosen file, or why it is refused (it cannot be read, it is larger than 20 MB, or it is
// no picture that can be shown).
struct Loaded
{
    QByteArray bytes;
    QString refusal;
};
Loaded load(const QString &path);

} // namespace PictureFile

} // namespace tolvane

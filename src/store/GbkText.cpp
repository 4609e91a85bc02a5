#include "store/GbkText.h"

#include <QStringEncoder>

namespace tolvane {

QString clipToGbkBytes(const QString &text, int maxBytes)
{
    QStringEncoder gbk("GBK");
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A character outside the basic plane is one surrogate pair: it stays whole.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const qsizetype encoded = gbk.isValid() ? QByteArray(gbk.encode(QStringView(text).mid(i, width))).size()
                                                : (text[i].unicode() < 0x80 ? 1 : 2);
        if (bytes + encoded > maxBytes)
            return text.left(i);
        bytes += encoded;
        i += width;
    }
    return text;
}

} // namespace tolvane

#include "platform/StaleJournals.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace tolvane {

namespace {

// What a super-journal lists: the journals of its tables, each a path ended by a zero byte. Nothing when it
// cannot be read, so that it stays.
std::optional<QList<QByteArray>> listedJournals(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(1 << 20);
    if (file.error() != QFileDevice::NoError || !file.atEnd())
        return std::nullopt;
    QList<QByteArray> journals;
    for (const QByteArray &name : bytes.split('\0'))
        if (!name.isEmpty())
            journals << name;
    return journals;
}

} // namespace

void removeStaleSuperJournals(const QString &folder)
{
    static const QRegularExpression superJournal(QStringLiteral("\\.edb-mj[0-9A-F]+$"));
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!superJournal.match(it.fileName()).hasMatch())
            continue;
        const std::optional<QList<QByteArray>> journals = listedJournals(path);
        if (!journals)
            continue;
        bool named = false;
        for (const QByteArray &journal : *journals)
            named = named || QFileInfo::exists(QFile::decodeName(journal));
        if (!named)
            removeFileDurably(path);
    }
}

void removeWholeFileTemporaries(const QString &folder, const QStringList &names)
{
    // Eight letters and digits (a name of digits alone is more likely the cashier's own copy).
    static const QRegularExpression random(QStringLiteral("^(?=.*[a-z])[0-9a-z]{8}$"));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        const qsizetype dot = file.lastIndexOf(u'.');
        if (dot > 0 && names.contains(file.left(dot)) && random.match(QStringView(file).mid(dot + 1)).hasMatch())
            removeFileDurably(QDir(folder).filePath(file));
    }
}

} // namespace tolvane

/*
 * Loads the whole INI file into a new SimpleIni object for each call and answers from it, or
 * changes it and saves it as one text through writeWholeFile. Nothing is kept between calls, so
 * reading several values parses the file several times. Reads and writeValues share load(), whose
 * result decides what follows: reads give nothing for a missing or a failed file, while
 * writeValues goes on from a missing one and stops at a failed one.
 */
#include "platform/IniFile.h"

#include "platform/WholeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <SimpleIni.h>

namespace tolvane {

namespace {

// Missing and Failed stay apart for writeValues: taking an unreadable file for a missing one would
// replace its contents with just the new keys.
enum class LoadResult { Loaded, Missing, Failed };

bool isUtf8(const QByteArray &data)
{
    // Stateless makes a character cut off at the end count as an error instead of being held for a
    // next piece. Empty data is valid.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data); // decodes only when taken as a text
    return !decoder.hasError();
}

// A file in another encoding is not read: its texts would come out garbled, and a write would keep them so.
LoadResult load(const QString &path, CSimpleIniA &ini, QString *problem = nullptr)
{
    const auto failed = [&](const QString &text) {
        if (problem)
            *problem = text;
        return LoadResult::Failed;
    };
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    if (!isUtf8(data))
        return failed(QStringLiteral("文件“%1”不是 UTF-8 文本，其中的设置无法读取。").arg(path));
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        return failed(QStringLiteral("无法读取文件“%1”").arg(path));
    return LoadResult::Loaded;
}

} // namespace

std::optional<QString> IniFile::value(const QString &path, const QString &section, const QString &key)
{
    CSimpleIniA ini;
    if (load(path, ini) != LoadResult::Loaded)
        return std::nullopt;
    const char *v = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    if (!v)
        return std::nullopt;
    // The pointer leads into ini, so the text is copied out before ini is destroyed.
    return QString::fromUtf8(v);
}

QString IniFile::readValue(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    // The default stands in only for an absent value: a key that is present but empty gives "".
    return value(path, section, key).value_or(defaultValue);
}

bool IniFile::writeValue(
    const QString &path, const QString &section, const QString &key, const QString &value, QString *error)
{
    return writeValues(path, section, {{key, value}}, error);
}

namespace {

bool save(CSimpleIniA &ini, const QString &path, const QString &section,
    const QList<std::pair<QString, QString>> &values, QString *error)
{
    const QByteArray sectionName = section.toUtf8();
    // When a key is listed twice, the later value wins.
    for (const auto &[key, value] : values)
        ini.SetValue(sectionName.constData(), key.toUtf8().constData(), value.toUtf8().constData(), nullptr, true);
    // The text is built in memory first, so a failure here has not yet touched the file.
    std::string text;
    if (ini.Save(text) < 0) {
        if (error)
            *error = QStringLiteral("无法写入文件“%1”").arg(path);
        return false;
    }
    return writeWholeFile(path, QByteArrayView(text.data(), qsizetype(text.size())), error);
}

} // namespace

bool IniFile::writeValues(
    const QString &path, const QString &section, const QList<std::pair<QString, QString>> &values, QString *error)
{
    CSimpleIniA ini;
    // A missing file passes with ini empty, and save() then creates it. The detailed reason for a
    // failure is to be had from readProblem.
    if (load(path, ini) == LoadResult::Failed) {
        if (error)
            *error = QStringLiteral("无法读取文件“%1”").arg(path);
        return false;
    }
    return save(ini, path, section, values, error);
}

bool IniFile::writeNewFile(
    const QString &path, const QString &section, const QList<std::pair<QString, QString>> &values, QString *error)
{
    // Without a load, even a file that cannot be read as UTF-8 is replaced.
    CSimpleIniA ini;
    return save(ini, path, section, values, error);
}

QString IniFile::readProblem(const QString &path)
{
    CSimpleIniA ini;
    QString problem;
    // The result can be ignored: only a failure fills problem, and a missing file leaves it empty.
    load(path, ini, &problem);
    return problem;
}

QStringList IniFile::keys(const QString &path, const QString &section)
{
    CSimpleIniA ini;
    QStringList result;
    if (load(path, ini) != LoadResult::Loaded)
        return result;
    CSimpleIniA::TNamesDepend names;
    ini.GetAllKeys(section.toUtf8().constData(), names);
    // Puts the names back in the order in which they were loaded from the file.
    names.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &entry : names)
        result << QString::fromUtf8(entry.pItem);
    return result;
}

} // namespace tolvane

#include "platform/IniFile.h"

#include "platform/WholeFile.h"

#include <QFile>

#include <SimpleIni.h>

namespace tolvane {

namespace {

enum class LoadResult { Loaded, Missing, Failed };

LoadResult load(const QString &path, CSimpleIniA &ini)
{
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Failed;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Failed;
    return ini.LoadData(data.constData(), size_t(data.size())) < 0 ? LoadResult::Failed : LoadResult::Loaded;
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
    return QString::fromUtf8(v);
}

QString IniFile::readValue(const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    return value(path, section, key).value_or(defaultValue);
}

bool IniFile::writeValue(
    const QString &path, const QString &section, const QString &key, const QString &value, QString *error)
{
    return writeValues(path, section, {{key, value}}, error);
}

bool IniFile::writeValues(
    const QString &path, const QString &section, const QList<std::pair<QString, QString>> &values, QString *error)
{
    CSimpleIniA ini;
    if (load(path, ini) == LoadResult::Failed) {
        if (error)
            *error = QStringLiteral("无法读取文件“%1”").arg(path);
        return false;
    }
    const QByteArray sectionName = section.toUtf8();
    for (const auto &[key, value] : values)
        ini.SetValue(sectionName.constData(), key.toUtf8().constData(), value.toUtf8().constData(), nullptr, true);
    std::string text;
    if (ini.Save(text) < 0) {
        if (error)
            *error = QStringLiteral("无法写入文件“%1”").arg(path);
        return false;
    }
    return writeWholeFile(path, QByteArrayView(text.data(), qsizetype(text.size())), error);
}

QStringList IniFile::keys(const QString &path, const QString &section)
{
    CSimpleIniA ini;
    QStringList result;
    if (load(path, ini) != LoadResult::Loaded)
        return result;
    CSimpleIniA::TNamesDepend names;
    ini.GetAllKeys(section.toUtf8().constData(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &entry : names)
        result << QString::fromUtf8(entry.pItem);
    return result;
}

} // namespace tolvane

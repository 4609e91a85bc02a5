#include "store/PhraseLibrary.h"

namespace tolvane {

PhraseLibrary::PhraseLibrary(const QString &path) : m_section(path, QStringLiteral("zhk")) { }

QString PhraseLibrary::keyOf(EntryKind kind)
{
    return QString::number(int(kind));
}

QStringList PhraseLibrary::phrases(EntryKind kind) const
{
    return m_section.list(keyOf(kind)).value_or(QStringList());
}

bool PhraseLibrary::setPhrases(EntryKind kind, const QStringList &phrases, QString *error) const
{
    return m_section.setList(keyOf(kind), phrases, error);
}

} // namespace tolvane

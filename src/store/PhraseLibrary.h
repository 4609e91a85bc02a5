#pragma once

#include "store/EntryKind.h"
#include "store/SettingsSection.h"

#include <QStringList>

namespace tolvane {

// A book's reason phrases (the file "aa"), section "zhk": one list per entry kind, keyed "0".."5".
class PhraseLibrary
{
public:
    explicit PhraseLibrary(const QString &path);

    static QString keyOf(EntryKind kind);

    // Empty when the kind has no key yet.
    QStringList phrases(EntryKind kind) const;
    bool setPhrases(EntryKind kind, const QStringList &phrases, QString *error = nullptr) const;

    const SettingsSection &section() const { return m_section; }

private:
    SettingsSection m_section;
};

} // namespace tolvane

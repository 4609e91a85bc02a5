#pragma once

#include "store/EntryKind.h"
#include "store/SettingsSection.h"

#include <QStringList>

#include <array>

namespace tolvane {

// A book's reason phrases (the file "aa"), section "zhk": one list per entry kind, keyed "0".."5".
class PhraseLibrary
{
public:
    using Lists = std::array<QStringList, entryKindCount>; // by kind

    explicit PhraseLibrary(const QString &path);

    static QString keyOf(EntryKind kind);

    // Empty when the kind has no key yet.
    QStringList phrases(EntryKind kind) const;
    Lists allPhrases() const;
    bool setPhrases(EntryKind kind, const QStringList &phrases, QString *error = nullptr) const;
    // The six lists in one write: all of them land, or none.
    bool setAllPhrases(const Lists &lists, QString *error = nullptr) const;

    enum class AddOutcome { Added, Empty, Duplicate, Refused, Failed };
    struct AddResult
    {
        AddOutcome outcome = AddOutcome::Empty;
        // For the cashier: "资料增加成功" (no caption), the refusal (caption "提示") or what failed ("错误").
        QString message;
    };
    // Adds the phrase at the end of the kind's list as the file holds it now, and writes the list back: a
    // list shown elsewhere never replaces it. An empty phrase adds nothing and says nothing; one that is
    // there already, or holds "," or a line break, is refused. Spaces around it are not kept.
    AddResult addPhrase(EntryKind kind, const QString &typed) const;
    // The phrase as it is stored and read back: without spaces around it ("" for spaces alone).
    static QString storedForm(const QString &typed);
    // The refusal of a phrase typed for the list (it holds "," or a line break), or "".
    static QString phraseProblem(const QString &phrase);
    static QString duplicateMessage() { return QStringLiteral("同一内容已存在,添加失败"); }
    static QString addedMessage() { return QStringLiteral("资料增加成功"); }

    const SettingsSection &section() const { return m_section; }

private:
    SettingsSection m_section;
};

} // namespace tolvane

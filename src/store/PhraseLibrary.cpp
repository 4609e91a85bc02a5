/*
 * Keeps a book's phrases in one section of an ini file, as one comma-joined value per entry kind.
 * No list is cached here: reads go through the SettingsSection, and addPhrase reads the kind's
 * list, appends to it and writes it back. Both write paths refuse items that could not be split
 * apart again, setPhrases through setList and setAllPhrases through phraseProblem.
 */
#include "store/PhraseLibrary.h"

#include "platform/IniFile.h"
#include "store/ValueForms.h"

namespace tolvane {

PhraseLibrary::PhraseLibrary(const QString &path) : m_section(path, QStringLiteral("zhk")) { }

QString PhraseLibrary::keyOf(EntryKind kind)
{
    // The key is the enum's number, so reordering EntryKind would attach the stored lists to other
    // kinds.
    return QString::number(int(kind));
}

QStringList PhraseLibrary::phrases(EntryKind kind) const
{
    return m_section.list(keyOf(kind)).value_or(QStringList());
}

PhraseLibrary::Lists PhraseLibrary::allPhrases() const
{
    Lists lists;
    for (int kind = 0; kind < entryKindCount; ++kind)
        lists[std::size_t(kind)] = phrases(EntryKind(kind));
    return lists;
}

bool PhraseLibrary::setPhrases(EntryKind kind, const QStringList &phrases, QString *error) const
{
    return m_section.setList(keyOf(kind), phrases, error);
}

bool PhraseLibrary::setAllPhrases(const Lists &lists, QString *error) const
{
    QList<std::pair<QString, QString>> values;
    for (int kind = 0; kind < entryKindCount; ++kind) {
        for (const QString &phrase : lists[std::size_t(kind)]) {
            // The only write comes after the loop, so a bad phrase in the last kind leaves the
            // lists of the earlier kinds unwritten too.
            if (const QString problem = phraseProblem(phrase); !problem.isEmpty()) {
                if (error)
                    *error = problem;
                return false;
            }
        }
        values.append({keyOf(EntryKind(kind)), joinCommaList(lists[std::size_t(kind)])});
    }
    return IniFile::writeValues(m_section.path(), m_section.section(), values, error);
}

QString PhraseLibrary::phraseProblem(const QString &phrase)
{
    if (isValidListItem(phrase))
        return QString();
    return QStringLiteral("“%1”不能含有“,”或换行，添加失败").arg(phrase);
}

// The file drops the spaces around a value, so a phrase is kept without them: it then comes back as added.
QString PhraseLibrary::storedForm(const QString &typed)
{
    return typed.trimmed();
}

PhraseLibrary::AddResult PhraseLibrary::addPhrase(EntryKind kind, const QString &typed) const
{
    // Trimming comes first, so " rent " is found as a duplicate of "rent" and blanks alone end as
    // Empty.
    const QString phrase = storedForm(typed);
    if (phrase.isEmpty())
        return {AddOutcome::Empty, QString()};
    if (const QString problem = phraseProblem(phrase); !problem.isEmpty())
        return {AddOutcome::Refused, problem};
    // A file that cannot be read is not overwritten with a list that lost its phrases.
    if (const QString problem = m_section.readProblem(); !problem.isEmpty())
        return {AddOutcome::Failed, problem};
    QStringList list = phrases(kind);
    // The comparison is exact: phrases that differ only in letter case are both kept.
    if (list.contains(phrase))
        return {AddOutcome::Duplicate, duplicateMessage()};
    list.append(phrase);
    QString error;
    if (!setPhrases(kind, list, &error))
        return {AddOutcome::Failed, QStringLiteral("事由摘要保存失败：") + error};
    return {AddOutcome::Added, addedMessage()};
}

} // namespace tolvane

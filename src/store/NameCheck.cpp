#include "store/NameCheck.h"

#include "store/DateText.h"

namespace tolvane {

namespace {

// Room for what is added to a book's name in its files ("<book>nidode.edb") within the usual limit of 255
// bytes for one file name.
constexpr qsizetype maxNameCharacters = 80;
constexpr qsizetype maxNameBytes = 240;

bool isForbiddenCharacter(QChar c)
{
    static constexpr char16_t forbidden[] = u"/\\<>:\"|?*";
    for (const char16_t f : forbidden) {
        if (f != 0 && c == QChar(f))
            return true;
    }
    return false;
}

bool isControlCharacter(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

std::optional<QString> blankEdgeProblem(QStringView name, const QString &what)
{
    // Blanks at the ends are not seen in the lists, and some file systems drop them from a folder's name.
    if (!name.isEmpty() && (name.front().isSpace() || name.back().isSpace()))
        return what + QStringLiteral("不能以空格开头或结尾。");
    return std::nullopt;
}

std::optional<QString> nameProblem(QStringView name, const QString &what)
{
    if (name.trimmed().isEmpty())
        return what + QStringLiteral("不许为空。");
    if (name == u"." || name == u"..")
        return what + QStringLiteral("不能是“.”或“..”。");
    if (name.startsWith(u'.'))
        return what + QStringLiteral("不能以“.”开头。");
    for (const QChar c : name) {
        if (isControlCharacter(c))
            return what + QStringLiteral("不能含有控制字符。");
        if (isForbiddenCharacter(c))
            return what + QStringLiteral("不能含有以下字符：/ \\ < > : \" | ? *");
    }
    if (!name.isValidUtf16())
        return what + QStringLiteral("含有无效的字符。");
    if (name.size() > maxNameCharacters || name.toUtf8().size() > maxNameBytes)
        return what + QStringLiteral("太长，最多%1个字符。").arg(maxNameCharacters);
    return std::nullopt;
}

} // namespace

std::optional<QString> fileNameProblem(QStringView name)
{
    const QString what = QStringLiteral("名称");
    if (std::optional<QString> problem = nameProblem(name, what))
        return problem;
    return blankEdgeProblem(name, what);
}

std::optional<QString> bookNameProblem(QStringView name)
{
    const QString what = QStringLiteral("账套名称");
    if (std::optional<QString> problem = nameProblem(name, what))
        return problem;
    if (isPeriodName(name))
        return what + QStringLiteral("不能是日期（如2021年3月1日）或期间（如2021年3月1日-2021年3月31日）的形式。");
    // The claims folder <book>/<book> would take the place of the book's own files.
    for (const QStringView reserved : {QStringView(u"aa"), QStringView(u"peizhi.ini")}) {
        if (name.compare(reserved, Qt::CaseInsensitive) == 0)
            return QStringLiteral("“%1”是系统使用的文件名，不能用作账套名称。").arg(reserved);
    }
    return std::nullopt;
}

std::optional<QString> newBookNameProblem(QStringView name)
{
    if (std::optional<QString> problem = bookNameProblem(name))
        return problem;
    return blankEdgeProblem(name, QStringLiteral("账套名称"));
}

std::optional<QString> periodNameProblem(QStringView name)
{
    if (!isPeriodName(name))
        return QStringLiteral("账务期间名称必须是日期（如2021年3月1日）或期间（如2021年3月1日-2021年3月31日）的形式。");
    return std::nullopt;
}

} // namespace tolvane

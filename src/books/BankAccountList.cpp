/*
 * Holds the rules for a list of bank accounts and keeps a book's list in its settings file.
 * BankAccountList is a plain value with two parallel text lists, and BookBankAccounts loads and
 * saves it under a checked book name. addBankAccount joins the two: it checks the input, asks,
 * saves a changed copy through the store and only then changes the caller's list.
 */
#include "books/BankAccountList.h"

#include "platform/Prompter.h"
#include "store/BookSettings.h"
#include "store/JournalRecord.h"
#include "store/NameCheck.h"
#include "store/RunPaths.h"
#include "store/ValueForms.h"

#include <QDir>

#include <utility>

namespace tolvane {

namespace {

const QString hintCaption = QStringLiteral("提示");

} // namespace

BankAccountList::BankAccountList(QStringList names, QStringList openings)
    : m_names(std::move(names)), m_openings(std::move(openings))
{
}

bool BankAccountList::isFull() const
{
    // Uses >= because a list loaded from an edited file may already be longer than the limit.
    return count() >= maxBankAccounts;
}

QString BankAccountList::openingAt(qsizetype index) const
{
    // value() gives an empty text for an index outside the list, -1 included, so no range check is
    // needed.
    return Money::parse(m_openings.value(index)).toAmountText();
}

Money BankAccountList::total() const
{
    Money sum;
    // Adds up every stored amount, even one without a matching name: 100.50 and 200.00 give
    // 300.50.
    for (const QString &opening : m_openings)
        sum += Money::parse(opening);
    return sum;
}

void BankAccountList::append(const QString &name, const QString &opening)
{
    m_names.append(name);
    m_openings.append(opening);
}

bool BankAccountList::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_names.size())
        return false;
    m_names.removeAt(index);
    // The amounts may be the shorter list. With three names and two amounts, removing index 2
    // takes only the name.
    if (index < m_openings.size())
        m_openings.removeAt(index);
    return true;
}

BookBankAccounts::BookBankAccounts(QString runDirectory, QString book)
    : m_runDirectory(std::move(runDirectory)), m_book(std::move(book))
{
}

BankAccountList BookBankAccounts::load() const
{
    // A name that fails the check gives an empty list before any path is built from it.
    if (bookNameProblem(m_book))
        return {};
    const BookSettings settings(RunPaths(m_runDirectory).bookSettingsPath(m_book));
    return BankAccountList(settings.accountNames(), settings.accountOpenings());
}

bool BookBankAccounts::save(const BankAccountList &accounts, QString *error) const
{
    // The book's name becomes a folder name; only a valid one may reach the file system, and a folder made
    // here takes a new book's name.
    const RunPaths paths(m_runDirectory);
    const bool folderExists = QDir(paths.bookFolder(m_book)).exists();
    // An existing folder needs only a valid book name, while a folder still to be made goes
    // through the check for new names.
    if (const std::optional<QString> problem = folderExists ? bookNameProblem(m_book) : newBookNameProblem(m_book)) {
        if (error)
            *error = *problem;
        return false;
    }
    // mkdir makes one level only, so the data folder must already be there.
    if (!folderExists && !QDir(paths.dataFolder()).mkdir(m_book)) {
        if (error)
            *error = QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(paths.bookFolder(m_book)));
        return false;
    }
    const BookSettings settings(paths.bookSettingsPath(m_book));
    const SettingsSection &section = settings.section();
    return section.setLists(
        BookSettings::accountNamesKey, accounts.names(), BookSettings::accountOpeningsKey, accounts.openings(), error);
}

AddAccountOutcome addBankAccount(BankAccountList &accounts, const BankAccountStore &store, Prompter &prompter,
    const QString &name, const QString &opening)
{
    // Shows the reason and returns Refused, so each rule below can end the function in one
    // statement.
    const auto refuse = [&prompter](const QString &text, const QString &caption = QString()) {
        prompter.message(text, MessageFlag::Ok, caption);
        return AddAccountOutcome::Refused;
    };
    if (accounts.isFull())
        return refuse(QStringLiteral("提示：最多只能保存7个银行账户。"));
    if (name.isEmpty())
        return refuse(QStringLiteral("账户名称不允许空。"));
    if (opening.isEmpty())
        return refuse(QStringLiteral("初始金额不允许空。"));
    // Either text is stored in a comma list, where a "," would split it into two items.
    if (!isValidListItem(name))
        return refuse(QStringLiteral("账户名称不能含有“,”或换行。"), hintCaption);
    // The reading serves only to find a refusal; the text itself is what gets stored.
    if (const QString refusal = readTypedAmount(opening, TextWithoutNumber::IsZero).refusal; !refusal.isEmpty())
        return refuse(refusal, hintCaption);
    if (!isValidListItem(opening))
        return refuse(QStringLiteral("初始金额不能含有“,”或换行。"), hintCaption);

    const QString question
        = QStringLiteral("‘") + name + QStringLiteral("’的余额") + opening + QStringLiteral("元,确定要添加吗？");
    if (prompter.message(question, MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("询问"))
        != MessageAnswer::Ok)
        return AddAccountOutcome::Cancelled;
    // The duplicate check comes after the question, so a cancelled entry is never reported as a
    // duplicate. The comparison is exact, so names differing only in case or spaces count as
    // different.
    if (accounts.contains(name)) {
        prompter.message(QStringLiteral("同一内容已存在,添加失败"), MessageFlag::Ok, hintCaption);
        return AddAccountOutcome::Duplicate;
    }

    // The work is done on a copy, so a failed save leaves the caller's list as it was.
    BankAccountList changed = accounts;
    changed.append(name, opening);
    QString error;
    if (!store.save(changed, &error)) {
        prompter.message(
            QStringLiteral("银行账户未能保存，添加失败。\n") + error, MessageFlag::IconStop, QStringLiteral("错误"));
        return AddAccountOutcome::NotSaved;
    }
    // Reached only after the save succeeded, which keeps the list in memory equal to the one
    // handed to the store.
    accounts = std::move(changed);
    prompter.message(name + QStringLiteral("账号添加成功。"), MessageFlag::Ok);
    return AddAccountOutcome::Added;
}

} // namespace tolvane

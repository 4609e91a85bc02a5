#include "books/BookCreation.h"

#include "books/BookCatalog.h"

#include "app/AppState.h"
#include "books/BankAccountList.h"
#include "platform/Prompter.h"
#include "platform/RecordTable.h"
#include "platform/WholeFile.h"
#include "store/BookSettings.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/NameCheck.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"
#include "store/TableCreation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace tolvane {

namespace {

const QString hintCaption = QStringLiteral("提示");
const QString errorCaption = QStringLiteral("错误");

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Remembers what a creation made, so that a failure can take all of it away again. Without commit() the
// destructor undoes whatever undo() has not.
class CreationUndo
{
public:
    CreationUndo() = default;
    CreationUndo(const CreationUndo &) = delete;
    CreationUndo &operator=(const CreationUndo &) = delete;
    ~CreationUndo() { undo(); }

    // Makes one folder level below parent; a folder already there is used as it is and left on undo.
    bool makeFolder(const QString &parent, const QString &name, QString *error)
    {
        const QString path = QDir(parent).filePath(name);
        if (QFileInfo(path).isDir())
            return true;
        if (!QDir(parent).mkdir(name)) {
            *error = QStringLiteral("无法建立文件夹“%1”。").arg(nativePath(path));
            return false;
        }
        m_steps.push_back({Step::Folder, path, std::nullopt});
        return true;
    }
    // A file this creation made where nothing stood before.
    void fileMade(const QString &path) { m_steps.push_back({Step::File, path, std::nullopt}); }
    // A file about to be written: undo puts back what it held, or removes it when it was not there.
    void keepFile(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_steps.push_back({Step::File, path, file.readAll()});
        else
            fileMade(path);
    }
    void commit() { m_steps.clear(); }

    // Undoes in reverse order; returns what could not be removed or put back.
    QStringList undo()
    {
        QStringList left;
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            if (!undoStep(*step))
                left << nativePath(step->path);
        }
        m_steps.clear();
        return left;
    }

private:
    struct Step
    {
        enum Kind { Folder, File } kind;
        QString path;
        std::optional<QByteArray> before;
    };

    static bool undoStep(const Step &step)
    {
        const QFileInfo info(step.path);
        if (step.kind == Step::Folder)
            return !info.exists() || QDir(step.path).removeRecursively();
        if (!step.before)
            return !info.exists() || QFile::remove(step.path);
        return writeWholeFile(step.path, *step.before);
    }

    std::vector<Step> m_steps;
};

void refuse(Prompter &prompter, const QString &text)
{
    prompter.message(text, MessageFlag::Ok, hintCaption);
}

// Takes back what was made and says so; reason is "" when a message has already told what failed.
void reportFailure(Prompter &prompter, CreationUndo &undo, const QString &reason, const QString &what)
{
    const QStringList left = undo.undo();
    QString text = reason.isEmpty() ? QString() : reason + u'\n';
    text += what + QStringLiteral("创建失败，本次建立的文件夹和文件已删除。");
    if (!left.isEmpty())
        text += QStringLiteral("\n以下文件或文件夹未能删除：\n") + left.join(u'\n');
    prompter.message(text, MessageFlag::IconStop, errorCaption);
}

bool confirmStartDate(Prompter &prompter, const QString &periodName)
{
    return prompter.message(QStringLiteral("账务期间初始日期为：") + periodName + QStringLiteral("，确定吗？"),
               MessageFlag::OkCancel | MessageFlag::IconQuestion, QStringLiteral("询问"))
        == MessageAnswer::Ok;
}

// Balances are kept as amount texts whichever way the form was left.
QString balanceText(const QString &typed)
{
    return typed.isEmpty() ? typed : typedAmountText(typed);
}

// With accounts the journal starts from the total of their openings, whatever the bank box held.
QString openingBankText(const BankAccountList &accounts, const QString &typed)
{
    return accounts.count() > 0 ? accounts.total().toAmountText() : typed;
}

// The refusal of the first typed opening that is not an amount that may be typed; with accounts the bank
// opening is not the typed one.
std::optional<QString> openingsProblem(const QString &cash, const QString &bank, const BankAccountList &accounts)
{
    QStringList typed {cash};
    if (accounts.count() == 0)
        typed << bank;
    for (const QString &text : typed) {
        QString refusal = readTypedAmount(text, TextWithoutNumber::IsZero).refusal;
        if (!refusal.isEmpty())
            return refusal;
    }
    return std::nullopt;
}

struct PeriodValues
{
    QString openingCash;
    QString openingBank;
    QString periodNumber;
    QString unitName;
    QDate startDate;
};

// Writes a new period's settings; the book's bank accounts, when it has any, become the period's.
bool writePeriodSettings(
    const PeriodSettings &settings, const PeriodValues &values, const BankAccountList &accounts, QString *error)
{
    if (!settings.setText(PeriodSettings::openingCash, balanceText(values.openingCash), error)
        || !settings.setText(PeriodSettings::openingBank, balanceText(values.openingBank), error))
        return false;
    if (accounts.count() > 0) {
        if (!settings.setList(PeriodSettings::accountOpenings, accounts.openings(), error)
            || !settings.setList(PeriodSettings::accountNames, accounts.names(), error))
            return false;
    }
    return settings.setText(PeriodSettings::periodNumber, values.periodNumber, error)
        && settings.setText(PeriodSettings::unitName, values.unitName, error)
        && settings.setDate(PeriodSettings::startDate, values.startDate, error);
}

bool writeSettings(CreationUndo &undo, const QString &path, const PeriodValues &values, const BankAccountList &accounts,
    QString *error)
{
    undo.keepFile(path);
    // A period made again on the date of a deleted one finds that period's settings, which are not the new one's.
    QFile old(path);
    if (old.exists() && !old.remove()) {
        *error = QStringLiteral("无法删除旧的设置文件“%1”：%2").arg(nativePath(path), old.errorString());
        return false;
    }
    if (writePeriodSettings(PeriodSettings(path), values, accounts, error))
        return true;
    *error = QStringLiteral("无法写入设置文件“%1”：%2").arg(nativePath(path), *error);
    return false;
}

// Names the per-account fields of a new period's table after its accounts, on that table alone.
bool nameAccountFields(const QString &tablePath, const QStringList &names, QString *error)
{
    RecordTable table;
    bool named = table.openTable(tablePath);
    if (named) {
        RecordTable::Transaction transaction(table);
        const qsizetype count = std::min<qsizetype>(names.size(), maxBankAccounts);
        for (int k = 1; named && k <= count; ++k) {
            const QString &name = names.at(k - 1);
            named = table.renameField(JournalField::accountIn(k), name + QStringLiteral("(收)"))
                && table.renameField(JournalField::accountOut(k), name + QStringLiteral("(支)"))
                && table.renameField(JournalField::accountBalance(k), name + QStringLiteral("(余)"));
        }
        named = named && transaction.commit();
    }
    if (!named)
        *error = QStringLiteral("银行账户的栏目名称无法写入：") + table.lastError();
    table.closeTable();
    return named;
}

std::optional<QString> newBookProblem(
    const QString &runDirectory, const NewBookForm &form, const BankAccountList &accounts)
{
    if (form.book.isEmpty())
        return QStringLiteral("账套名称不许为空。");
    if (form.unitName.isEmpty())
        return QStringLiteral("单位名称不许为空。");
    if (form.openingCash.isEmpty())
        return QStringLiteral("现金余额不许为空。");
    if (form.openingBank.isEmpty())
        return QStringLiteral("银行余额不许为空。");
    if (std::optional<QString> problem = newBookNameProblem(form.book))
        return problem;
    if (bookExists(runDirectory, form.book))
        return QStringLiteral("账套已存在,新建失败");
    if (toDateText(form.startDate).isEmpty())
        return QStringLiteral("初始日期无效。");
    return openingsProblem(form.openingCash, form.openingBank, accounts);
}

} // namespace

CreationOutcome createBook(AppState &state, Prompter &prompter, const NewBookForm &form)
{
    const QString &book = form.book;
    const BankAccountList accounts = newPeriodBankAccounts(state.runDirectory(), book);
    if (const std::optional<QString> problem = newBookProblem(state.runDirectory(), form, accounts)) {
        refuse(prompter, *problem);
        return CreationOutcome::Refused;
    }
    const QString periodName = toDateText(form.startDate);
    if (!confirmStartDate(prompter, periodName))
        return CreationOutcome::Cancelled;

    const RunPaths paths(state.runDirectory());
    const PeriodValues values {form.openingCash, openingBankText(accounts, form.openingBank), form.periodNumber,
        form.unitName, form.startDate};
    const QString what = book + QStringLiteral("账套");
    CreationUndo undo;
    QString error;
    if (!undo.makeFolder(paths.dataFolder(), book, &error) || !undo.makeFolder(paths.archiveRoot(), book, &error)
        || !undo.makeFolder(paths.bookFolder(book), periodName, &error)
        || !undo.makeFolder(paths.bookFolder(book), book, &error)
        || !writeSettings(undo, paths.periodSettingsPath(book, periodName), values, accounts, &error)) {
        reportFailure(prompter, undo, error, what);
        return CreationOutcome::Failed;
    }
    if (!createPeriodDatabase(state.runDirectory(), book + u'/' + periodName, prompter)) {
        reportFailure(prompter, undo, QString(), what);
        return CreationOutcome::Failed;
    }
    undo.fileMade(paths.periodDatabaseFile(book, periodName));
    if (accounts.count() >= 2
        && !nameAccountFields(paths.periodDatabasePath(book, periodName), accounts.names(), &error)) {
        reportFailure(prompter, undo, error, what);
        return CreationOutcome::Failed;
    }
    // A book without its claims table could not be opened, so it fails the creation like the period table.
    if (!createClaimsDatabase(
            state.runDirectory(), book + u'/' + book + u'/' + book + QStringLiteral("nidode"), prompter)) {
        reportFailure(prompter, undo, QString(), what);
        return CreationOutcome::Failed;
    }
    undo.commit();
    return CreationOutcome::Created;
}

CreationOutcome createPeriod(AppState &state, Prompter &prompter, const NewPeriodForm &form)
{
    const QString &book = form.book;
    const QString periodName = toDateText(form.startDate);
    if (periodName.isEmpty()) {
        refuse(prompter, QStringLiteral("开始日期无效。"));
        return CreationOutcome::Refused;
    }
    if (listPeriods(state.runDirectory(), book).contains(periodName)) {
        refuse(prompter, QStringLiteral("账务期间已存在,新建失败"));
        return CreationOutcome::Refused;
    }
    // The period takes the book's bank accounts: settings that cannot be read would give it none.
    if (const QString problem
        = BookSettings(RunPaths(state.runDirectory()).bookSettingsPath(book)).section().readProblem();
        !problem.isEmpty()) {
        refuse(prompter, problem + QStringLiteral("\n期间未建立。"));
        return CreationOutcome::Refused;
    }
    const BankAccountList accounts = newPeriodBankAccounts(state.runDirectory(), book);
    if (const std::optional<QString> problem = openingsProblem(form.openingCash, form.openingBank, accounts)) {
        refuse(prompter, *problem);
        return CreationOutcome::Refused;
    }
    if (!confirmStartDate(prompter, periodName))
        return CreationOutcome::Cancelled;

    const RunPaths paths(state.runDirectory());
    if (!createPeriodDatabase(state.runDirectory(), book + u'/' + periodName, prompter))
        return CreationOutcome::Failed;
    CreationUndo undo;
    undo.fileMade(paths.periodDatabaseFile(book, periodName));
    const PeriodValues values {form.openingCash, openingBankText(accounts, form.openingBank), form.periodNumber,
        form.unitName, form.startDate};
    QString error;
    if (!undo.makeFolder(paths.bookFolder(book), periodName, &error)
        || !writeSettings(undo, paths.periodSettingsPath(book, periodName), values, accounts, &error)) {
        reportFailure(prompter, undo, error, book + QStringLiteral("的") + periodName + QStringLiteral("期间"));
        return CreationOutcome::Failed;
    }
    undo.commit();
    return CreationOutcome::Created;
}

BankAccountList newPeriodBankAccounts(const QString &runDirectory, const QString &book)
{
    const BankAccountList stored = BookBankAccounts(runDirectory, book).load();
    const QStringList names = stored.names().mid(0, maxBankAccounts);
    return BankAccountList(names, stored.openings().mid(0, names.size()));
}

QString bookUnitName(const QString &runDirectory, const QString &book)
{
    const QStringList periods = listPeriods(runDirectory, book);
    if (periods.isEmpty())
        return {};
    return PeriodSettings(RunPaths(runDirectory).periodSettingsPath(book, periods.first()))
        .text(PeriodSettings::unitName)
        .value_or(QString());
}

Money periodAccountOpeningsTotal(const QString &runDirectory, const QString &book, const QString &period)
{
    if (bookNameProblem(book) || period.isEmpty())
        return {};
    const PeriodSettings settings(RunPaths(runDirectory).periodSettingsPath(book, period));
    return BankAccountList({}, settings.list(PeriodSettings::accountOpenings).value_or(QStringList())).total();
}

} // namespace tolvane

#include "journal/JournalModel.h"

#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/PeriodSettings.h"

#include <QDateTime>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <span>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tolvane {

namespace {

const QString zeroText = QStringLiteral("0");

QString textField(const RecordTable &table, int number)
{
    return table.readField(number).toString();
}

Money amountField(const RecordTable &table, int number)
{
    if (const std::optional<QByteArrayView> bytes = table.readTextBytes(number))
        return Money::parse(*bytes);
    return Money::parse(textField(table, number));
}

// Whether stored bytes are the amount's text (Money::toAmountText): a balance stored in any other form is
// rewritten in this one.
bool isAmountText(QByteArrayView stored, Money amount)
{
    if (const std::optional<Money> exact = Money::fromAmountText(stored))
        return *exact == amount;
    // A sum beyond the largest amount that can be typed has a longer text, compared as it is written.
    const bool beyond = amount > Money::fromCents(Money::maxCents) || amount < Money::fromCents(-Money::maxCents);
    return beyond && stored == amount.toAmountBytes();
}

// Records read per pass of a walk; the balances a pass finds wrong are rewritten before the next one reads.
constexpr qint64 walkPassRecords = 4096;
// Parts of a long first walk read side by side, at most.
constexpr int maxWalkParts = 4;

// The fields a walk reads, in this order: the four amounts, the cash and bank balances, then each account's
// income, expense and balance.
std::vector<int> walkedFields(int accounts)
{
    std::vector<int> fields {JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut,
        JournalField::CashBalance, JournalField::BankBalance};
    for (int k = 1; k <= accounts; ++k)
        fields.insert(
            fields.end(), {JournalField::accountIn(k), JournalField::accountOut(k), JournalField::accountBalance(k)});
    return fields;
}

// The stored balance of chain c (0 cash, 1 bank, 1 + k account k) among the walked fields.
QByteArrayView storedBalance(std::span<const QByteArrayView> texts, std::size_t chain)
{
    return chain < 2 ? texts[4 + chain] : texts[6 + 3 * (chain - 2) + 2];
}

// The chains of running values: cash, bank, then each account's.
constexpr std::size_t chainCount = 2 + maxBankAccounts;

EntryAmounts readEntryAmounts(const RecordTable &table)
{
    return {amountField(table, JournalField::CashIn), amountField(table, JournalField::CashOut),
        amountField(table, JournalField::BankIn), amountField(table, JournalField::BankOut)};
}

// An amount cell: empty for no amount, else with thousands separators.
QString amountCell(const QString &stored)
{
    return isZeroAmountText(stored) ? QString() : Money::parse(stored).toListCell();
}

// A per-account cell shows its stored text; no amount shows empty.
QString accountCell(const QString &stored)
{
    return isZeroAmountText(stored) ? QString() : stored;
}

QString unreadable(const QString &what, const QString &chain)
{
    return what + QStringLiteral("缺失或不是金额，现按 0 计算，各笔账存放的") + chain
        + QStringLiteral("未按它重算。请用“期初调整”改正。");
}

const QString readOnlyRefusal = QStringLiteral("这是已结账期间的账簿，不能修改。");

} // namespace

JournalModel::JournalModel(RecordTable &table, QString periodPath, Access access)
    : m_table(table), m_periodPath(std::move(periodPath)), m_access(access)
{
}

QString JournalModel::reload()
{
    QStringList problems = readPeriod();
    m_paging.setRecordCount(m_table.recordCount());
    if (!m_layoutProblem.isEmpty()) {
        // Its amounts and balances are not where a journal keeps them: nothing is walked or written.
        m_checked.reset();
    } else if (!m_checked || *m_checked != currentState()) {
        const QString failure = recomputeInstantReport();
        if (!failure.isEmpty())
            problems << failure;
    }
    loadBankAccountBalances();
    if (m_chosenRecord != 0) {
        // What a chosen row put into the form (its status, amounts, account movements) must not reach the next
        // new entry: a reload leaves the form for a new entry.
        resetForNextEntry();
    } else {
        m_draft.entryNumber = nextEntryNumber();
        m_draft.reason.clear();
        m_draft.amount = QStringLiteral("0");
        m_draft.status.clear();
        syncDraftBalances(m_draft);
    }
    return reportOnce(problems);
}

// The period as its table and its settings give it: the table's layout, the openings and the accounts.
QStringList JournalModel::readPeriod()
{
    m_layoutProblem = journalLayoutProblem(m_table.fields());
    m_settingsProblems = readSettings();
    QStringList problems = m_settingsProblems;
    if (!m_layoutProblem.isEmpty())
        problems.prepend(m_layoutProblem);
    return problems;
}

QStringList JournalModel::readSettings()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_periodPath);
    QStringList problems;
    if (const QString unreadableFile = settings.readProblem(); !unreadableFile.isEmpty()) {
        // Nothing of it is read, rather than texts garbled: every opening counts 0 and rebases no chain.
        m_openingCashText.clear();
        m_openingBankText.clear();
        m_openingCash.reset();
        m_openingBank.reset();
        m_accountNames.clear();
        m_accountOpenings.fill(Money());
        return {unreadableFile + QStringLiteral("各笔账存放的余额未按本期设置重算。")};
    }

    const std::optional<QString> cashText = settings.text(PeriodSettings::openingCash);
    m_openingCashText = cashText.value_or(QString());
    m_openingCash = settings.money(PeriodSettings::openingCash);
    if (!m_openingCash)
        problems << unreadable(QStringLiteral("上期现金余额（本期设置 sqxjjy）"), QStringLiteral("现金余额"));

    m_accountNames = settings.list(PeriodSettings::accountNames).value_or(QStringList());
    // The records hold seven accounts: more are shown as seven, and the bank chains are not rebased on a
    // list that the records cannot follow.
    const qsizetype listedAccounts = m_accountNames.size();
    if (listedAccounts > maxBankAccounts) {
        m_accountNames.resize(maxBankAccounts);
        problems << QStringLiteral("本期设置 sqyhjydzhmc 列有%1个银行账户，最多只能有%2个；现只显示前%2个，"
                                   "各笔账存放的银行余额未按它们重算。")
                        .arg(listedAccounts)
                        .arg(maxBankAccounts);
    }
    m_accountOpenings.fill(Money());

    if (!multiBankAccounts()) {
        m_openingBankText = settings.text(PeriodSettings::openingBank).value_or(QString());
        m_openingBank = settings.money(PeriodSettings::openingBank);
        if (!m_openingBank)
            problems << unreadable(QStringLiteral("上期银行余额（本期设置 sqyhjy）"), QStringLiteral("银行余额"));
        return problems;
    }

    // With several accounts the opening bank balance is the sum of the accounts' opening amounts.
    const QStringList openings = settings.list(PeriodSettings::accountOpenings).value_or(QStringList());
    Money sum;
    bool allRead = true;
    for (int k = 1; k <= m_accountNames.size(); ++k) {
        const std::optional<Money> opening = Money::tryParse(openings.value(k - 1));
        if (!opening) {
            allRead = false;
            problems << unreadable(QStringLiteral("银行账户“") + m_accountNames[k - 1]
                    + QStringLiteral("”的期初金额（本期设置 sqyhjydzhje 第 ") + QString::number(k)
                    + QStringLiteral(" 项）"),
                QStringLiteral("银行余额"));
        }
        m_accountOpenings[k - 1] = opening.value_or(Money());
        sum += m_accountOpenings[k - 1];
    }
    m_openingBankText = sum.toAmountText();
    m_openingBank = allRead && listedAccounts <= maxBankAccounts ? std::optional<Money>(sum) : std::nullopt;
    return problems;
}

QString JournalModel::balancesProblem() const
{
    if (!m_layoutProblem.isEmpty())
        return m_layoutProblem;
    if (!m_settingsProblems.isEmpty())
        return m_settingsProblems.join(u'\n');
    if (!m_walkFailure.isEmpty())
        return m_walkFailure;
    if (!m_checked || *m_checked != currentState())
        return QStringLiteral("各笔账的余额尚未按本期的记录和设置核对。");
    return QString();
}

// Why nothing may be written to the table at all.
QString JournalModel::tableRefusal() const
{
    return isReadOnly() ? readOnlyRefusal : m_layoutProblem;
}

// Why no entry may be written now: each builds on the running balances.
QString JournalModel::writeRefusal() const
{
    if (isReadOnly())
        return readOnlyRefusal;
    const QString problem = balancesProblem();
    return problem.isEmpty() ? QString() : QStringLiteral("各笔账的余额未能核实，账簿暂不能修改。\n") + problem;
}

QString JournalModel::notAnAmount(qint64 record, int field, QByteArrayView text) const
{
    return QStringLiteral("第%1笔账的%2“%3”不是金额。")
        .arg(record)
        .arg(m_table.fields().value(field - 1).name, QString::fromUtf8(text));
}

JournalModel::CheckedState JournalModel::currentState() const
{
    return {m_openingCash, m_openingBank, m_table.recordCount(), journalBankCount()};
}

QString JournalModel::recomputeInstantReport()
{
    const int accounts = journalBankCount();
    Walk walk;
    walk.report = InstantReport::startingFrom(openingCash(), openingBank());
    for (int k = 1; k <= accounts; ++k)
        walk.accounts[k - 1] = m_accountOpenings[k - 1];

    // A chain is rebased only on an opening that could be read: rebasing on a stand-in 0 would overwrite
    // right balances with wrong ones.
    const bool writable = m_access == Access::ReadWrite;
    const bool repairCash = writable && m_openingCash.has_value();
    const bool repairBank = writable && m_openingBank.has_value();
    m_table.gotoFirst(); // takes in what other table objects appended
    // A long period's first save would wait for the check of the whole file: it runs beside the walk.
    if (writable && m_table.recordCount() >= m_walkPartRecords)
        m_table.checkAheadOfWrites();
    std::optional<RecordTable::Transaction> transaction;
    if (const qint64 from = walkInParts(walk, repairCash, repairBank); from <= m_table.recordCount())
        walkRecords(from, walk, repairCash, repairBank, transaction);
    if (transaction && walk.failure.isEmpty() && !transaction->commit())
        walk.failure = m_table.lastError();
    transaction.reset(); // rolls back when a rewrite or the commit failed

    m_report = walk.report;
    m_accountIn = walk.accountIn;
    m_accountOut = walk.accountOut;
    if (!walk.failure.isEmpty()) {
        m_checked.reset();
        m_walkFailure = QStringLiteral("各笔账的余额重算失败，账簿未作改动：") + walk.failure;
        return m_walkFailure;
    }
    m_walkFailure.clear();
    m_checked = CheckedState {m_openingCash, m_openingBank, walk.walked, accounts};
    return QString();
}

// One part of a long walk, read on a connection of its own and counted from zero: its totals, how far each
// chain moved, and for each chain whether all its stored balances are one value (the chain's value before
// the part) plus the movement up to their record.
struct JournalModel::WalkPart
{
    qint64 first = 0;
    qint64 last = 0;
    Walk counted; // from zero
    std::array<std::optional<Money>, chainCount> base {};
    std::array<bool, chainCount> consistent {};

    Money moved(std::size_t chain) const { return counted.running(chain); }
    void note(std::size_t chain, QByteArrayView stored)
    {
        const std::optional<Money> value = Money::fromAmountText(stored);
        if (!value)
            consistent[chain] = false;
        else if (!base[chain])
            base[chain] = *value - moved(chain);
        else if (*base[chain] != *value - moved(chain))
            consistent[chain] = false;
    }
};

void JournalModel::walkPart(const QString &file, const std::vector<int> &fields, int accounts, WalkPart &part)
{
    part.consistent.fill(true);
    RecordTable table;
    const auto visit = [&](qint64, std::span<const QByteArrayView> texts) {
        if (part.counted.count(texts, accounts)) {
            // The part is walked again one by one, which names the record and the field.
            part.counted.failure = QStringLiteral("不是金额");
            return;
        }
        for (std::size_t chain = 0; chain < 2 + std::size_t(accounts); ++chain)
            part.note(chain, storedBalance(texts, chain));
    };
    if (!table.openTable(file) || !table.scanTextFields(part.first, part.last, fields, visit))
        part.counted.failure = table.lastError();
}

std::optional<std::size_t> JournalModel::Walk::count(std::span<const QByteArrayView> texts, int accountCount)
{
    // The four amounts, then each account's income and expense.
    std::array<Money, 4 + 2 * maxBankAccounts> amounts {};
    const auto read = [&](std::size_t at, Money &amount) {
        const std::optional<Money> value = Money::fromFieldText(texts[at]);
        amount = value.value_or(Money());
        return value.has_value();
    };
    for (std::size_t at = 0; at < 4; ++at) {
        if (!read(at, amounts[at]))
            return at;
    }
    for (std::size_t k = 1; k <= std::size_t(accountCount); ++k) {
        const std::size_t at = 6 + 3 * (k - 1);
        if (!read(at, amounts[2 + 2 * k]))
            return at;
        if (!read(at + 1, amounts[3 + 2 * k]))
            return at + 1;
    }
    ++walked;
    report.accumulateRecordTotals({amounts[0], amounts[1], amounts[2], amounts[3]});
    for (std::size_t k = 1; k <= std::size_t(accountCount); ++k) {
        const Money in = amounts[2 + 2 * k];
        const Money out = amounts[3 + 2 * k];
        accountIn[k - 1] += in;
        accountOut[k - 1] += out;
        accounts[k - 1] += in;
        accounts[k - 1] -= out;
    }
    return std::nullopt;
}

// A long first walk is read in parts side by side, each on a connection of its own. A part whose every chain
// proves right from the running values before it (its stored balances are those values plus its movements)
// needs no second look; from the first part that does not, the records are walked one by one again, and
// repaired. Returns that part's first record, or recordCount() + 1 when every part was right.
qint64 JournalModel::walkInParts(Walk &walk, bool repairCash, bool repairBank)
{
    const qint64 count = m_table.recordCount();
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, maxWalkParts);
    const int partCount = int(std::min<qint64>(threads, count / std::max<qint64>(m_walkPartRecords, 1)));
    // Other connections do not see the writes of a transaction still open on this one.
    if (partCount < 2 || m_table.inTransaction())
        return 1;
    const int accounts = journalBankCount();
    const std::vector<int> fields = walkedFields(accounts);
    const QString file = m_table.filePath();
    std::vector<WalkPart> parts(static_cast<std::size_t>(partCount));
    for (int i = 0; i < partCount; ++i) {
        parts[std::size_t(i)].first = 1 + count * i / partCount;
        parts[std::size_t(i)].last = count * (i + 1) / partCount;
    }
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        try {
            helpers.emplace_back(walkPart, std::cref(file), std::cref(fields), accounts, std::ref(parts[i]));
        } catch (const std::system_error &) {
            walkPart(file, fields, accounts, parts[i]); // no thread to be had: read it here
        }
    }
    walkPart(file, fields, accounts, parts[0]);
    for (std::thread &helper : helpers)
        helper.join();

    for (const WalkPart &part : parts) {
        if (!part.counted.failure.isEmpty())
            return part.first; // walked again one by one, which reports what failed
        for (std::size_t chain = 0; chain < 2 + std::size_t(accounts); ++chain) {
            const bool checked = chain == 0 ? repairCash : repairBank;
            if (checked && (!part.consistent[chain] || part.base[chain] != walk.running(chain)))
                return part.first;
        }
        walk.add(part.counted, accounts);
    }
    return count + 1;
}

void JournalModel::Walk::add(const Walk &part, int accountCount)
{
    walked += part.walked;
    report.runningCashBalance += part.report.runningCashBalance;
    report.runningBankBalance += part.report.runningBankBalance;
    report.totalCashIn += part.report.totalCashIn;
    report.totalCashOut += part.report.totalCashOut;
    report.totalBankIn += part.report.totalBankIn;
    report.totalBankOut += part.report.totalBankOut;
    for (int k = 1; k <= accountCount; ++k) {
        accounts[k - 1] += part.accounts[k - 1];
        accountIn[k - 1] += part.accountIn[k - 1];
        accountOut[k - 1] += part.accountOut[k - 1];
    }
}

// rebuildRunningBalances, for the cash, the bank and each account's chain, in passes: a pass reads the
// amounts and balances of its records in one go and counts them; then the balances whose stored text
// differs from the running value are rewritten, and only those.
void JournalModel::walkRecords(
    qint64 from, Walk &walk, bool repairCash, bool repairBank, std::optional<RecordTable::Transaction> &transaction)
{
    const int accounts = journalBankCount();
    const std::vector<int> fields = walkedFields(accounts);

    // A record whose stored balances differ: which ones (bit c for chain c) and their values.
    struct Repair
    {
        qint64 record = 0;
        unsigned differs = 0;
        Balances values;
    };
    std::vector<Repair> repairs;
    std::vector<int> balanceFields {JournalField::CashBalance, JournalField::BankBalance};
    for (int k = 1; k <= accounts; ++k)
        balanceFields.push_back(JournalField::accountBalance(k));
    std::vector<QByteArray> newTexts;
    const auto visit = [&](qint64 record, std::span<const QByteArrayView> texts) {
        if (const std::optional<std::size_t> bad = walk.count(texts, accounts)) {
            if (walk.failure.isEmpty())
                walk.failure = notAnAmount(record, fields[*bad], texts[*bad]);
            return;
        }
        Repair repair;
        for (std::size_t chain = 0; chain < 2 + std::size_t(accounts); ++chain) {
            const bool checked = chain == 0 ? repairCash : repairBank;
            if (checked && !isAmountText(storedBalance(texts, chain), walk.running(chain)))
                repair.differs |= 1u << chain;
        }
        if (repair.differs == 0 || !walk.failure.isEmpty())
            return;
        repair.record = record;
        repair.values = {walk.report.runningCashBalance, walk.report.runningBankBalance, walk.accounts};
        repairs.push_back(repair);
    };

    const qint64 last = m_table.recordCount();
    for (qint64 first = from; first <= last; first += walkPassRecords) {
        repairs.clear();
        if (!m_table.scanTextFields(first, std::min(last, first + walkPassRecords - 1), fields, visit)) {
            if (walk.failure.isEmpty())
                walk.failure = m_table.lastError();
            return;
        }
        if (repairs.empty() || !walk.failure.isEmpty())
            continue;
        // The pass's repairs in one rewrite of the chains that differ somewhere, from its first repaired
        // record to its last; null texts keep the balances that were right.
        unsigned differs = 0;
        for (const Repair &repair : repairs)
            differs |= repair.differs;
        std::vector<int> written;
        for (std::size_t chain = 0; chain < balanceFields.size(); ++chain) {
            if (differs & (1u << chain))
                written.push_back(balanceFields[chain]);
        }
        const qint64 start = repairs.front().record;
        newTexts.assign(std::size_t(repairs.back().record - start + 1) * written.size(), QByteArray());
        for (const Repair &repair : repairs) {
            QByteArray *text = &newTexts[std::size_t(repair.record - start) * written.size()];
            for (std::size_t chain = 0; chain < balanceFields.size(); ++chain) {
                if (differs & (1u << chain)) {
                    if (repair.differs & (1u << chain))
                        *text = repair.values.chain(chain).toAmountBytes();
                    ++text;
                }
            }
        }
        if (!transaction)
            transaction.emplace(m_table);
        if (!transaction->isActive() || !m_table.rewriteTextFields(start, written, newTexts))
            walk.failure = m_table.lastError(); // the walk goes on counting, and writes nothing more
    }
}

void JournalModel::loadBankAccountBalances()
{
    m_accountBalances.fill(Money());
    if (!multiBankAccounts())
        return;
    const bool hasRecords = m_table.recordCount() > 0;
    if (hasRecords)
        m_table.gotoLast();
    for (int k = 1; k <= journalBankCount(); ++k) {
        m_accountBalances[k - 1]
            = hasRecords ? amountField(m_table, JournalField::accountBalance(k)) : m_accountOpenings[k - 1];
    }
}

const JournalPage &JournalModel::showLastPage()
{
    fillJournalPage(m_paging.lastPage());
    return m_page;
}

const JournalPage &JournalModel::showFirstPage()
{
    fillJournalPage(m_paging.firstPage());
    return m_page;
}

const JournalPage &JournalModel::showNextPage()
{
    fillJournalPage(m_paging.nextPage());
    return m_page;
}

const JournalPage &JournalModel::showPreviousPage()
{
    fillJournalPage(m_paging.previousPage());
    return m_page;
}

QString JournalModel::showPage(const QString &typed)
{
    const JournalPaging::Jump jump = m_paging.jumpTo(typed);
    if (jump.shown)
        fillJournalPage(*jump.shown);
    return jump.refusal;
}

void JournalModel::fillJournalPage(const PageRange &range)
{
    m_page.rows.clear();
    EntryAmounts pageSums;
    if (range.rowCount > 0) {
        m_page.rows.reserve(range.rowCount);
        m_table.gotoRecord(range.firstRecord);
        for (qint64 r = 0; r < range.rowCount && !m_table.isPastEnd(); ++r, m_table.skipRecords()) {
            const EntryAmounts amounts = readEntryAmounts(m_table);
            pageSums.cashIn += amounts.cashIn;
            pageSums.cashOut += amounts.cashOut;
            pageSums.bankIn += amounts.bankIn;
            pageSums.bankOut += amounts.bankOut;
            m_page.rows << readRow();
        }
    }
    m_page.subtotal = subtotalRow(pageSums);
}

JournalRow JournalModel::readRow() const
{
    const int accounts = journalBankCount();
    JournalRow row;
    row.recordNumber = m_table.recordNumber();
    QStringList &cells = row.cells;
    cells.reserve(JournalColumn::count(accounts));
    cells << QString::number(m_table.readField(JournalField::EntryNumber).toLongLong())
          << textField(m_table, JournalField::Reason) << amountCell(textField(m_table, JournalField::CashIn))
          << amountCell(textField(m_table, JournalField::CashOut))
          << amountField(m_table, JournalField::CashBalance).toListCell()
          << amountCell(textField(m_table, JournalField::BankIn))
          << amountCell(textField(m_table, JournalField::BankOut))
          << amountField(m_table, JournalField::BankBalance).toListCell()
          << toDateText(m_table.readField(JournalField::Date).toDateTime().date())
          << textField(m_table, JournalField::Status);
    for (int k = 1; k <= accounts; ++k) {
        cells << accountCell(textField(m_table, JournalField::accountIn(k)))
              << accountCell(textField(m_table, JournalField::accountOut(k)))
              << accountCell(textField(m_table, JournalField::accountBalance(k)));
    }
    return row;
}

JournalRow JournalModel::subtotalRow(const EntryAmounts &pageSums) const
{
    const int accounts = journalBankCount();
    JournalRow row;
    row.cells = QStringList(JournalColumn::count(accounts));
    row.cells[JournalColumn::Reason] = QStringLiteral("小  计");
    row.cells[JournalColumn::CashIn] = pageSums.cashIn.toListCell();
    row.cells[JournalColumn::CashOut] = pageSums.cashOut.toListCell();
    row.cells[JournalColumn::BankIn] = pageSums.bankIn.toListCell();
    row.cells[JournalColumn::BankOut] = pageSums.bankOut.toListCell();
    // The per-account cells sum the whole period, not the page.
    for (int k = 1; k <= accounts; ++k) {
        row.cells[JournalColumn::accountIn(k)] = m_accountIn[k - 1].toAmountText();
        row.cells[JournalColumn::accountOut(k)] = m_accountOut[k - 1].toAmountText();
    }
    return row;
}

const JournalPage &JournalModel::showPageOf(qint64 record)
{
    const qint64 page = (std::max<qint64>(record, 1) - 1) / m_paging.journalPageSize() + 1;
    if (!showPage(QString::number(page)).isEmpty())
        showLastPage();
    return m_page;
}

QString JournalModel::reportOnce(const QStringList &problems)
{
    const QString text = problems.join(u'\n');
    if (text.isEmpty() || text == m_reported) {
        m_reported = text;
        return QString();
    }
    m_reported = text;
    return text;
}

// The balance of each account as the entry starts from: the account's balance after the last record, "0"
// for an account the period does not have.
void JournalModel::syncDraftBalances(EntryDraft &draft) const
{
    for (int k = 1; k <= maxBankAccounts; ++k)
        draft.accountBalance(k) = k <= journalBankCount() ? m_accountBalances[k - 1].toAmountText() : zeroText;
}

void JournalModel::resetForNextEntry()
{
    m_draft.amount = zeroText;
    m_draft.routed = RoutedAmounts();
    m_draft.clearAccountMovements();
    m_draft.clearPictures();
    m_draft.reason.clear();
    m_draft.status.clear();
    m_draft.entryNumber = nextEntryNumber();
    m_chosenRecord = 0;
    syncDraftBalances(m_draft);
}

void JournalModel::startNewEntry()
{
    resetForNextEntry();
    m_draft.kind.reset();
    m_draft.bankAccount = zeroText;
}

void JournalModel::chooseKind(std::optional<EntryKind> kind)
{
    m_draft.kind = kind;
    tolvane::routeAmount(m_draft);
    if (kind == EntryKind::CashIn || kind == EntryKind::CashOut)
        m_draft.bankAccount = zeroText;
}

void JournalModel::routeAmount()
{
    tolvane::routeAmount(m_draft);
}

void JournalModel::setBankAccount(std::optional<int> k)
{
    m_draft.bankAccount = k ? QString::number(*k) : QString();
}

QStringList JournalModel::bankAccountChoiceBalances() const
{
    const int accounts = journalBankCount();
    std::array<Money, maxBankAccounts> balances = m_accountBalances;
    if (m_chosenRecord > 0)
        balances = balancesBefore(m_chosenRecord).accounts;
    QStringList texts;
    for (int k = 1; k <= accounts; ++k)
        texts << balances[k - 1].toAmountText();
    return texts;
}

std::optional<QDate> JournalModel::periodStartDate() const
{
    return PeriodSettings::ofPeriodPath(m_periodPath).date(PeriodSettings::startDate);
}

// The amount as an amount text, routed by the kind: what is stored is always the amount that was checked,
// also when the form was not left after the amount was typed.
void JournalModel::stageAmount(EntryDraft &staged)
{
    staged.amount = Money::parse(staged.amount).toAmountText();
    tolvane::routeAmount(staged);
}

JournalModel::RecordAmounts JournalModel::amountsOf(const EntryDraft &staged)
{
    RecordAmounts amounts;
    amounts.entry = {Money::parse(staged.routed.cashIn), Money::parse(staged.routed.cashOut),
        Money::parse(staged.routed.bankIn), Money::parse(staged.routed.bankOut)};
    for (int k = 1; k <= maxBankAccounts; ++k) {
        amounts.accountIn[k - 1] = Money::parse(staged.accountIn(k));
        amounts.accountOut[k - 1] = Money::parse(staged.accountOut(k));
    }
    return amounts;
}

JournalModel::RecordAmounts JournalModel::readRecordAmounts() const
{
    RecordAmounts amounts;
    amounts.entry = readEntryAmounts(m_table);
    for (int k = 1; k <= journalBankCount(); ++k) {
        amounts.accountIn[k - 1] = amountField(m_table, JournalField::accountIn(k));
        amounts.accountOut[k - 1] = amountField(m_table, JournalField::accountOut(k));
    }
    return amounts;
}

// Adds a record's amounts to the period's totals (sign +1) or takes them out (-1).
void JournalModel::countRecord(const RecordAmounts &amounts, int sign)
{
    const auto add = [sign](Money &total, Money amount) { total += sign > 0 ? amount : -amount; };
    add(m_report.totalCashIn, amounts.entry.cashIn);
    add(m_report.totalCashOut, amounts.entry.cashOut);
    add(m_report.totalBankIn, amounts.entry.bankIn);
    add(m_report.totalBankOut, amounts.entry.bankOut);
    for (int k = 1; k <= journalBankCount(); ++k) {
        add(m_accountIn[k - 1], amounts.accountIn[k - 1]);
        add(m_accountOut[k - 1], amounts.accountOut[k - 1]);
    }
}

QVariantList JournalModel::newRecordValues(const EntryDraft &staged) const
{
    const EntryAmounts amounts = amountsOf(staged).entry;
    const Money cash = m_report.runningCashBalance + amounts.cashIn - amounts.cashOut;
    const Money bank = m_report.runningBankBalance + amounts.bankIn - amounts.bankOut;
    QVariantList values;
    values.reserve(JournalField::Count);
    values << qlonglong(staged.entryNumber) << staged.reason << staged.routed.cashIn << staged.routed.cashOut
           << staged.routed.bankIn << staged.routed.bankOut << QDateTime(staged.date, QTime(0, 0)) << staged.status
           << qlonglong(int(*staged.kind)) << cash.toAmountText() << bank.toAmountText();
    for (const QString &field : staged.accountFields)
        values << field;
    for (const QByteArray &picture : staged.pictures)
        values << picture;
    values << staged.bankAccount;
    return values;
}

EntryOutcome JournalModel::saveEntry()
{
    EntryOutcome outcome;
    const Money amount = Money::parse(m_draft.amount);
    if (!m_draft.kind)
        outcome.refusal = QStringLiteral("请选择登账科目");
    else if (amount.isZero())
        outcome.refusal = QStringLiteral("不要忘了填写金额");
    else if (amount < Money())
        outcome.refusal = QStringLiteral("金额确认是") + m_draft.amount + QStringLiteral("吗,不符合财务操作规范。");
    else
        outcome.refusal = readTypedAmount(m_draft.amount).refusal;
    if (!outcome.refusal.isEmpty())
        return outcome;

    EntryDraft staged = m_draft;
    stageAmount(staged);
    syncDraftBalances(staged);
    postToChosenAccount(staged, journalBankCount());

    // The claims posting of the entry comes here: between the bank posting and the append, and undone when
    // the append fails.

    const qint64 before = m_table.recordCount();
    const QString refusal = writeRefusal();
    if (!refusal.isEmpty() || !m_table.appendRecord(newRecordValues(staged))) {
        outcome.failure = QStringLiteral("保存失败：") + (refusal.isEmpty() ? m_table.lastError() : refusal);
        return outcome;
    }
    outcome.record = m_table.recordCount();

    const RecordAmounts amounts = amountsOf(staged);
    countRecord(amounts, +1);
    m_report.runningCashBalance += amounts.entry.cashIn - amounts.entry.cashOut;
    m_report.runningBankBalance += amounts.entry.bankIn - amounts.entry.bankOut;
    for (int k = 1; k <= journalBankCount(); ++k)
        m_accountBalances[k - 1] = Money::parse(staged.accountBalance(k));
    m_paging.setRecordCount(outcome.record);
    if (m_checked && m_checked->recordCount == before)
        m_checked->recordCount = outcome.record;

    m_draft = staged;
    resetForNextEntry();
    return outcome;
}

bool JournalModel::chooseRow(const JournalRow &row)
{
    QStringList cells = row.cells;
    while (cells.size() < JournalColumn::FixedCount)
        cells << QString();
    const bool isEntry = row.recordNumber >= 1 && row.recordNumber <= m_table.recordCount();
    m_chosenRecord = isEntry ? row.recordNumber : 0;

    m_draft.entryNumber = cells[JournalColumn::EntryNumber].toLongLong();
    m_draft.reason = cells[JournalColumn::Reason];
    if (const std::optional<QDate> date = parseDateText(cells[JournalColumn::Date]))
        m_draft.date = *date;
    m_draft.status = cells[JournalColumn::Status];
    if (isEntry) {
        m_table.gotoRecord(row.recordNumber);
        m_draft.bankAccount = textField(m_table, JournalField::BankAccountNumber);
    }

    // Kind and amount from the amount cells, a later match overriding an earlier one; a deleted entry
    // matches none and leaves both as they were.
    const auto filled = [&cells](int column) { return !cells[column].isEmpty(); };
    if (filled(JournalColumn::CashIn)) {
        m_draft.kind = filled(JournalColumn::BankOut) ? EntryKind::BankToCash : EntryKind::CashIn;
        m_draft.amount = cells[JournalColumn::CashIn];
    }
    if (filled(JournalColumn::CashOut)) {
        m_draft.kind = filled(JournalColumn::BankIn) ? EntryKind::CashToBank : EntryKind::CashOut;
        m_draft.amount = cells[JournalColumn::CashOut];
    }
    if (filled(JournalColumn::BankIn) && !filled(JournalColumn::CashOut)) {
        m_draft.kind = EntryKind::TransferIn;
        m_draft.amount = cells[JournalColumn::BankIn];
    }
    if (filled(JournalColumn::BankOut) && !filled(JournalColumn::CashIn)) {
        m_draft.kind = EntryKind::TransferOut;
        m_draft.amount = cells[JournalColumn::BankOut];
    }
    m_draft.amount = stripThousandsSeparators(m_draft.amount);
    tolvane::routeAmount(m_draft);
    return filled(JournalColumn::EntryNumber);
}

// Every field the form gives; the running balances (set by the rebuild) and the pictures keep their
// stored values.
QVariantList JournalModel::rewrittenFields(const EntryDraft &staged, int kind)
{
    QVariantList values(JournalField::Count);
    const auto set = [&values](int field, const QVariant &value) { values[field - 1] = value; };
    set(JournalField::EntryNumber, qlonglong(staged.entryNumber));
    set(JournalField::Reason, staged.reason);
    set(JournalField::CashIn, staged.routed.cashIn);
    set(JournalField::CashOut, staged.routed.cashOut);
    set(JournalField::BankIn, staged.routed.bankIn);
    set(JournalField::BankOut, staged.routed.bankOut);
    set(JournalField::Date, QDateTime(staged.date, QTime(0, 0)));
    set(JournalField::Status, staged.status);
    set(JournalField::Kind, qlonglong(kind));
    for (int k = 1; k <= maxBankAccounts; ++k) {
        set(JournalField::accountIn(k), staged.accountIn(k));
        set(JournalField::accountOut(k), staged.accountOut(k));
    }
    set(JournalField::BankAccountNumber, staged.bankAccount);
    return values;
}

EntryOutcome JournalModel::modifyChosenEntry()
{
    EntryOutcome outcome;
    if (m_chosenRecord == 0)
        return outcome;
    if (!m_draft.kind)
        outcome.refusal = QStringLiteral("请选择登账科目");
    else if (isZeroAmountText(m_draft.amount))
        outcome.refusal = QStringLiteral("不要忘了填写金额。");
    else if (Money::parse(m_draft.amount) < Money())
        outcome.refusal = QStringLiteral("金额确认是") + m_draft.amount + QStringLiteral("吗,不符合操作规范。");
    else
        outcome.refusal = readTypedAmount(m_draft.amount).refusal;
    if (!outcome.refusal.isEmpty())
        return outcome;

    EntryDraft staged = m_draft;
    staged.status.clear(); // a modified entry is open, also when it was deleted
    stageAmount(staged);
    syncDraftBalances(staged);
    postToChosenAccount(staged, journalBankCount());
    return rewriteChosenEntry(rewrittenFields(staged, int(*staged.kind)), staged, QStringLiteral("修改失败："));
}

EntryOutcome JournalModel::deleteChosenEntry()
{
    if (m_chosenRecord == 0)
        return EntryOutcome();
    EntryDraft staged = m_draft;
    staged.amount = zeroText;
    staged.routed = RoutedAmounts();
    staged.clearAccountMovements();
    staged.clearPictures();
    staged.reason.clear();
    staged.status = entryStatusText(EntryStatus::Deleted);
    staged.bankAccount = zeroText;
    // Without a chosen kind the record keeps its own: no record is stored without one.
    m_table.gotoRecord(m_chosenRecord);
    const int kind = staged.kind ? int(*staged.kind) : int(m_table.readField(JournalField::Kind).toLongLong());
    QVariantList fields = rewrittenFields(staged, kind);
    for (int n = 1; n <= maxVoucherPictures; ++n)
        fields[JournalField::voucher(n) - 1] = QByteArray();
    return rewriteChosenEntry(fields, staged, QStringLiteral("删除失败："));
}

// The chosen record rewritten and the later balances rebuilt in one transaction; the model and the form
// follow only when it was committed.
EntryOutcome JournalModel::rewriteChosenEntry(
    const QVariantList &fields, const EntryDraft &staged, const QString &failurePrefix)
{
    EntryOutcome outcome;
    const qint64 chosen = m_chosenRecord;
    if (const QString refusal = writeRefusal(); !refusal.isEmpty()) {
        outcome.failure = failurePrefix + refusal;
        return outcome;
    }
    std::optional<RecordTable::Transaction> transaction(std::in_place, m_table);
    m_table.gotoRecord(chosen);
    const RecordAmounts before = readRecordAmounts();
    QString error;
    std::optional<Balances> end;
    if (m_table.rewriteRecord(fields))
        end = rebuildChains(chosen, transaction, &error);
    else
        error = m_table.lastError();
    if (end && !transaction->commit()) {
        error = m_table.lastError();
        end.reset();
    }
    transaction.reset(); // rolls back unless committed
    if (!end) {
        outcome.failure = failurePrefix + error;
        return outcome;
    }

    countRecord(before, -1);
    countRecord(amountsOf(staged), +1);
    applyBalances(*end);
    outcome.record = chosen;
    m_draft = staged;
    resetForNextEntry();
    return outcome;
}

JournalModel::Balances JournalModel::balancesBefore(qint64 record) const
{
    Balances balances;
    const int accounts = journalBankCount();
    if (record <= 1) {
        balances.cash = openingCash();
        balances.bank = openingBank();
        for (int k = 1; k <= accounts; ++k)
            balances.accounts[k - 1] = m_accountOpenings[k - 1];
        return balances;
    }
    m_table.gotoRecord(record - 1);
    balances.cash = amountField(m_table, JournalField::CashBalance);
    balances.bank = amountField(m_table, JournalField::BankBalance);
    for (int k = 1; k <= accounts; ++k)
        balances.accounts[k - 1] = amountField(m_table, JournalField::accountBalance(k));
    return balances;
}

// The walk of the rebuild from record `from` on, inside the caller's transaction (begun here at the first
// record that changes when the caller has none). The balances after the last record, or nothing when a
// write failed.
std::optional<JournalModel::Balances> JournalModel::rebuildChains(
    qint64 from, std::optional<RecordTable::Transaction> &transaction, QString *error)
{
    // A rebuild from the first record starts at the openings and checks every record it walks; one from a
    // later record builds on the stored balances before it, which only a walk has shown to be right.
    if (const QString refusal = from > 1 ? writeRefusal() : tableRefusal(); !refusal.isEmpty()) {
        *error = refusal;
        return std::nullopt;
    }
    if (from < 1 || from > m_table.recordCount() + 1) {
        *error = QStringLiteral("没有第%1笔账。").arg(from);
        return std::nullopt;
    }
    // A chain that starts at an opening that could not be read keeps its stored values: rebasing it on a
    // stand-in 0 would overwrite right balances with wrong ones.
    const bool cashChain = from > 1 || m_openingCash.has_value();
    const bool bankChains = from > 1 || m_openingBank.has_value();
    const Balances before = balancesBefore(from);
    Walk walk;
    walk.report.runningCashBalance = before.cash;
    walk.report.runningBankBalance = before.bank;
    walk.accounts = before.accounts;
    walkRecords(from, walk, cashChain, bankChains, transaction);
    if (!walk.failure.isEmpty()) {
        *error = walk.failure;
        return std::nullopt;
    }
    return Balances {walk.report.runningCashBalance, walk.report.runningBankBalance, walk.accounts};
}

void JournalModel::applyBalances(const Balances &end)
{
    m_report.runningCashBalance = end.cash;
    m_report.runningBankBalance = end.bank;
    for (int k = 1; k <= journalBankCount(); ++k)
        m_accountBalances[k - 1] = end.accounts[k - 1];
    syncDraftBalances(m_draft);
}

QString JournalModel::rebuildBalancesFrom(qint64 record)
{
    std::optional<RecordTable::Transaction> transaction;
    QString error;
    std::optional<Balances> end = rebuildChains(record, transaction, &error);
    if (end && transaction && !transaction->commit()) {
        error = m_table.lastError();
        end.reset();
    }
    transaction.reset(); // rolls back unless committed
    if (!end)
        return QStringLiteral("各笔账的余额重算失败，账簿未作改动：") + error;
    applyBalances(*end);
    return QString();
}

QString JournalModel::rebuildFromOpenings()
{
    QStringList problems = readPeriod();
    m_paging.setRecordCount(m_table.recordCount());
    // Every chain starts at its opening, so the rebuild starts at the first record whatever page is shown.
    if (m_layoutProblem.isEmpty() && m_table.recordCount() > 0) {
        const QString failure = rebuildBalancesFrom(1);
        if (!failure.isEmpty())
            problems << failure;
    }
    return reportOnce(problems);
}

} // namespace tolvane

#include "journal/BalanceChains.h"

#include "journal/JournalSettings.h"
#include "journal/RecordFields.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace tolvane {

namespace {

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

const QString readOnlyRefusal = QStringLiteral("这是已结账期间的账簿，不能修改。");

} // namespace

BalanceChains::BalanceChains(RecordTable &table, const JournalSettings &settings, Access access)
    : m_table(table), m_settings(settings), m_access(access)
{
}

const QString &BalanceChains::readLayout()
{
    m_layoutProblem = journalLayoutProblem(m_table.fields());
    return m_layoutProblem;
}

int BalanceChains::accountCount() const
{
    return m_settings.journalBankCount();
}

QString BalanceChains::checkWhenChanged()
{
    if (!m_layoutProblem.isEmpty()) {
        // Its amounts and balances are not where a journal keeps them: nothing is walked or written.
        m_checked.reset();
        return QString();
    }
    if (m_checked && *m_checked == currentState())
        return QString();
    return recomputeInstantReport();
}

QString BalanceChains::balancesProblem() const
{
    if (!m_layoutProblem.isEmpty())
        return m_layoutProblem;
    if (!m_settings.problems().isEmpty())
        return m_settings.problems().join(u'\n');
    if (!m_walkFailure.isEmpty())
        return m_walkFailure;
    if (!m_checked || *m_checked != currentState())
        return QStringLiteral("各笔账的余额尚未按本期的记录和设置核对。");
    return QString();
}

QString BalanceChains::tableRefusal() const
{
    return isReadOnly() ? readOnlyRefusal : m_layoutProblem;
}

QString BalanceChains::writeRefusal() const
{
    if (isReadOnly())
        return readOnlyRefusal;
    const QString problem = balancesProblem();
    return problem.isEmpty() ? QString() : QStringLiteral("各笔账的余额未能核实，账簿暂不能修改。\n") + problem;
}

QString BalanceChains::notAnAmount(qint64 record, int field, QByteArrayView text) const
{
    return QStringLiteral("第%1笔账的%2“%3”不是金额。")
        .arg(record)
        .arg(m_table.fields().value(field - 1).name, QString::fromUtf8(text));
}

BalanceChains::CheckedState BalanceChains::currentState() const
{
    return {m_settings.readOpeningCash(), m_settings.readOpeningBank(), m_table.recordCount(), accountCount()};
}

// The running values of a walk over the records and what it counted: the report's running balances and
// totals, each account's running balance and totals, the records walked; and the read or write that failed.
struct BalanceChains::Walk
{
    InstantReport report;
    std::array<Money, maxBankAccounts> accounts {};
    std::array<Money, maxBankAccounts> accountIn {};
    std::array<Money, maxBankAccounts> accountOut {};
    qint64 walked = 0;
    QString failure;

    // The running value of chain c (0 the cash, 1 the bank, 1 + k account k).
    Money running(std::size_t c) const
    {
        return c == 0 ? report.runningCashBalance : c == 1 ? report.runningBankBalance : accounts[c - 2];
    }
    // Counts one record, given its walked fields. When one of its amounts is not an amount, counts
    // nothing and gives that text's place among the fields.
    std::optional<std::size_t> count(std::span<const QByteArrayView> texts, int accountCount);
    // Counts a part walked from zero that follows the records counted so far.
    void add(const Walk &part, int accountCount);
};

QString BalanceChains::recomputeInstantReport()
{
    const int accounts = accountCount();
    Walk walk;
    walk.report = InstantReport::startingFrom(m_settings.openingCash(), m_settings.openingBank());
    for (int k = 1; k <= accounts; ++k)
        walk.accounts[k - 1] = m_settings.accountOpening(k);

    // A chain is rebased only on an opening that could be read: rebasing on a stand-in 0 would overwrite
    // right balances with wrong ones.
    const bool writable = m_access == Access::ReadWrite;
    const bool repairCash = writable && m_settings.readOpeningCash().has_value();
    const bool repairBank = writable && m_settings.readOpeningBank().has_value();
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
    m_checked = CheckedState {m_settings.readOpeningCash(), m_settings.readOpeningBank(), walk.walked, accounts};
    return QString();
}

// One part of a long walk, read on a connection of its own and counted from zero: its totals, how far each
// chain moved, and for each chain whether all its stored balances are one value (the chain's value before
// the part) plus the movement up to their record.
struct BalanceChains::WalkPart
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

void BalanceChains::walkPart(const QString &file, const std::vector<int> &fields, int accounts, WalkPart &part)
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

std::optional<std::size_t> BalanceChains::Walk::count(std::span<const QByteArrayView> texts, int accountCount)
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
qint64 BalanceChains::walkInParts(Walk &walk, bool repairCash, bool repairBank)
{
    const qint64 count = m_table.recordCount();
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, maxWalkParts);
    const int partCount = int(std::min<qint64>(threads, count / std::max<qint64>(m_walkPartRecords, 1)));
    // Other connections do not see the writes of a transaction still open on this one.
    if (partCount < 2 || m_table.inTransaction())
        return 1;
    const int accounts = accountCount();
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

void BalanceChains::Walk::add(const Walk &part, int accountCount)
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
void BalanceChains::walkRecords(
    qint64 from, Walk &walk, bool repairCash, bool repairBank, std::optional<RecordTable::Transaction> &transaction)
{
    const int accounts = accountCount();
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

void BalanceChains::loadAccountBalances()
{
    m_accountBalances.fill(Money());
    if (!m_settings.multiBankAccounts())
        return;
    const bool hasRecords = m_table.recordCount() > 0;
    if (hasRecords)
        m_table.gotoLast();
    for (int k = 1; k <= accountCount(); ++k) {
        m_accountBalances[k - 1]
            = hasRecords ? readAmountField(m_table, JournalField::accountBalance(k)) : m_settings.accountOpening(k);
    }
}

void BalanceChains::countRecord(const RecordAmounts &amounts, int sign)
{
    const auto add = [sign](Money &total, Money amount) { total += sign > 0 ? amount : -amount; };
    add(m_report.totalCashIn, amounts.entry.cashIn);
    add(m_report.totalCashOut, amounts.entry.cashOut);
    add(m_report.totalBankIn, amounts.entry.bankIn);
    add(m_report.totalBankOut, amounts.entry.bankOut);
    for (int k = 1; k <= accountCount(); ++k) {
        add(m_accountIn[k - 1], amounts.accountIn[k - 1]);
        add(m_accountOut[k - 1], amounts.accountOut[k - 1]);
    }
}

BalanceChains::Balances BalanceChains::balancesBefore(qint64 record) const
{
    Balances balances;
    const int accounts = accountCount();
    if (record <= 1) {
        balances.cash = m_settings.openingCash();
        balances.bank = m_settings.openingBank();
        for (int k = 1; k <= accounts; ++k)
            balances.accounts[k - 1] = m_settings.accountOpening(k);
        return balances;
    }
    m_table.gotoRecord(record - 1);
    balances.cash = readAmountField(m_table, JournalField::CashBalance);
    balances.bank = readAmountField(m_table, JournalField::BankBalance);
    for (int k = 1; k <= accounts; ++k)
        balances.accounts[k - 1] = readAmountField(m_table, JournalField::accountBalance(k));
    return balances;
}

std::optional<BalanceChains::Balances> BalanceChains::rebuildChains(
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
    const bool cashChain = from > 1 || m_settings.readOpeningCash().has_value();
    const bool bankChains = from > 1 || m_settings.readOpeningBank().has_value();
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

void BalanceChains::applyBalances(const Balances &end)
{
    m_report.runningCashBalance = end.cash;
    m_report.runningBankBalance = end.bank;
    for (int k = 1; k <= accountCount(); ++k)
        m_accountBalances[k - 1] = end.accounts[k - 1];
}

QString BalanceChains::rebuildBalancesFrom(qint64 record)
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

void BalanceChains::countAppended(const RecordAmounts &amounts,
    const std::array<Money, maxBankAccounts> &accountBalances, qint64 recordsBefore, qint64 recordsAfter)
{
    countRecord(amounts, +1);
    m_report.runningCashBalance += amounts.entry.cashIn - amounts.entry.cashOut;
    m_report.runningBankBalance += amounts.entry.bankIn - amounts.entry.bankOut;
    for (int k = 1; k <= accountCount(); ++k)
        m_accountBalances[k - 1] = accountBalances[k - 1];
    if (m_checked && m_checked->recordCount == recordsBefore)
        m_checked->recordCount = recordsAfter;
}

} // namespace tolvane

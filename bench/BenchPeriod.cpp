/*
 * Builds repeatable journal periods on disk for the benchmarks and hands out working copies of
 * them. GeneratedPeriod writes the settings, fills the table and then writes the same entries as a
 * plain-text journal; the two writers each start an EntrySource from the same seed, so entry i is
 * identical in both. GeneratedPeriod::of keeps one period per entry and account count, and
 * WorkPeriod copies its files before opening them, so that writes do not reach the shared one.
 * reloadRewritingEveryRecord recomputes the balances of a whole table in two walks, as a costly
 * reference.
 */
#include "BenchPeriod.h"

#include "journal/JournalRowChoice.h"
#include "store/JournalRecord.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <array>
#include <map>
#include <random>

namespace tolvane::bench {

namespace {

const QString periodName = QStringLiteral("2021年1月1日");
const QDate periodStart(2021, 1, 1);
const QStringList accountNames {QStringLiteral("工行"), QStringLiteral("农行"), QStringLiteral("建行")};
const Money cashOpening = Money::fromCents(2000000);
// Three openings bound the account count to 1..3. Together they make 920000.00, the opening bank
// balance of a period with three accounts.
const std::array<Money, 3> accountOpenings {
    Money::fromCents(50000000), Money::fromCents(30000000), Money::fromCents(12000000)};

// One line of the mix. The weights in kinds add up to 100, which pickKind() relies on; the amounts
// are limits before rounding, and entry() can end below minCents.
struct Kind
{
    EntryKind kind;
    int weight; // out of 100
    qint64 minCents;
    qint64 maxCents;
    QStringList reasons;
};

// What a small organisation's cashier books over a year, by kind.
const std::array<Kind, entryKindCount> kinds {{
    {EntryKind::CashIn, 24, 500, 300000,
        {QStringLiteral("收到村民缴纳水费"), QStringLiteral("收回备用金"), QStringLiteral("收到场地租金"),
            QStringLiteral("收到会员会费"), QStringLiteral("收到押金")}},
    {EntryKind::CashOut, 36, 300, 200000,
        {QStringLiteral("支付办公用品费"), QStringLiteral("报销差旅费（张三）"), QStringLiteral("缴纳电费"),
            QStringLiteral("支付零星维修费"), QStringLiteral("支付招待费"), QStringLiteral("购买饮用水")}},
    {EntryKind::TransferIn, 12, 10000, 5000000,
        {QStringLiteral("收到上级拨款"), QStringLiteral("收到货款"), QStringLiteral("银行存款利息")}},
    {EntryKind::TransferOut, 16, 5000, 3000000,
        {QStringLiteral("支付工程款"), QStringLiteral("发放工资"), QStringLiteral("缴纳税费"),
            QStringLiteral("银行手续费")}},
    {EntryKind::BankToCash, 6, 100000, 1000000, {QStringLiteral("提取备用金"), QStringLiteral("提现发放补贴")}},
    {EntryKind::CashToBank, 6, 100000, 1500000, {QStringLiteral("现金存入银行"), QStringLiteral("交存现金收入")}},
}};

// The four tests are not exclusive: BankToCash is both cash in and bank out, CashToBank both cash
// out and bank in. The other kinds pass just one.
bool isCashIn(EntryKind k)
{
    return k == EntryKind::CashIn || k == EntryKind::BankToCash;
}
bool isCashOut(EntryKind k)
{
    return k == EntryKind::CashOut || k == EntryKind::CashToBank;
}
bool isBankIn(EntryKind k)
{
    return k == EntryKind::TransferIn || k == EntryKind::CashToBank;
}
bool isBankOut(EntryKind k)
{
    return k == EntryKind::TransferOut || k == EntryKind::BankToCash;
}

struct Entry
{
    QDate date;
    EntryKind kind;
    QString reason;
    Money amount;
    int account; // 1..accounts
};

// The entries of a period, the same for every run: a fixed seed and no library distribution (their
// results may differ between library versions).
class EntrySource
{
public:
    EntrySource(int entries, int accounts) : m_entries(entries), m_accounts(accounts) { }

    // Only the date depends on i; the rest comes from the generator's state. Call it for i = 1, 2,
    // 3 and so on without gaps or repeats, or the entries differ from those of another source.
    Entry entry(int i)
    {
        const Kind &kind = pickKind();
        Entry e;
        // Dates never go backwards and stay within the year: of 1000 entries the first falls on
        // day 0, 1 January, and the last on 999 * 365 / 1000 = 364, 31 December.
        e.date = periodStart.addDays(qint64(i - 1) * 365 / m_entries);
        e.kind = kind.kind;
        e.reason = kind.reasons[int(m_random() % kind.reasons.size())];
        // Small amounts are common, large ones rare; many are whole yuan or tens.
        const double spread = double(m_random() % 10000) / 10000.0;
        // Cubing pulls amounts towards the minimum: for CashIn a spread of 0.5 adds an eighth of
        // the range, 500 + 37437 = 37937 cents.
        qint64 cents = kind.minCents + qint64(double(kind.maxCents - kind.minCents) * spread * spread * spread);
        // Four rolls in ten cut to whole yuan (37937 becomes 37900), two to tens (37000), and four
        // keep the cents.
        const unsigned round = m_random() % 10;
        if (round < 4)
            cents -= cents % 100;
        else if (round < 6)
            cents -= cents % 1000;
        // Cutting to tens can leave 0, as with 950 cents; the floor of 1.00 keeps every entry
        // moving money.
        e.amount = Money::fromCents(std::max<qint64>(cents, 100));
        // Drawn for cash entries too, whose account goes unused, so each entry takes the same five
        // numbers from the generator.
        e.account = 1 + int(m_random() % unsigned(m_accounts));
        return e;
    }

private:
    // Walks the weights, taking each off the roll: 65 passes CashIn (41 left) and CashOut (5 left)
    // and stops at TransferIn, whose weight is 12.
    const Kind &pickKind()
    {
        int roll = int(m_random() % 100);
        for (const Kind &kind : kinds) {
            if (roll < kind.weight)
                return kind;
            roll -= kind.weight;
        }
        // Not reached while the weights add up to 100.
        return kinds.back();
    }

    std::mt19937 m_random {20210101u};
    int m_entries;
    int m_accounts;
};

QString amountOf(bool moved, Money amount)
{
    return moved ? amount.toAmountText() : QStringLiteral("0");
}

} // namespace

GeneratedPeriod::GeneratedPeriod(int entries, int accounts) : m_entries(entries), m_accounts(accounts)
{
    m_path = m_dir.filePath(periodName);
    m_peerJournal = m_dir.filePath(QStringLiteral("journal.ledger"));
    QDir().mkpath(m_path);
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_path);
    settings.setText(PeriodSettings::openingCash, cashOpening.toAmountText());
    Money bank;
    QStringList openings;
    for (int k = 1; k <= accounts; ++k) {
        bank += accountOpening(k);
        openings << accountOpening(k).toAmountText();
    }
    settings.setText(PeriodSettings::openingBank, bank.toAmountText());
    settings.setList(PeriodSettings::accountNames, accountNames.mid(0, accounts));
    settings.setList(PeriodSettings::accountOpenings, openings);
    // The order matters: fill() opens the table that createTable() has just made. The first
    // failure stops the chain and leaves the period not ready.
    m_ok = RecordTable::createTable(m_path, journalRecordFields()) && fill() && writePeerJournal();
}

Money GeneratedPeriod::openingCash() const
{
    return cashOpening;
}

Money GeneratedPeriod::accountOpening(int k) const
{
    return accountOpenings[k - 1];
}

// SHA-256 over the bytes of the table file alone, without the settings; empty when the file cannot
// be opened.
QByteArray GeneratedPeriod::digest() const
{
    QFile file(RunPaths::periodDatabaseFileOf(m_path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

const GeneratedPeriod &GeneratedPeriod::of(int entries, int accounts)
{
    static std::map<std::pair<int, int>, std::unique_ptr<GeneratedPeriod>> periods;
    // A reference to the map's slot, so the assignment below fills the map itself. A period that
    // failed to build stays there too and is not tried again; callers learn of it from isReady().
    std::unique_ptr<GeneratedPeriod> &period = periods[{entries, accounts}];
    if (!period)
        period = std::make_unique<GeneratedPeriod>(entries, accounts);
    return *period;
}

bool GeneratedPeriod::fill()
{
    RecordTable table;
    if (!table.openTable(m_path))
        return false;
    // One bank account is kept in the bank columns alone; several get their own columns as well.
    const bool ownColumns = m_accounts >= 2;
    // One transaction spans all the records; a failed append returns before the commit.
    RecordTable::Transaction transaction(table);
    EntrySource source(m_entries, m_accounts);
    Money cash = cashOpening;
    Money bank;
    std::array<Money, maxBankAccounts> balances {};
    for (int k = 1; k <= m_accounts; ++k) {
        balances[k - 1] = accountOpening(k);
        bank += balances[k - 1];
    }
    const QString zero = QStringLiteral("0");
    for (int i = 1; i <= m_entries; ++i) {
        const Entry e = source.entry(i);
        const bool bankIn = isBankIn(e.kind);
        const bool bankOut = isBankOut(e.kind);
        // A transfer between cash and bank changes both balances by opposite amounts: BankToCash
        // of 1000.00 adds it to cash and takes it from bank.
        cash += (isCashIn(e.kind) ? e.amount : Money()) - (isCashOut(e.kind) ? e.amount : Money());
        const Money bankMove = (bankIn ? e.amount : Money()) - (bankOut ? e.amount : Money());
        bank += bankMove;
        const bool moves = bankIn || bankOut;
        if (moves)
            balances[e.account - 1] += bankMove;
        // The values go by position, so their order must match the fields of the table: eleven
        // common ones here, then the accounts, the pictures and the account number.
        QVariantList values {qlonglong(i), e.reason, amountOf(isCashIn(e.kind), e.amount),
            amountOf(isCashOut(e.kind), e.amount), amountOf(bankIn, e.amount), amountOf(bankOut, e.amount),
            QDateTime(e.date, QTime(0, 0)), QString(), qlonglong(int(e.kind)), cash.toAmountText(),
            bank.toAmountText()};
        // Every account slot gets its three columns, used or not, to keep the later positions
        // fixed. With three accounts and a deposit to account 2, accounts 1 and 3 get no movement
        // but repeat their standing balance.
        for (int k = 1; k <= maxBankAccounts; ++k) {
            const bool own = ownColumns && k <= m_accounts;
            const bool here = own && moves && k == e.account;
            values << amountOf(here && bankIn, e.amount) << amountOf(here && bankOut, e.amount)
                   << (own ? balances[k - 1].toAmountText() : zero);
        }
        for (int p = 0; p < maxVoucherPictures; ++p)
            values << QByteArray();
        values << (ownColumns && moves ? QString::number(e.account) : zero);
        if (!table.appendRecord(values))
            return false;
    }
    return transaction.commit();
}

// The same entries as a plain-text journal: the openings, then each entry between the cash or bank account
// it moves and an income or expense account named by its reason (a transfer between cash and bank).
bool GeneratedPeriod::writePeerJournal() const
{
    QFile file(m_peerJournal);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    const auto bankAccount = [](int k) { return QString(QStringLiteral("资产:银行:") + accountNames[k - 1]); };
    const QString cashAccount = QStringLiteral("资产:现金");
    out << periodStart.toString(u"yyyy/MM/dd") << QStringLiteral(" 上期结余\n    ") << cashAccount
        << QStringLiteral("    ") << cashOpening.toAmountText() << QStringLiteral("\n");
    for (int k = 1; k <= m_accounts; ++k)
        out << QStringLiteral("    ") << bankAccount(k) << QStringLiteral("    ") << accountOpening(k).toAmountText()
            << QStringLiteral("\n");
    // A posting without an amount takes whatever balances the transaction: with three accounts,
    // -940000.00.
    out << QStringLiteral("    权益:期初\n\n");
    EntrySource source(m_entries, m_accounts);
    for (int i = 1; i <= m_entries; ++i) {
        const Entry e = source.entry(i);
        const QString amount = e.amount.toAmountText();
        // The receiving side; the giving side below gets the same amount negated, so each
        // transaction sums to zero. A transfer between cash and bank finds a real account on both
        // sides and uses its reason only as the title.
        const QString to = isCashIn(e.kind) ? cashAccount
            : isBankIn(e.kind)              ? bankAccount(e.account)
                                            : QString(QStringLiteral("支出:") + e.reason);
        const QString from = isCashOut(e.kind) ? cashAccount
            : isBankOut(e.kind)                ? bankAccount(e.account)
                                               : QString(QStringLiteral("收入:") + e.reason);
        out << e.date.toString(u"yyyy/MM/dd") << QStringLiteral(" ") << e.reason << QStringLiteral("\n    ") << to
            << QStringLiteral("    ") << amount << QStringLiteral("\n    ") << from << QStringLiteral("    -") << amount
            << QStringLiteral("\n\n");
    }
    // The stream's buffer goes to the file first, then the file's own buffer goes out; an error in
    // either makes the result false.
    out.flush();
    return out.status() == QTextStream::Ok && file.flush();
}

WorkPeriod::WorkPeriod(int entries, int accounts)
{
    const GeneratedPeriod &source = GeneratedPeriod::of(entries, accounts);
    m_path = m_dir.filePath(periodName);
    // The copies must be in place before the table is opened. The plain-text journal is not
    // copied.
    m_ok = source.isReady() && QDir().mkpath(m_path)
        && QFile::copy(RunPaths::periodDatabaseFileOf(source.path()), RunPaths::periodDatabaseFileOf(m_path))
        && QFile::copy(RunPaths::periodSettingsPathOf(source.path()), RunPaths::periodSettingsPathOf(m_path))
        && table.openTable(m_path);
    if (!m_ok) {
        m_problem = table.lastError();
        return;
    }
    model = std::make_unique<JournalModel>(table, m_path);
    // reload() answers with the reason for a failure, so an empty text means the period is ready.
    m_problem = model->reload();
    m_ok = m_problem.isEmpty();
}

bool WorkPeriod::choose(qint64 record)
{
    model->showPageOf(record);
    return chooseJournalRecord(*model, record);
}

// Opens no transaction itself: the caller holds one around the call and commits only when this
// returns true.
bool reloadRewritingEveryRecord(RecordTable &table, const GeneratedPeriod &period)
{
    // One account is kept in the bank columns alone; its own columns stay 0.
    const int accounts = period.accounts() >= 2 ? period.accounts() : 0;
    Money cash = period.openingCash();
    Money bank;
    std::array<Money, maxBankAccounts> balances {};
    for (int k = 1; k <= period.accounts(); ++k) {
        bank += period.accountOpening(k);
        if (k <= accounts)
            balances[k - 1] = period.accountOpening(k);
    }
    // Kept apart because the first walk moves bank on, while the report must start again from the
    // opening.
    const Money bankOpening = bank;
    const auto amount = [&table](int field) { return Money::parse(table.readField(field).toString()); };
    // Field numbers count from 1 and the list from 0, hence the - 1 below. Positions not assigned
    // stay invalid QVariants.
    QVariantList values(JournalField::accountBalance(maxBankAccounts));
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
        cash += amount(JournalField::CashIn) - amount(JournalField::CashOut);
        bank += amount(JournalField::BankIn) - amount(JournalField::BankOut);
        values[JournalField::CashBalance - 1] = cash.toAmountText();
        values[JournalField::BankBalance - 1] = bank.toAmountText();
        for (int k = 1; k <= maxBankAccounts; ++k) {
            const Money after
                = balances[k - 1] + amount(JournalField::accountIn(k)) - amount(JournalField::accountOut(k));
            // Accounts without columns of their own are held at 0, which for a period of one
            // account means all of them.
            balances[k - 1] = k <= accounts ? after : Money();
            values[JournalField::accountBalance(k) - 1] = balances[k - 1].toAmountText();
        }
        // Only balances are assigned, so the second walk reads the same amounts as this one.
        if (!table.rewriteRecord(values))
            return false;
    }

    InstantReport report = InstantReport::startingFrom(period.openingCash(), bankOpening);
    QVariantList running(JournalField::BankBalance);
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
        report.accumulateRecordTotals({amount(JournalField::CashIn), amount(JournalField::CashOut),
            amount(JournalField::BankIn), amount(JournalField::BankOut)});
        running[JournalField::CashBalance - 1] = report.runningCashBalance.toAmountText();
        running[JournalField::BankBalance - 1] = report.runningBankBalance.toAmountText();
        if (!table.rewriteRecord(running))
            return false;
    }
    // Keeps the compiler from dropping the report's work as unused.
    benchmark::DoNotOptimize(report);
    return true;
}

// SkipWithError does not leave the benchmark function, so callers return right after, mostly by
// "return fail(...)".
void fail(benchmark::State &state, const char *what, const QString &why)
{
    const QByteArray text = why.isEmpty() ? QByteArray(what) : QByteArray(what) + ": " + why.toUtf8();
    state.SkipWithError(text.constData()); // copied at once
}

} // namespace tolvane::bench

#include "journal/JournalModel.h"

#include "platform/RecordTable.h"
#include "store/DateText.h"
#include "store/PeriodSettings.h"

#include <QVariantList>

#include <utility>

namespace tolvane {

namespace {

QString textField(const RecordTable &table, int number)
{
    return table.readField(number).toString();
}

Money amountField(const RecordTable &table, int number)
{
    return Money::parse(textField(table, number));
}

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

} // namespace

JournalModel::JournalModel(RecordTable &table, QString periodPath, Access access)
    : m_table(table), m_periodPath(std::move(periodPath)), m_access(access)
{
}

QString JournalModel::reload()
{
    QStringList problems = readSettings();
    m_paging.setRecordCount(m_table.recordCount());
    if (!m_checked || *m_checked != currentState()) {
        const QString failure = recomputeInstantReport();
        if (!failure.isEmpty())
            problems << failure;
    }
    loadBankAccountBalances();
    return reportOnce(problems);
}

QStringList JournalModel::readSettings()
{
    const PeriodSettings settings = PeriodSettings::ofPeriodPath(m_periodPath);
    QStringList problems;

    const std::optional<QString> cashText = settings.text(PeriodSettings::openingCash);
    m_openingCashText = cashText.value_or(QString());
    m_openingCash = settings.money(PeriodSettings::openingCash);
    if (!m_openingCash)
        problems << unreadable(QStringLiteral("上期现金余额（本期设置 sqxjjy）"), QStringLiteral("现金余额"));

    m_accountNames = settings.list(PeriodSettings::accountNames).value_or(QStringList());
    if (m_accountNames.size() > maxBankAccounts)
        m_accountNames.resize(maxBankAccounts);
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
    m_openingBank = allRead ? std::optional<Money>(sum) : std::nullopt;
    return problems;
}

JournalModel::CheckedState JournalModel::currentState() const
{
    return {m_openingCash, m_openingBank, m_table.recordCount(), journalBankCount()};
}

QString JournalModel::recomputeInstantReport()
{
    const int accounts = journalBankCount();
    InstantReport report = InstantReport::startingFrom(openingCash(), openingBank());
    std::array<Money, maxBankAccounts> accountIn {};
    std::array<Money, maxBankAccounts> accountOut {};

    // A chain is rebased only on an opening that could be read: rebasing on a stand-in 0 would overwrite
    // right balances with wrong ones.
    const bool writable = m_access == Access::ReadWrite;
    const bool repairCash = writable && m_openingCash.has_value();
    const bool repairBank = writable && m_openingBank.has_value();
    std::optional<RecordTable::Transaction> transaction;
    QString failure;
    qint64 walked = 0;

    for (m_table.gotoFirst(); !m_table.isPastEnd(); m_table.skipRecords()) {
        ++walked;
        report.accumulateRecordTotals(readEntryAmounts(m_table));
        for (int k = 1; k <= accounts; ++k) {
            accountIn[k - 1] += amountField(m_table, JournalField::accountIn(k));
            accountOut[k - 1] += amountField(m_table, JournalField::accountOut(k));
        }
        if (!failure.isEmpty())
            continue;

        // rebuildRunningBalances: only the balances whose stored text differs are written.
        QVariantList values(JournalField::BankBalance); // null values keep their fields
        bool differs = false;
        const QString cash = report.runningCashBalance.toAmountText();
        if (repairCash && textField(m_table, JournalField::CashBalance) != cash) {
            values[JournalField::CashBalance - 1] = cash;
            differs = true;
        }
        const QString bank = report.runningBankBalance.toAmountText();
        if (repairBank && textField(m_table, JournalField::BankBalance) != bank) {
            values[JournalField::BankBalance - 1] = bank;
            differs = true;
        }
        if (!differs)
            continue;
        if (!transaction)
            transaction.emplace(m_table);
        if (!transaction->isActive() || !m_table.rewriteRecord(values))
            failure = m_table.lastError();
    }
    if (transaction && failure.isEmpty() && !transaction->commit())
        failure = m_table.lastError();
    transaction.reset(); // rolls back when a rewrite or the commit failed

    m_report = report;
    m_accountIn = accountIn;
    m_accountOut = accountOut;
    if (!failure.isEmpty()) {
        m_checked.reset();
        return QStringLiteral("各笔账的余额重算失败，账簿未作改动：") + failure;
    }
    m_checked = CheckedState {m_openingCash, m_openingBank, walked, accounts};
    return QString();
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

} // namespace tolvane

/*
 * Turns the records of an open period into the rows the journal list shows, and keeps the balance
 * chains, the paging and the entry form in step with the table. A reload reads the layout and
 * settings, hands the record count to the paging, has the chains checked and the account balances
 * loaded, then prepares the entry form. A page view asks the paging for a range of records, and
 * readRange turns that range into rows and a subtotal. These reads share the table's one current
 * record, so each starts by moving it where it needs it.
 */
#include "journal/JournalModel.h"

#include "journal/RecordFields.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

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

// Reads fields of the table's current record and keeps what the first read that failed said: a record
// that cannot be read (damage on disk) reads as empty fields, which must not pass for what it holds.
class CheckedReader
{
public:
    CheckedReader(const RecordTable &table, QString &failure) : m_table(table), m_failure(failure) { }

    QVariant field(int number) const
    {
        QVariant value = m_table.readField(number);
        // An empty failure text means that nothing failed, so a table that gives no message gets a
        // general one. A failure already kept is not replaced by a later one.
        if (!value.isValid() && m_failure.isEmpty())
            m_failure = m_table.lastError().isEmpty() ? QStringLiteral("数据读取失败。") : m_table.lastError();
        return value;
    }
    QString text(int number) const { return field(number).toString(); }
    Money amount(int number) const
    {
        // The stored bytes are parsed directly when the table can give them; otherwise the amount
        // goes through text(), which also notes a failed read.
        if (const std::optional<QByteArrayView> bytes = m_table.readTextBytes(number))
            return Money::parse(*bytes);
        return Money::parse(text(number));
    }

private:
    const RecordTable &m_table;
    QString &m_failure;
};

// Keeps the first failure of a read into the caller's text, when the caller asked for it.
void keepFailure(QString *into, const QString &failure)
{
    // Text already there stays, so a caller may pass the same string to many reads and still hold
    // the first failure at the end.
    if (into && into->isEmpty())
        *into = failure;
}

} // namespace

// The members are built in the order the class declares them: the chains take the settings, and
// the entries take the settings, chains and paging, so those must stay declared ahead of their
// users.
JournalModel::JournalModel(RecordTable &table, QString periodPath, Access access)
    : m_table(table), m_settings(std::move(periodPath)), m_chains(table, m_settings, access),
      m_entries(table, m_settings, m_chains, m_paging)
{
}

QString JournalModel::reload()
{
    QStringList problems = readPeriod();
    m_paging.setRecordCount(m_table.recordCount());
    if (const QString failure = m_chains.checkWhenChanged(); !failure.isEmpty())
        problems << failure;
    m_chains.loadAccountBalances();
    m_entries.prepareAfterReload();
    return reportOnce(problems);
}

// The period as its table and its settings give it: the table's layout, the openings and the accounts.
QStringList JournalModel::readPeriod()
{
    const QString layoutProblem = m_chains.readLayout();
    QStringList problems = m_settings.read();
    if (!layoutProblem.isEmpty())
        problems.prepend(layoutProblem);
    // The layout is read first and its problem also heads the list, ahead of those from the
    // settings.
    return problems;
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
    // A refused jump carries no range, so the page shown stays as it was and only the refusal goes
    // back.
    const JournalPaging::Jump jump = m_paging.jumpTo(typed);
    if (jump.shown)
        fillJournalPage(*jump.shown);
    return jump.refusal;
}

void JournalModel::fillJournalPage(const PageRange &range)
{
    QString failure;
    m_page = readRange(range, failure);
}

JournalPage JournalModel::readRange(const PageRange &range, QString &failure)
{
    JournalPage page;
    EntryAmounts pageSums;
    const CheckedReader read(m_table, failure);
    // In an empty period lastPage() gives a range that starts below 1 (at -19 for 20 records a
    // page) with no rows; the table must not be moved there.
    if (range.rowCount > 0) {
        page.rows.reserve(range.rowCount);
        m_table.gotoRecord(range.firstRecord);
        // The loop also stops at the table's end, in case the table holds fewer records than the
        // paging counted. The skip comes after the row is built, so the sums and readRow() read
        // the same record.
        for (qint64 r = 0; r < range.rowCount && !m_table.isPastEnd(); ++r, m_table.skipRecords()) {
            pageSums.cashIn += read.amount(JournalField::CashIn);
            pageSums.cashOut += read.amount(JournalField::CashOut);
            pageSums.bankIn += read.amount(JournalField::BankIn);
            pageSums.bankOut += read.amount(JournalField::BankOut);
            page.rows << readRow(failure);
        }
    }
    page.subtotal = subtotalRow(pageSums);
    return page;
}

JournalPage JournalModel::readPage(qint64 page, QString *failure)
{
    QString read;
    // rangeOfPage() leaves the paging's counters and buttons alone; only the table's current
    // record moves.
    JournalPage shown = readRange(m_paging.rangeOfPage(page), read);
    keepFailure(failure, read);
    return shown;
}

JournalRow JournalModel::readRow(QString &failure) const
{
    const int accounts = m_settings.journalBankCount();
    const CheckedReader read(m_table, failure);
    JournalRow row;
    row.recordNumber = m_table.recordNumber();
    QStringList &cells = row.cells;
    cells.reserve(JournalColumn::count(accounts));
    // The cells are appended in the order of JournalColumn, which the subtotal row and the titles
    // also follow. Zero income and expense show as blank, while the two balances are always
    // written out.
    cells << QString::number(read.field(JournalField::EntryNumber).toLongLong()) << read.text(JournalField::Reason)
          << amountCell(read.text(JournalField::CashIn)) << amountCell(read.text(JournalField::CashOut))
          << read.amount(JournalField::CashBalance).toListCell() << amountCell(read.text(JournalField::BankIn))
          << amountCell(read.text(JournalField::BankOut)) << read.amount(JournalField::BankBalance).toListCell()
          << toDateText(read.field(JournalField::Date).toDateTime().date()) << read.text(JournalField::Status);
    // Three cells for each account land on columns 3k+7 to 3k+9: account 1 fills 10, 11 and 12,
    // right after the ten fixed ones.
    for (int k = 1; k <= accounts; ++k) {
        cells << accountCell(read.text(JournalField::accountIn(k)))
              << accountCell(read.text(JournalField::accountOut(k)))
              << accountCell(read.text(JournalField::accountBalance(k)));
    }
    return row;
}

JournalRow JournalModel::subtotalRow(const EntryAmounts &pageSums) const
{
    const int accounts = m_settings.journalBankCount();
    JournalRow row;
    // Every cell exists from the start as an empty text, so the assignments by column below are in
    // range and the number, balance, date and status cells stay blank.
    row.cells = QStringList(JournalColumn::count(accounts));
    row.cells[JournalColumn::Reason] = QStringLiteral("小  计");
    row.cells[JournalColumn::CashIn] = pageSums.cashIn.toListCell();
    row.cells[JournalColumn::CashOut] = pageSums.cashOut.toListCell();
    row.cells[JournalColumn::BankIn] = pageSums.bankIn.toListCell();
    row.cells[JournalColumn::BankOut] = pageSums.bankOut.toListCell();
    // The per-account cells sum the whole period, not the page.
    for (int k = 1; k <= accounts; ++k) {
        row.cells[JournalColumn::accountIn(k)] = m_chains.accountIncomeTotal(k).toAmountText();
        row.cells[JournalColumn::accountOut(k)] = m_chains.accountExpenseTotal(k).toAmountText();
    }
    return row;
}

const JournalPage &JournalModel::showPageOf(qint64 record)
{
    // Record numbers below 1 count as 1. With 20 records a page, record 40 gives 39 / 20 + 1 = 2
    // and record 41 gives 40 / 20 + 1 = 3.
    const qint64 page = (std::max<qint64>(record, 1) - 1) / m_paging.journalPageSize() + 1;
    // A page past the count is refused, as is page 1 of an empty period; the last page is shown
    // instead.
    if (!showPage(QString::number(page)).isEmpty())
        showLastPage();
    return m_page;
}

JournalRow JournalModel::rowOfRecord(qint64 record, QString *failure)
{
    QString read;
    m_table.gotoRecord(record);
    JournalRow row = readRow(read);
    keepFailure(failure, read);
    return row;
}

JournalRow JournalModel::wholePeriodSubtotal(QString *failure)
{
    EntryAmounts sums;
    // The order of these fields fixes which text each index in the lambda below stands for; change
    // both together.
    const int fields[] = {JournalField::CashIn, JournalField::CashOut, JournalField::BankIn, JournalField::BankOut};
    const auto add = [&sums](qint64, std::span<const QByteArrayView> texts) {
        sums.cashIn += Money::parse(texts[0]);
        sums.cashOut += Money::parse(texts[1]);
        sums.bankIn += Money::parse(texts[2]);
        sums.bankOut += Money::parse(texts[3]);
    };
    if (m_paging.journalRecordCount() > 0 && !m_table.scanTextFields(1, m_paging.journalRecordCount(), fields, add))
        keepFailure(failure, m_table.lastError());
    return subtotalRow(sums);
}

QString JournalModel::reportOnce(const QStringList &problems)
{
    const QString text = problems.join(u'\n');
    // An unchanged problem is reported only once. An empty text clears the memory, so a problem
    // that goes away and comes back is reported again.
    if (text.isEmpty() || text == m_reported) {
        m_reported = text;
        return QString();
    }
    m_reported = text;
    return text;
}

QString JournalModel::rebuildBalancesFrom(qint64 record)
{
    const QString failure = m_chains.rebuildBalancesFrom(record);
    // The draft's balances follow only a rebuild that succeeded; a failed one leaves the records,
    // and so the draft, as they were.
    if (failure.isEmpty())
        m_entries.syncDraftBalances();
    return failure;
}

QString JournalModel::rebuildFromOpenings()
{
    QStringList problems = readPeriod();
    m_paging.setRecordCount(m_table.recordCount());
    // Every chain starts at its opening, so the rebuild starts at the first record whatever page is shown.
    if (m_chains.layoutProblem().isEmpty() && m_table.recordCount() > 0) {
        // Goes through this class's own method rather than the chains, so that the draft's
        // balances are brought up to date too.
        const QString failure = rebuildBalancesFrom(1);
        if (!failure.isEmpty())
            problems << failure;
    }
    return reportOnce(problems);
}

} // namespace tolvane

/*
 * Holds the ledger entries found by a lookup and presents them as a table with one extra row of
 * totals at the end. Rows enter through appendEntries() or mergeEntries() and leave through the
 * filter, hiding or clearing; each of these keeps m_totals in step with m_rows inside a model
 * reset. A second list, m_mirror, is the copy that showAll() restores after rows were hidden. It
 * is taken only by keepMirror(), so the caller decides which state showAll() goes back to.
 */
#include "ledger/LedgerListModel.h"

#include "store/DateText.h"

#include <QSet>

#include <algorithm>

namespace tolvane {

namespace {

// A zero amount is shown as an empty cell, so that only real movements stand out. The totals row
// does not go through here.
QString amountCell(const LedgerEntry &entry, LedgerEntry::Text amount)
{
    const QString stored = entry.text(amount);
    return isZeroAmountText(stored) ? QString() : stored;
}

} // namespace

LedgerListModel::LedgerListModel(QObject *parent) : QAbstractTableModel(parent) { }

const QStringList &LedgerListModel::columnTitles()
{
    static const QStringList titles {QStringLiteral(" 序 号"), QStringLiteral(" 编 号"),
        QStringLiteral("         事           由"), QStringLiteral("现金收入  "), QStringLiteral("现金支出  "),
        QStringLiteral("银行收入   "), QStringLiteral("银行支出   "), QStringLiteral("   日    期"),
        QStringLiteral("   备    注")};
    return titles;
}

int LedgerListModel::rowCount(const QModelIndex &parent) const
{
    // The extra row is the totals row, present even when the list is empty. A valid parent gets 0
    // because a table has no child rows.
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

int LedgerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// The order of the sums is that of the amount columns; cellText() depends on it when it turns a
// column into an index.
std::array<Money, 4> totalsOf(const QList<LedgerEntry> &rows)
{
    std::array<Money, 4> sums {};
    for (const LedgerEntry &entry : rows) {
        sums[0] += Money::parse(entry.stored(LedgerEntry::CashIn));
        sums[1] += Money::parse(entry.stored(LedgerEntry::CashOut));
        sums[2] += Money::parse(entry.stored(LedgerEntry::BankIn));
        sums[3] += Money::parse(entry.stored(LedgerEntry::BankOut));
    }
    return sums;
}

} // namespace

QString LedgerListModel::cellText(int row, int column) const
{
    // A row equal to the size is let through: with 5 entries, rows 0 to 4 are entries and row 5 is
    // the totals row.
    if (row < 0 || row > int(m_rows.size()))
        return QString();
    if (row == int(m_rows.size())) {
        if (column == Reason)
            return QStringLiteral("合计金额");
        // The distance from CashIn picks the sum: BankIn lies two columns further and reads sum 2,
        // which totalsOf() filled from BankIn.
        if (column >= CashIn && column <= BankOut)
            return totals()[std::size_t(column - CashIn)].toAmountText();
        return QString();
    }
    const LedgerEntry &entry = m_rows.at(row);
    switch (column) {
    case Serial:
        return QString::number(entry.serial);
    case EntryNumber:
        return QString::number(entry.entryNumber);
    case Reason:
        return entry.text(LedgerEntry::Reason);
    case CashIn:
        return amountCell(entry, LedgerEntry::CashIn);
    case CashOut:
        return amountCell(entry, LedgerEntry::CashOut);
    case BankIn:
        return amountCell(entry, LedgerEntry::BankIn);
    case BankOut:
        return amountCell(entry, LedgerEntry::BankOut);
    case Date:
        return toDateText(entry.date);
    case Status:
        return entry.text(LedgerEntry::Status);
    default:
        return QString();
    }
}

QVariant LedgerListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The totals row has no entry behind it. Without this test the check state below would read
    // past the end of m_rows.
    const bool dataRow = index.row() < int(m_rows.size());
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == Serial && dataRow)
        return m_rows.at(index.row()).ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() >= CashIn && index.column() <= BankOut)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return columnTitles()[section];
    // Row headers and other roles keep Qt's defaults.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LedgerListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == Serial && index.row() < int(m_rows.size()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool LedgerListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Serial || index.row() >= int(m_rows.size()))
        return false;
    // Only a full check counts as ticked; a partial one would clear the tick.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

// Wraps a change to m_rows that may remove or replace rows. The totals are summed anew before the
// reset ends, so views never read old sums with new rows. Serials are left to the change itself.
template<typename Change> void LedgerListModel::change(Change change)
{
    beginResetModel();
    change();
    m_totals = totalsOf(m_rows);
    endResetModel();
}

void LedgerListModel::clear()
{
    // m_mirror is not touched, so showAll() could still bring the old rows back.
    change([this] { m_rows.clear(); });
}

void LedgerListModel::appendEntries(QList<LedgerEntry> entries)
{
    beginResetModel();
    // Only the added entries are summed: a cross-year search adds archive after archive to a long list.
    const std::array<Money, 4> added = totalsOf(entries);
    for (std::size_t i = 0; i < added.size(); ++i)
        m_totals[i] += added[i];
    const qsizetype listed = m_rows.size();
    // Numbering goes on from the number of rows, not from the last serial. With 3 rows listed, two
    // new entries become 4 and 5; with serials 1 and 3 left after hiding 2, the next entry becomes
    // 3 again.
    int serial = int(listed);
    for (LedgerEntry &entry : entries)
        entry.serial = ++serial;
    // Into an empty list the found entries go as they are, not copied: a list may hold a whole period.
    if (listed == 0)
        m_rows = std::move(entries);
    else
        m_rows.append(std::move(entries));
    endResetModel();
}

// Adds only entries not yet listed. The comparison is with the rows shown now, so an entry hidden
// earlier counts as new.
void LedgerListModel::mergeEntries(QList<LedgerEntry> entries)
{
    // Entries of different periods may share a 编号: the period tells them apart.
    QSet<QPair<QString, qint64>> listed;
    for (const LedgerEntry &entry : m_rows)
        listed.insert({entry.period, entry.entryNumber});
    QList<LedgerEntry> fresh;
    for (LedgerEntry &entry : entries) {
        if (!listed.contains({entry.period, entry.entryNumber}))
            fresh.push_back(std::move(entry));
    }
    appendEntries(std::move(fresh));
}

void LedgerListModel::filterEntries(const LedgerQuery &query)
{
    // In this mode the list stays exactly as it is, without a reset or new serials.
    if (query.mode() == 4)
        return;
    const LedgerMatcher matcher(query);
    change([this, &matcher] {
        m_rows.removeIf([&matcher](const LedgerEntry &entry) { return !matcher.matches(entry); });
        // The serials are given again from 1 so that the remaining rows have no gaps.
        int serial = 0;
        for (LedgerEntry &entry : m_rows)
            entry.serial = ++serial;
    });
}

void LedgerListModel::keepMirror()
{
    // QList shares its data until one side changes, so the copy itself is cheap. Rows added or
    // filtered later do not reach the mirror until this is called again.
    m_mirror = m_rows;
}

// The tick is set in the mirror as well; otherwise showAll() would bring the rows back with the
// ticks they had when the mirror was taken.
void LedgerListModel::setTicked(int row, bool ticked)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    LedgerEntry &entry = m_rows[row];
    entry.ticked = ticked;
    // The same entry, not the same serial: a merge after a hide can number two rows alike.
    const auto mirrored = std::find_if(m_mirror.begin(), m_mirror.end(),
        [&entry](const LedgerEntry &other) { return other.record == entry.record && other.period == entry.period; });
    if (mirrored != m_mirror.end())
        mirrored->ticked = ticked;
    // Ticking changes neither rows nor totals, so one cell is announced instead of a reset, which
    // would cost the view its selection.
    const QModelIndex cell = index(row, Serial);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void LedgerListModel::hideTicked()
{
    // The rows leave m_rows but stay in the mirror with their ticks. The totals then cover only
    // what is left, and the remaining serials keep their gaps.
    change([this] { m_rows.removeIf([](const LedgerEntry &entry) { return entry.ticked; }); });
}

void LedgerListModel::showAll()
{
    // Replaces the list altogether: rows added since the last keepMirror() disappear, and without
    // a mirror the list becomes empty.
    change([this] { m_rows = m_mirror; });
}

} // namespace tolvane

/*
 * Gives callers a table with a current record, and groups writes into transactions that may span
 * two tables. The state sits in an Impl that is replaced whole when a table is opened, closed or
 * regained for writing, so nothing may hold on to d across those calls. Writing methods call
 * regainWrites() first and then hand over to the Impl. Transactions nest by a depth counter: the
 * outermost level alone begins and ends the SQLite transaction, and a failure at one level dooms
 * the group.
 */
#include "platform/RecordTable.h"

#include "platform/RecordFileFormat.h"
#include "platform/RecordTableImpl.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <climits>

namespace tolvane {

using namespace recordfile;

bool RecordTable::Impl::beginTransaction()
{
    if (!isOpen())
        return fail(closedTable());
    // Depth 0 to 1 goes on to begin a transaction; 1 to 2 stops here. An inner level gets true
    // even in a group that has already failed, because transactionFailed carries the failure to
    // the end.
    if (transactionDepth++ > 0)
        return true; // joins the enclosing transaction
    transactionBegun = false;
    transactionFailed = false;
    if (readOnly) {
        // The level is counted and true is returned, so the caller still owes an endTransaction(),
        // which then returns false because nothing was begun.
        transactionFailed = true;
        lastError = QStringLiteral("数据文件“%1”是只读的，不能修改。").arg(shown(file));
        return true;
    }
    if (!checkedBeforeWriting()) {
        transactionFailed = true;
        return true;
    }
    const int rc = db.exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        // Counted all the same: the writes of the group must not run one by one.
        transactionFailed = true;
        lastError = writeError(file, rc);
        return true;
    }
    transactionBegun = true;
    return true;
}

bool RecordTable::Impl::endTransaction(bool commit)
{
    if (transactionDepth == 0)
        return false; // the table was closed meanwhile, which rolled the transaction back
    if (!commit)
        transactionFailed = true;
    // An inner level commits nothing; it reports whether the group can still succeed. There are no
    // savepoints, so an inner failure undoes the outer writes too.
    if (--transactionDepth > 0)
        return !transactionFailed;
    // Nothing was begun, so there is nothing to roll back, and lastError keeps the reason for it.
    if (!transactionBegun)
        return false;
    transactionBegun = false;
    if (!transactionFailed) {
        const int rc = db.exec("COMMIT");
        if (rc == SQLITE_OK)
            return true;
        lastError = writeError(file, rc);
    }
    // After some errors, such as a full disk, SQLite may have rolled back by itself and be in
    // autocommit mode again; a ROLLBACK would then fail. A COMMIT that met a busy file leaves the
    // transaction open.
    if (!sqlite3_get_autocommit(db.handle()))
        db.exec("ROLLBACK");
    reloadAfterRollback();
    return false;
}

RecordTable::RecordTable() : RecordTable(std::chrono::milliseconds(defaultBusyTimeoutMs)) { }

// The count is clamped before it is narrowed to int: -5 becomes 0, and 3000000000 becomes
// 2147483647. The initialiser of d reads m_busyTimeoutMs, which therefore has to be declared ahead
// of it.
RecordTable::RecordTable(std::chrono::milliseconds busyTimeout)
    : m_busyTimeoutMs(int(std::clamp<qint64>(busyTimeout.count(), 0, INT_MAX))),
      d(std::make_unique<Impl>(m_busyTimeoutMs))
{
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
RecordTable::~RecordTable() = default;

bool RecordTable::createTable(const QString &pathWithoutExtension, const QList<FieldSpec> &fields, QString *error)
{
    QString message;
    const QString file = QFileInfo(pathWithoutExtension + QLatin1String(".edb")).absoluteFilePath();
    // The field list is checked first, so a bad list never creates a file. The empty filler leaves
    // the new table without records.
    const bool created
        = validFieldList(fields, &message) && writeNewTable(file, fields, {}, defaultBusyTimeoutMs, &message);
    if (!created && error)
        *error = message;
    return created;
}

bool RecordTable::openTable(const QString &path)
{
    return openWith(path, false);
}

bool RecordTable::openTableReadOnly(const QString &path)
{
    return openWith(path, true);
}

bool RecordTable::openWith(const QString &path, bool readOnly)
{
    auto opened = std::make_unique<Impl>(m_busyTimeoutMs);
    if (opened->open(path, readOnly)) {
        // The previous Impl goes only now, so for a moment both tables are open, even when the
        // path names the same file.
        d = std::move(opened);
        return true;
    }
    // A failed open leaves no table open, so later calls cannot reach the previous file by mistake.
    d = std::make_unique<Impl>(m_busyTimeoutMs);
    d->lastError = opened->lastError;
    return false;
}

// Reopens a table that became read-only without being asked to, in case its file can be written by
// now. It keeps out of transactions and joined tables, whose state would be lost with the old
// Impl. If the new one fails to open or is read-only as well, the old one stays.
void RecordTable::regainWrites()
{
    if (!d->isOpen() || !d->readOnly || d->readOnlyAsked || d->transactionDepth > 0 || d->host)
        return;
    auto opened = std::make_unique<Impl>(m_busyTimeoutMs);
    if (!opened->open(d->givenPath) || opened->readOnly)
        return;
    // The file may have shrunk: with the cursor at 10 and 6 records left it moves to 7, just past
    // the end.
    opened->current = std::min(d->current, opened->count + 1);
    d = std::move(opened);
}

void RecordTable::checkAheadOfWrites()
{
    d->checkAhead();
}

void RecordTable::closeTable()
{
    // Copied before the Impl that holds it is destroyed, so the last error can still be read after
    // closing.
    const QString error = d->lastError;
    d = std::make_unique<Impl>(m_busyTimeoutMs);
    d->lastError = error;
}

bool RecordTable::isOpen() const
{
    return d->isOpen();
}

QString RecordTable::tableName() const
{
    return d->givenPath;
}

QString RecordTable::filePath() const
{
    return d->file;
}

const QList<FieldSpec> &RecordTable::fields() const
{
    return d->fields;
}

int RecordTable::fieldCount() const
{
    return int(d->fields.size());
}

int RecordTable::fieldNumber(const QString &name) const
{
    return d->numberByName.find(name);
}

bool RecordTable::renameField(int number, const QString &newName)
{
    regainWrites();
    return d->rename(number, newName);
}

bool RecordTable::widenToDecimal(int number)
{
    regainWrites();
    return d->widen(number);
}

quint64 RecordTable::changeCount() const
{
    return d->changes;
}

qint64 RecordTable::recordCount() const
{
    return d->count;
}

bool RecordTable::appendRecord(const QVariantList &values)
{
    regainWrites();
    return d->append(values);
}

bool RecordTable::rewriteRecord(const QVariantList &values)
{
    regainWrites();
    return d->rewrite(values);
}

bool RecordTable::rewriteTextFields(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts)
{
    regainWrites();
    return d->rewriteTexts(first, numbers, texts);
}

QVariant RecordTable::readField(int number) const
{
    return d->read(number);
}

std::optional<QByteArrayView> RecordTable::readTextBytes(int number) const
{
    return d->readTextBytes(number);
}

bool RecordTable::scanTextFields(
    qint64 first, qint64 last, std::span<const int> numbers, const TextRowVisitor &visit) const
{
    return d->scanTexts(first, last, numbers, visit);
}

bool RecordTable::scanStoredFields(
    qint64 first, qint64 last, std::span<const int> numbers, const TextRowVisitor &visit) const
{
    return d->scanTexts(first, last, numbers, visit, true);
}

QVariant RecordTable::readField(const QString &name) const
{
    const int number = fieldNumber(name);
    if (number == 0 && d->isOpen()) {
        d->fail(QStringLiteral("没有名为“%1”的字段。").arg(name));
        return {};
    }
    return d->read(number);
}

bool RecordTable::writeField(int number, const QVariant &value)
{
    regainWrites();
    return d->write(number, value);
}

bool RecordTable::writeField(const QString &name, const QVariant &value)
{
    regainWrites();
    // Looked up after regainWrites(), which may have put in an Impl with a newly read catalogue.
    const int number = fieldNumber(name);
    if (number == 0 && d->isOpen())
        return d->refuse(QStringLiteral("没有名为“%1”的字段。").arg(name));
    return d->write(number, value);
}

void RecordTable::gotoFirst()
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    // In an empty table, 1 is count + 1, the position past the end.
    d->current = 1;
}

void RecordTable::gotoLast()
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = d->count;
}

void RecordTable::skipRecords(qint64 n)
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    // With 10 records and the cursor at 8, skipping 5 gives 11 (past the end) and skipping -20
    // gives 0 (before the first).
    d->current = std::clamp<qint64>(d->current + n, 0, d->count + 1);
}

void RecordTable::gotoRecord(qint64 number)
{
    if (!d->isOpen())
        return;
    d->refreshIfChangedElsewhere();
    d->current = number >= 1 && number <= d->count ? number : d->count + 1;
}

qint64 RecordTable::recordNumber() const
{
    return d->onRecord() ? d->current : 0;
}

bool RecordTable::isPastEnd() const
{
    // Position 0 counts as past the end only in an empty table.
    return !d->isOpen() || d->count == 0 || d->current > d->count;
}

double RecordTable::sumOverRecords(const Expression &expression)
{
    if (!d->isOpen() || !expression)
        return 0;
    d->refreshIfChangedElsewhere();
    const qint64 saved = d->current;
    double sum = 0;
    for (qint64 record = 1; record <= d->count; ++record) {
        // The expression is given no record number, so it has to read through the cursor, which is
        // put back after the loop.
        d->current = record;
        sum += expression();
    }
    d->current = saved;
    return sum;
}

bool RecordTable::copyRecordsTo(const QString &path, const Condition &condition)
{
    return d->copyTo(path, condition);
}

bool RecordTable::findRecord(const Condition &condition)
{
    if (!d->isOpen())
        return d->fail(closedTable());
    d->refreshIfChangedElsewhere();
    // The search includes the current record: after a hit at 5, a second call finds 5 again unless
    // the caller skips ahead first. An empty condition matches nothing.
    for (qint64 record = std::max<qint64>(d->current, 1); record <= d->count; ++record) {
        d->current = record;
        if (condition && condition())
            return true;
    }
    d->current = d->count + 1;
    return false;
}

QString RecordTable::lastError() const
{
    return d->lastError;
}

bool RecordTable::inTransaction() const
{
    return d->transactionDepth > 0;
}

RecordTable::Transaction::Transaction(RecordTable &table) : m_table(&table)
{
    // Has to come before beginTransaction(), since regainWrites() does nothing once the depth is
    // above 0.
    table.regainWrites();
    m_active = table.d->beginTransaction();
}

RecordTable::Transaction::Transaction(RecordTable &table, RecordTable &joined) : m_table(&table)
{
    table.regainWrites();
    joined.regainWrites();
    Impl &host = *table.d;
    if (joined.d->host == &host && host.transactionDepth > 0) {
        // Inside a group over the same two tables: joins it, as the one-table form does.
        m_joined = &joined;
        m_nested = true;
        ++joined.d->transactionDepth;
        m_active = host.beginTransaction();
        return;
    }
    const bool joinedIn = joined.d->join(host);
    // Copied now because beginTransaction() can overwrite lastError when both arguments are the
    // same table.
    const QString refusal = joinedIn ? QString() : joined.d->lastError;
    if (joinedIn)
        m_joined = &joined;
    m_active = host.beginTransaction();
    if (!joinedIn && m_active) {
        host.transactionFailed = true; // the group runs as a whole or not at all
        host.lastError = refusal;
    }
    // A refused group writes nothing to the other table either, while it lasts.
    if (!joinedIn && &joined != &table && joined.d->isOpen() && joined.d->transactionDepth == 0) {
        m_joined = &joined;
        m_joinRefused = true;
        // With the depth at 1, a transaction started on this table alone nests into the refused
        // group and begins nothing in SQLite.
        joined.d->transactionDepth = 1;
        joined.d->transactionFailed = true;
        joined.d->lastError = refusal;
    }
    // Without the host's transaction the joined table's writes would each commit on their own.
    if (joinedIn && (!host.transactionBegun || host.transactionFailed)) {
        joined.d->transactionFailed = true;
        joined.d->lastError = host.lastError;
    }
}

RecordTable::Transaction::~Transaction()
{
    // A group that was not committed ends as failed. If the table was closed meanwhile, d is a new
    // Impl at depth 0 and the call returns at once.
    if (m_active)
        m_table->d->endTransaction(false);
    leaveJoined();
}

void RecordTable::Transaction::leaveJoined()
{
    if (m_joined && m_nested) {
        --m_joined->d->transactionDepth; // the enclosing group leaves it
    } else if (m_joined && m_joinRefused) {
        // Undoes by hand what the constructor set, as no database transaction stands behind this
        // depth.
        m_joined->d->transactionDepth = 0;
        m_joined->d->transactionFailed = false;
    } else if (m_joined) {
        m_joined->d->leave();
    }
    // Makes a second call do nothing: commit() leaves the table, and the destructor calls this
    // again.
    m_joined = nullptr;
}

bool RecordTable::Transaction::isActive() const
{
    // The constructor can be active over a transaction that never began, so callers learn of a
    // refused group here.
    return m_active && m_table->d->transactionBegun && !m_table->d->transactionFailed
        && !(m_joined && m_joined->d->transactionFailed);
}

bool RecordTable::Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared first, so that the destructor does not end the same level twice.
    m_active = false;
    Impl &host = *m_table->d;
    // A write of the joined table that failed dooms the whole group.
    if (m_joined && m_joined->d->transactionFailed && (m_nested || host.transactionDepth == 1)
        && !host.transactionFailed) {
        // Marking the host makes endTransaction() roll back although it is asked to commit. An
        // error the host already has is kept.
        host.transactionFailed = true;
        host.lastError = m_joined->d->lastError;
    }
    // At an inner level, true is provisional: the outermost level can still roll everything back.
    const bool committed = host.endTransaction(true);
    leaveJoined();
    return committed;
}

} // namespace tolvane

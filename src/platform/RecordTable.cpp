#include "platform/RecordTable.h"

// Placeholder until the engine lands: every operation fails.
namespace tolvane {

struct RecordTable::Impl
{
    QList<FieldSpec> fields;
};

RecordTable::RecordTable() : d(std::make_unique<Impl>()) {}
RecordTable::~RecordTable() = default;
bool RecordTable::createTable(const QString &, const QList<FieldSpec> &, QString *) { return false; }
bool RecordTable::openTable(const QString &) { return false; }
void RecordTable::closeTable() {}
bool RecordTable::isOpen() const { return false; }
QString RecordTable::tableName() const { return {}; }
QString RecordTable::filePath() const { return {}; }
const QList<FieldSpec> &RecordTable::fields() const { return d->fields; }
int RecordTable::fieldCount() const { return 0; }
int RecordTable::fieldNumber(const QString &) const { return 0; }
bool RecordTable::renameField(int, const QString &) { return false; }
qint64 RecordTable::recordCount() const { return 0; }
bool RecordTable::appendRecord(const QVariantList &) { return false; }
bool RecordTable::rewriteRecord(const QVariantList &) { return false; }
QVariant RecordTable::readField(int) const { return {}; }
QVariant RecordTable::readField(const QString &) const { return {}; }
bool RecordTable::writeField(int, const QVariant &) { return false; }
bool RecordTable::writeField(const QString &, const QVariant &) { return false; }
void RecordTable::gotoFirst() {}
void RecordTable::gotoLast() {}
void RecordTable::skipRecords(qint64) {}
void RecordTable::gotoRecord(qint64) {}
qint64 RecordTable::recordNumber() const { return 0; }
bool RecordTable::isPastEnd() const { return true; }
double RecordTable::sumOverRecords(const Expression &) { return 0; }
bool RecordTable::copyRecordsTo(const QString &, const Condition &) { return false; }
bool RecordTable::findRecord(const Condition &) { return false; }
QString RecordTable::lastError() const { return QStringLiteral("not built"); }
RecordTable::Transaction::Transaction(RecordTable &table) : m_table(&table) {}
RecordTable::Transaction::~Transaction() = default;
bool RecordTable::Transaction::isActive() const { return false; }
bool RecordTable::Transaction::commit() { return false; }

} // namespace tolvane

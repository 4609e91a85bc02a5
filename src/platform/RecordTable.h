#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tolvane {

// A table of records kept in one ".edb" file. Records are numbered from 1 in append order and are never
// removed; a record number therefore serves as a link between tables. Fields are typed and addressed by
// name or by 1-based position.
//
// Values travel as QVariant: Integer fields as qlonglong, Single as float, Decimal as double, DateTime as
// QDateTime, Text as QString, Bytes as QByteArray. A null QVariant reads as the field's empty value (0, "",
// empty bytes). A Decimal field holds an amount exact to the cent: a value written is rounded to cents
// (half away from zero), and the double read back rounds to the same cents.
enum class FieldType { Integer, Single, DateTime, Text, Bytes, Decimal };

struct FieldSpec
{
    QString name;
    FieldType type = FieldType::Text;
    int maxLength = 0; // Text only: maximum length in bytes of the GBK text (a Chinese character counts two)

    friend bool operator==(const FieldSpec &, const FieldSpec &) = default;
};

class RecordTable
{
public:
    // Called with the record under test current; may read it through the table it was passed to.
    using Condition = std::function<bool()>;
    using Expression = std::function<double()>;

    RecordTable();
    // How long a write waits for the file while another connection holds it before it fails as busy (five
    // seconds for the default constructor).
    explicit RecordTable(std::chrono::milliseconds busyTimeout);
    ~RecordTable();
    RecordTable(const RecordTable &) = delete;
    RecordTable &operator=(const RecordTable &) = delete;

    // Creates the empty table "<pathWithoutExtension>.edb". Never overwrites an existing file.
    static bool createTable(
        const QString &pathWithoutExtension, const QList<FieldSpec> &fields, QString *error = nullptr);

    // Opens "<path>" or "<path>.edb". Opening an open table again re-opens it. A file that is not one of our
    // tables, or whose header, catalogue or size shows damage, is refused with an error and left untouched;
    // the object is then closed. Damage among the records is met by the first read of them, as an error, and
    // by a check of the whole file before the first write, which then refuses every write: a damaged file
    // is never written. A write-protected file opens for reading, and every write then fails.
    // Each object caches the rows around its current record: changes made through another object on the same
    // file, or by another program, show from the next call that moves to a record (gotoFirst, gotoLast,
    // gotoRecord, skipRecords, findRecord, sumOverRecords) on.
    bool openTable(const QString &path);
    // Opens the table for reading only: nothing of the file is ever written through this object (every
    // write fails), not even a leftover journal of the engine, which makes the open fail instead.
    bool openTableReadOnly(const QString &path);
    // Starts the check of the whole file now, on a thread of its own, so that the first write (which needs
    // it) seldom waits for it: for large tables that are opened to be written.
    void checkAheadOfWrites();
    void closeTable();
    bool isOpen() const;
    // The path as it was given to openTable.
    QString tableName() const;
    // The full path of the .edb file.
    QString filePath() const;

    const QList<FieldSpec> &fields() const;
    int fieldCount() const;
    // 1-based number of the field with this name, 0 when there is none.
    int fieldNumber(const QString &name) const;
    // Changes the field's name in the catalogue only; reading by position is unaffected.
    bool renameField(int number, const QString &newName);
    // Turns a Single field into a Decimal field, in the catalogue only: the values stored so far read as
    // they were, and what is written from now on keeps every cent. True when the field is Decimal already.
    bool widenToDecimal(int number);

    qint64 recordCount() const;
    // Moves on whenever the table's records or fields may have changed: at every write of this object, at a
    // rollback, and when a move to a record sees a change made elsewhere. For what a caller keeps about the
    // records: it is still right while the count stands where it was.
    quint64 changeCount() const;

    // Adds a last record with one value per field in field order (missing trailing values are empty);
    // it becomes the current record.
    bool appendRecord(const QVariantList &values);
    // Rewrites the current record; a null QVariant (or a missing trailing value) keeps that field.
    bool rewriteRecord(const QVariantList &values);
    // Rewrites text fields of the records from `first` on in one go, for walks that set the same fields of
    // many records: `texts` holds one text per field of `numbers` for each record in turn (its size a
    // multiple of theirs), and a null text keeps its field. Cheaper than a rewrite per record, as the
    // records are rewritten by one statement. The cursor stays where it was. False, with lastError, when a
    // field is not a text field, a text is too long for it, or the write failed.
    bool rewriteTextFields(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts);

    // A null QVariant, with lastError, when there is no current record or no such field.
    QVariant readField(int number) const;
    QVariant readField(const QString &name) const;
    // A text field of the current record as its stored UTF-8 bytes, valid until the cursor moves or the
    // table is written: for walks over every record that only parse or compare (no QString is made).
    // Nothing when the field is not a text field, or (with lastError) when there is no current record or
    // no such field.
    std::optional<QByteArrayView> readTextBytes(int number) const;
    // The stored UTF-8 bytes of the given text fields of records first..last, in order and in one pass, for
    // walks over many records that only parse or compare: `visit` gets the record number and one view per
    // field, valid during the call only. It must not write to the table. The cursor is left as it was.
    // False, with lastError, when a field is not a text field or a read failed (damage among them).
    using TextRowVisitor = std::function<void(qint64 record, std::span<const QByteArrayView> texts)>;
    bool scanTextFields(qint64 first, qint64 last, std::span<const int> numbers, const TextRowVisitor &visit) const;
    // The same scan that also takes Integer and DateTime fields, as the text they are stored as: the number's
    // decimal digits, the date-time as recordfile::parseDateTime and parseStoredDate read it; "" when empty.
    // Single and Decimal fields come as the shortest decimal text that reads back as the stored double
    // without an exponent ("100.75", "0.1", "1234567.875"); "" when empty.
    bool scanStoredFields(qint64 first, qint64 last, std::span<const int> numbers, const TextRowVisitor &visit) const;
    bool writeField(int number, const QVariant &value);
    bool writeField(const QString &name, const QVariant &value);

    void gotoFirst();
    void gotoLast();
    void skipRecords(qint64 n = 1);
    // Makes the record current; a number outside 1..recordCount leaves the table past its end.
    void gotoRecord(qint64 number);
    // The current record's number; 0 when past the end or before the first.
    qint64 recordNumber() const;
    // True past the last record, and after gotoFirst on an empty table.
    bool isPastEnd() const;

    double sumOverRecords(const Expression &expression);
    // Creates "<path>.edb" (".edb" added when missing) with the same fields and all records, or those that
    // meet the condition, in order. Refuses an existing target.
    bool copyRecordsTo(const QString &path, const Condition &condition = {});
    // From the current record on: true when a record meets the condition, which then becomes current.
    bool findRecord(const Condition &condition);

    // The reason of the last failed operation, in words for the user.
    QString lastError() const;

    // Groups several writes into one atomic, durable change. Without commit(), or when a write inside
    // failed, the destructor rolls everything back; after a failed write the later writes of the group are
    // refused. A Transaction made while another is active joins it: its commit() only reports, and leaving
    // it without commit() makes the whole group roll back.
    // True while a Transaction of this object is active: other objects on the file do not see its writes yet.
    bool inTransaction() const;

    //
    // The two-table form makes the writes to both tables one atomic, durable change, on disk too: the file of
    // `joined` is attached to the connection of `table` for the transaction's time, and every operation on
    // `joined` runs there, so that it reads what the group has written. Both tables must be open and outside
    // any transaction, unless the transaction they are in is a group over the same two tables, which the new
    // one then joins; otherwise, or when either cannot be written, the group is refused as a whole (its
    // writes fail and commit() returns false, with lastError on `table`).
    class Transaction
    {
    public:
        explicit Transaction(RecordTable &table);
        Transaction(RecordTable &table, RecordTable &joined);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool isActive() const;
        bool commit();

    private:
        void leaveJoined();

        RecordTable *m_table;
        RecordTable *m_joined = nullptr;
        bool m_joinRefused = false; // m_joined only refuses writes while the group lasts
        bool m_nested = false; // joined an enclosing group over the same two tables
        bool m_active = false;
    };

private:
    struct Impl;
    bool openWith(const QString &path, bool readOnly);
    // Before a write: a table opened for writing that could be opened only for reading then (its folder or
    // file was read-only) is opened again, so that a folder made writable meanwhile takes the write. While it
    // is still read-only nothing changes, and the write is refused as before.
    void regainWrites();

    int m_busyTimeoutMs;
    std::unique_ptr<Impl> d;
};

} // namespace tolvane

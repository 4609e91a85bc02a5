#pragma once

#include "platform/BulkTextRewrite.h"
#include "platform/ChangeWatch.h"
#include "platform/FieldCodec.h"
#include "platform/FieldNameIndex.h"
#include "platform/RecordFileErrors.h"
#include "platform/RecordTable.h"
#include "platform/RowCache.h"
#include "platform/SqliteDatabase.h"
#include "platform/WholeFileCheck.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <map>
#include <span>
#include <vector>

namespace tolvane {

// One open table: the connection to its file and what is kept about it. A closed table is an Impl without
// a connection; opening makes a new one.
struct RecordTable::Impl
{
    explicit Impl(int busyTimeoutMs) : busyTimeoutMs(busyTimeoutMs), changes(firstChange()) { }
    // Every opening counts from a start of its own, so that a count kept from before a reopening never
    // matches.
    static quint64 firstChange();

    const int busyTimeoutMs;
    SqliteDatabase db;
    // The connection the table's statements run on, and the table's name for its file there: its own
    // connection ("main"), or while it is joined to another table's transaction that table's ("joined").
    SqliteDatabase *conn = &db;
    QByteArray schema = "main";
    Impl *host = nullptr; // the table whose transaction it is joined to
    QString givenPath;
    QString file;
    QList<FieldSpec> fields;
    std::vector<FieldType> types; // the fields' types, which never change
    recordfile::FieldNameIndex numberByName;
    bool readOnly = false;
    bool readOnlyAsked = false; // opened for reading only on purpose, not because the file allowed no more
    qint64 count = 0;
    qint64 current = 0; // 0 before the first record, count + 1 past the last
    quint64 changes; // see RecordTable::changeCount
    recordfile::ChangeWatch changeWatch;

    int transactionDepth = 0;
    bool transactionBegun = false;
    bool transactionFailed = false;

    SqliteStatement appendStatement;
    std::map<QByteArray, SqliteStatement> rewriteStatements; // by the fields written
    std::vector<SqliteStatement> writeStatements;
    SqliteStatement blobRead;
    SqliteStatement blobStore;
    SqliteStatement blobDelete;
    std::map<QByteArray, SqliteStatement> scanStatements; // by the fields scanned
    recordfile::BulkTextRewrite textRewrite;
    QByteArray writtenFields; // per field: 1 when the rewrite at hand writes it
    std::vector<QByteArrayView> scannedTexts;
    std::vector<char> scannedReals; // per scanned field: a Single or Decimal one, given as text
    std::vector<QByteArray> realTexts;
    std::vector<recordfile::StoredValue> scratch;

    recordfile::RowCache rows;
    recordfile::FieldCodec codec;

    QString lastError;
    // The whole file is checked once before its first write: a damaged file is never written. Last: a
    // check running ahead is stopped before the rest goes.
    recordfile::WholeFileCheck wholeCheck;

    bool fail(const QString &message)
    {
        lastError = message;
        return false;
    }
    // A write that failed; inside a transaction it dooms the whole transaction.
    bool refuse(const QString &message)
    {
        if (transactionDepth > 0)
            transactionFailed = true;
        return fail(message);
    }

    bool isOpen() const { return db.isOpen(); }
    bool onRecord() const { return current >= 1 && current <= count; }

    bool open(const QString &path, bool readOnlyAsked = false);
    void removeEmptyJournal();
    bool loadCatalogue();
    void checkAhead();
    bool checkedBeforeWriting();
    void refreshIfChangedElsewhere();
    void reloadAfterRollback();

    bool checkField(int number);
    bool writable();
    // The statement of the slot, prepared on first use; sql() builds its text only then.
    template<typename SqlText> sqlite3_stmt *prepared(SqliteStatement &slot, const SqlText &sql, bool forWrite)
    {
        int rc = 0;
        sqlite3_stmt *statement = conn->prepareOnce(slot, sql, &rc);
        if (!statement) {
            if (forWrite)
                refuse(recordfile::writeError(file, rc));
            else
                fail(recordfile::readError(file, rc));
        }
        return statement;
    }
    bool step(sqlite3_stmt *statement);
    bool toStored(int index, const QVariant &value, recordfile::StoredValue &stored);

    QVariant read(int number);
    std::optional<QByteArrayView> readTextBytes(int number);
    QVariant readBlob(int index);
    // Puts the value of a Bytes field of the record into the blobs table (an empty one takes its row away).
    bool storeBlob(qint64 record, int index, const QByteArray &bytes);
    // The Bytes values of scratch that are not kept, for the record.
    bool storeBlobs(qint64 record);
    bool anyBlobWritten() const;
    template<typename Write> bool asOneChange(bool needed, const Write &write);

    bool append(const QVariantList &values);
    bool rewrite(const QVariantList &values);
    bool rewriteTexts(qint64 first, std::span<const int> numbers, std::span<const QByteArray> texts);
    bool write(int number, const QVariant &value);
    bool rename(int number, const QString &name);
    bool widen(int number);
    bool scanTexts(qint64 first, qint64 last, std::span<const int> numbers, const RecordTable::TextRowVisitor &visit,
        bool storedForms = false);
    bool copyTo(const QString &path, const Condition &condition);

    bool beginTransaction();
    bool endTransaction(bool commit);

    // "<schema>.records": the records table on the connection the statements run on.
    QByteArray records() const { return schema + ".records"; }
    // "<schema>.blobs": the bytes of the Bytes fields, by record and field.
    QByteArray blobs() const { return schema + ".blobs"; }
    // Attaches the file to the host's connection and runs every later operation there, as part of the
    // host's transaction to come; false, with lastError, when it cannot.
    bool join(Impl &hostTable);
    // Back on its own connection, the file detached from the host's; the records read afresh.
    void leave();
    // Statements are prepared on one connection: they go when the table changes connections.
    void dropStatements();
};

} // namespace tolvane

#pragma once

#include "platform/RecordTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <span>

namespace tolvane {
class SqliteDatabase;
}

// The layout of a record table's file. One table is one SQLite file: a catalogue of the fields (position,
// name, type, maximum length) and a records table whose columns c1..cN hold the fields by position, with
// recno as the record number, and a blobs table (recno, field, data) that holds the non-empty values of the
// Bytes fields. Field names live only in the catalogue, so they never reach SQL text.
namespace tolvane::recordfile {

constexpr int formatVersion = 2; // PRAGMA user_version; 2: Bytes values in the blobs table
constexpr int defaultBusyTimeoutMs = 5000;

QString withSuffix(const QString &path);
QString journalOf(const QString &file);
// Whether the rollback journal beside the table file holds pages to put back.
bool journalHoldsPages(const QString &file);

// The column of the field with this 1-based number, and lists of columns and of numbered parameters.
QByteArray column(int number);
QByteArray columnList(int count, const char *prefix = "");
QByteArray parameterList(int first, int count);

// False, with the reason in *error, when the fields cannot make a table.
bool validFieldList(const QList<FieldSpec> &fields, QString *error);

// Opens an existing file without creating it, with the given wait for a file that another connection holds.
// With attachesUris, files that the connection attaches may be given as "file:" URIs (the file itself is
// named by its absolute path, which is never read as one).
int openConnection(
    SqliteDatabase &db, const QString &file, int busyTimeoutMs, bool readOnly, bool attachesUris = false);
// The journal and sync settings of every connection to a table.
void configure(const SqliteDatabase &db);

// How a new file is written. Journalled: with a rollback journal, as every write to a table. Staged: for a
// file that its caller renames into place only once it is complete; without a journal (a new file has
// nothing to roll back to, and one cut short is never put in place), so the commit syncs the file once.
enum class NewFile { Journalled, Staged };

// Creates the file exclusively and fills it in one transaction; on any failure nothing is left behind.
using TableFiller = std::function<bool(const SqliteDatabase &, QString *)>;
bool writeNewTable(const QString &file, const QList<FieldSpec> &fields, const TableFiller &fill, int busyTimeoutMs,
    QString *error, NewFile written = NewFile::Journalled);

// Creates the table `target` with the fields and the chosen records (ascending numbers, each once) of the
// table in `file`, numbered from 1 in their order, Bytes values included: the source is attached read-only to
// the new file's connection and its rows go over in one transaction, set by set, never one record at a time.
// The source's committed state is what is copied.
bool copyRecords(const QString &file, const QList<FieldSpec> &fields, std::span<const qint64> chosen,
    const QString &target, int busyTimeoutMs, QString *error, NewFile written = NewFile::Journalled);

// Checks the file's header before SQLite sees the file: false, with the reason in *error, for a file that is
// not one of our tables or that was cut short.
bool checkHeader(const QString &file, QString *error);
// The catalogue and the records table's columns of an opened file. Reading the
// catalogue again (after a rollback or a change elsewhere) keeps the fields' types: only names can change.
bool readCatalogue(const SqliteDatabase &db, const QString &file, QList<FieldSpec> &fields, QString *error);
// The records columns as the given version of the format has them (before version 2 there was no blobs table).
bool checkRecordsColumns(
    const SqliteDatabase &db, const QString &file, qsizetype fieldCount, QString *error, int version = formatVersion);

// Rewrites a file of the format's version 1, which kept the bytes of Bytes fields in the records' own
// columns, to the current version in one transaction: on any failure the file stays as it was. False, with
// the reason in *error, for a file that is not a version-1 table of ours or that cannot be written.
bool upgradeFromVersion1(const SqliteDatabase &db, const QString &file, QString *error);

} // namespace tolvane::recordfile

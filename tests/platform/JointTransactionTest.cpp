/*
 * Checks decimal fields and transactions that span two tables, each kept in its own SQLite file. A
 * Transaction made from a host and a joined table takes the writes of both: commit() keeps them
 * together, and leaving the scope without it undoes them together. The tests vary how a group
 * ends, whether it lies inside another, why it is refused, and what remains when the writing
 * process dies. All tables live in one temporary folder shared by the tests, so each data row
 * needs table names of its own.
 */
#include "FileBytes.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Name, amount (cent-exact), picture.
const QList<FieldSpec> &testFields()
{
    // The limit of 20 characters on the name matters: the tests that need a failing write go over
    // it.
    static const QList<FieldSpec> fields {
        {QStringLiteral("名称"), FieldType::Text, 20},
        {QStringLiteral("金额"), FieldType::Decimal},
        {QStringLiteral("图片"), FieldType::Bytes},
    };
    return fields;
}

// Moves the table's current record and leaves it past the end, so a caller must go to a record
// again before it reads or rewrites one.
QStringList names(RecordTable &table)
{
    QStringList values;
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords())
        values << table.readField(1).toString();
    return values;
}

} // namespace

// Decimal fields, and transactions that span two tables.
class JointTransactionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Paths are given without an ending; the file on disk then ends in .edb.
    QString base(const QString &name) const { return dir.filePath(name); }
    // Creates and opens a table, then adds one record for each name, with amount 1.0 and no
    // picture. It reports failure by its result, because QVERIFY is meant for functions that
    // return nothing; callers wrap the call in QVERIFY.
    bool makeTable(RecordTable &table, const QString &name, const QStringList &records = {})
    {
        if (!RecordTable::createTable(base(name), testFields()) || !table.openTable(base(name)))
            return false;
        for (const QString &record : records) {
            if (!table.appendRecord({record, 1.0}))
                return false;
        }
        return true;
    }

private slots:
    // Qt Test runs this before each test function and each data row.
    void init() { QVERIFY(dir.isValid()); }

    void decimalKeepsEveryCent_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        // A single-precision number holds about seven digits and would turn this into 1234567.875.
        QTest::newRow("beyond single precision") << QVariant(1234567.89) << 1234567.89;
        QTest::newRow("large") << QVariant(98765432109.87) << 98765432109.87;
        // 0.125 has an exact binary form, so this is a true half cent. Halves round away from
        // zero: 0.13, and -0.13 for the negative one.
        QTest::newRow("half a cent up") << QVariant(0.125) << 0.13;
        QTest::newRow("half a cent down") << QVariant(-0.125) << -0.13;
        QTest::newRow("text") << QVariant(QStringLiteral(" 12.5")) << 12.5;
        // A missing amount reads back as the number 0, not as an empty value.
        QTest::newRow("empty") << QVariant() << 0.0;
    }
    void decimalKeepsEveryCent()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        const QString name = QStringLiteral("decimal-") + QString::fromLatin1(QTest::currentDataTag());
        {
            // This table closes at the end of the block, so the value checked below comes from the
            // file and not from memory.
            RecordTable table;
            QVERIFY(makeTable(table, name));
            QVERIFY2(table.appendRecord({QStringLiteral("a"), value}), qPrintable(table.lastError()));
        }
        RecordTable table;
        QVERIFY(table.openTable(base(name)));
        table.gotoFirst();
        // fields() is a list counted from 0, while readField counts from 1: both lines speak of
        // the amount.
        QCOMPARE(table.fields()[1].type, FieldType::Decimal);
        QCOMPARE(table.readField(2).metaType(), QMetaType::fromType<double>());
        QCOMPARE(table.readField(2).toDouble(), expected);
    }

    // A Single field widened keeps its values as stored and keeps cents from then on.
    void widenedSingleKeepsItsValues()
    {
        RecordTable table;
        const QList<FieldSpec> fields {
            {QStringLiteral("金额"), FieldType::Single}, {QStringLiteral("事由"), FieldType::Text, 4}};
        QVERIFY(RecordTable::createTable(base(u"widen"_qs), fields));
        QVERIFY(table.openTable(base(u"widen"_qs)));
        // The field is still a Single here, so the nearest such number, 1234567.875, is what gets
        // stored.
        QVERIFY(table.appendRecord({1234567.89}));
        // Field 2 is text and cannot be widened.
        QVERIFY(!table.widenToDecimal(2));
        QVERIFY(table.widenToDecimal(1));
        // Widening a field that is already decimal succeeds, so a caller may repeat it.
        QVERIFY(table.widenToDecimal(1));
        QVERIFY(table.appendRecord({1234567.89}));
        RecordTable reopened;
        QVERIFY(reopened.openTable(base(u"widen"_qs)));
        reopened.gotoFirst();
        // The 0.015 lost when the value was first stored does not come back; the record added
        // after the widening has its cents.
        QCOMPARE(reopened.readField(1).toDouble(), 1234567.875);
        reopened.skipRecords();
        QCOMPARE(reopened.readField(1).toDouble(), 1234567.89);
    }

    void bothTablesOrNeither_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("committed") << "commit" << true;
        QTest::newRow("no commit") << "none" << false;
        // One refused write in either table spoils the whole group: commit() then returns false
        // and the writes that had gone well are undone too.
        QTest::newRow("joined table's write fails") << "joined" << false;
        QTest::newRow("host table's write fails") << "host" << false;
    }
    void bothTablesOrNeither()
    {
        QFETCH(QString, ending);
        QFETCH(bool, kept);
        RecordTable host;
        RecordTable joined;
        QVERIFY(makeTable(host, u"host-"_qs + ending, {u"h1"_qs}));
        QVERIFY(makeTable(joined, u"joined-"_qs + ending, {u"j1"_qs, u"j2"_qs}));
        {
            RecordTable::Transaction transaction(host, joined);
            QVERIFY2(transaction.isActive(), qPrintable(host.lastError()));
            QVERIFY(joined.appendRecord({u"j3"_qs, 0.07, QByteArray("picture")}));
            // A record just appended is the current one, so its picture can be read without
            // moving.
            QCOMPARE(joined.readField(3).toByteArray(), QByteArray("picture"));
            joined.gotoRecord(1);
            QVERIFY(joined.rewriteRecord({u"j1新"_qs}));
            // The group's own writes read back inside it.
            QCOMPARE(joined.recordCount(), 3);
            QCOMPARE(names(joined), QStringList({u"j1新"_qs, u"j2"_qs, u"j3"_qs}));
            QVERIFY(host.appendRecord({u"h2"_qs}));
            // The text has 26 characters and the field takes 20. The failing write comes last,
            // after good writes to both tables.
            if (ending == u"joined")
                QVERIFY(!joined.appendRecord({u"far too long for the field"_qs}));
            if (ending == u"host")
                QVERIFY(!host.appendRecord({u"far too long for the field"_qs}));
            // In the row without a commit, the end of the block destroys the transaction and that
            // alone must undo the writes.
            if (ending != u"none")
                QCOMPARE(transaction.commit(), kept);
        }
        QCOMPARE(names(host), kept ? QStringList({u"h1"_qs, u"h2"_qs}) : QStringList {u"h1"_qs});
        QCOMPARE(
            names(joined), kept ? QStringList({u"j1新"_qs, u"j2"_qs, u"j3"_qs}) : QStringList({u"j1"_qs, u"j2"_qs}));
        // No journal may be left beside the tables, whichever way the group ended.
        for (const QString &file : QDir(dir.path()).entryList(QDir::Files))
            QVERIFY2(file.endsWith(u".edb"_qs), qPrintable(file));
        // Each table goes on on its own.
        QVERIFY(joined.appendRecord({u"j4"_qs}));
        QVERIFY(host.appendRecord({u"h3"_qs}));
        RecordTable reread;
        QVERIFY(reread.openTable(base(u"joined-"_qs + ending)));
        // Three records and j4 make 4 when the group was kept; otherwise j1, j2 and j4 make 3.
        QCOMPARE(reread.recordCount(), kept ? 4 : 3);
        reread.gotoRecord(3);
        // Record 3 is j3 with its picture if the group was kept, and otherwise j4, which was added
        // without one.
        QCOMPARE(reread.readField(3).toByteArray(), kept ? QByteArray("picture") : QByteArray());
    }

    // A group over the same two tables made inside one joins it, as the one-table form does: the writes
    // are kept only when both commit.
    void groupInsideTheSameGroupJoinsIt_data()
    {
        // The writes stay only in the first row; a missing commit at either level undoes them all.
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::newRow("both commit") << true << true;
        QTest::newRow("inner not committed") << false << true;
        QTest::newRow("outer not committed") << true << false;
    }
    void groupInsideTheSameGroupJoinsIt()
    {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        RecordTable host;
        RecordTable joined;
        QVERIFY(makeTable(host, u"nhost-"_qs + tag, {u"h1"_qs}));
        QVERIFY(makeTable(joined, u"njoined-"_qs + tag, {u"j1"_qs}));
        {
            RecordTable::Transaction outer(host, joined);
            QVERIFY(host.appendRecord({u"h2"_qs}));
            {
                RecordTable::Transaction inner(host, joined);
                QVERIFY2(inner.isActive(), qPrintable(host.lastError()));
                QVERIFY(joined.appendRecord({u"j2"_qs}));
                QVERIFY(host.appendRecord({u"h3"_qs}));
                // Without this commit the inner group ends at the brace below and marks the outer
                // one as failed.
                if (innerCommits)
                    QVERIFY(inner.commit());
            }
            // Holds for all three rows: even an inner group that was not committed keeps its
            // writes readable until the outer one ends.
            QCOMPARE(names(joined), QStringList({u"j1"_qs, u"j2"_qs}));
            if (outerCommits)
                QCOMPARE(outer.commit(), innerCommits);
        }
        const bool kept = innerCommits && outerCommits;
        QCOMPARE(names(host), kept ? QStringList({u"h1"_qs, u"h2"_qs, u"h3"_qs}) : QStringList {u"h1"_qs});
        QCOMPARE(names(joined), kept ? QStringList({u"j1"_qs, u"j2"_qs}) : QStringList {u"j1"_qs});
        QVERIFY(joined.appendRecord({u"j3"_qs})); // each goes on on its own
        QVERIFY(host.appendRecord({u"h4"_qs}));
    }

    // A group that cannot span both tables is refused whole.
    void refusedGroupWritesNothing_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("the same table") << "same";
        QTest::newRow("host in a transaction") << "busy";
        QTest::newRow("joined table closed") << "closed";
        QTest::newRow("host's file held by another writer") << "locked";
    }
    void refusedGroupWritesNothing()
    {
        QFETCH(QString, why);
        // The zero milliseconds matter for the row in which another connection holds the host's
        // file: the test should not sit waiting for it.
        RecordTable host(std::chrono::milliseconds(0));
        RecordTable joined;
        QVERIFY(makeTable(host, u"rhost-"_qs + why, {u"h1"_qs}));
        QVERIFY(makeTable(joined, u"rjoined-"_qs + why, {u"j1"_qs}));
        // Kept in an optional so that it starts in one data row only and can be ended before the
        // final checks.
        std::optional<RecordTable::Transaction> outer;
        // A transaction over the host alone is already running, and a group over two tables cannot
        // join it.
        if (why == u"busy")
            outer.emplace(host);
        if (why == u"closed")
            joined.closeTable();
        sqlite3 *other = nullptr;
        if (why == u"locked") {
            host.gotoFirst();
            host.appendRecord({u"h0"_qs}); // the check before the first write is done
            QCOMPARE(sqlite3_open(base(u"rhost-locked.edb"_qs).toUtf8().constData(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, so the
            // host cannot start a transaction of its own.
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        {
            RecordTable::Transaction transaction(host, why == u"same" ? host : joined);
            QVERIFY(!transaction.isActive());
            // While a refused group is in scope, writes to its tables fail; otherwise a caller who
            // did not look at isActive() would write outside any group.
            QVERIFY(!host.appendRecord({u"h2"_qs}));
            // A closed table cannot be asked, and in the row with the same table twice the joined
            // one has no part in the group.
            if (joined.isOpen() && why != u"same")
                QVERIFY(!joined.appendRecord({u"j2"_qs}));
            QVERIFY(!transaction.commit());
            QVERIFY(!host.lastError().isEmpty());
        }
        // Ends the outer transaction without a commit, so that the host is read below as it stands
        // on its own.
        outer.reset();
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // h0 was written before the lock was taken and outside the group, so it stays.
        QCOMPARE(names(host), why == u"locked" ? QStringList({u"h1"_qs, u"h0"_qs}) : QStringList {u"h1"_qs});
        if (joined.isOpen())
            QCOMPARE(names(joined), QStringList {u"j1"_qs});
        QVERIFY(joined.isOpen() ? joined.appendRecord({u"j2"_qs}) : true); // and writes again afterwards
    }

    // A writer that dies amid a group leaves hot journals beside both files; each file opens as it was.
    void deathAmidTheGroupLeavesBothAsTheyWere()
    {
        {
            // Both tables close at the end of this block, so the bytes taken below are those of
            // files at rest.
            RecordTable host;
            RecordTable joined;
            QVERIFY(makeTable(host, u"dhost"_qs, {u"h1"_qs}));
            QVERIFY(makeTable(joined, u"djoined"_qs, {u"j1"_qs}));
        }
        const QString hostFile = base(u"dhost.edb"_qs);
        const QString joinedFile = base(u"djoined.edb"_qs);
        const QByteArray hostBefore = fileBytes(hostFile);
        const QByteArray joinedBefore = fileBytes(joinedFile);
        // An open SQLite connection must not be carried across a fork. The parent has none here,
        // and the child opens its own.
        const pid_t child = fork();
        if (child == 0) {
            RecordTable host;
            RecordTable joined;
            bool written = host.openTable(hostFile) && joined.openTable(joinedFile);
            // Each table is to get 40 pictures of 512 KiB, about 20 MiB a file.
            RecordTable::Transaction transaction(host, joined);
            // More than the page cache holds: pages of both files change before the commit, which never comes.
            for (int i = 0; written && i < 40; ++i)
                written = joined.appendRecord({u"j"_qs, 1.0, QByteArray(512 * 1024, 'x')})
                    && host.appendRecord({u"h"_qs, 1.0, QByteArray(512 * 1024, 'y')});
            // _exit runs no destructors, so the transaction is not rolled back and the files stay
            // as a sudden death leaves them. The exit code tells the parent whether all writes
            // went through.
            _exit(written ? 0 : 1);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Without a journal left behind there would be nothing to recover, and the checks below
        // would prove little.
        QVERIFY(QFile::exists(joinedFile + u"-journal"_qs));

        RecordTable joined;
        // The joined table is opened first and without its host: each file must recover by its own
        // journal.
        QVERIFY2(joined.openTable(joinedFile), qPrintable(joined.lastError()));
        QCOMPARE(names(joined), QStringList {u"j1"_qs});
        RecordTable host;
        QVERIFY2(host.openTable(hostFile), qPrintable(host.lastError()));
        QCOMPARE(names(host), QStringList {u"h1"_qs});
        joined.closeTable();
        host.closeTable();
        for (const QString &file : QDir(dir.path()).entryList(QDir::Files))
            QVERIFY2(file.endsWith(u".edb"_qs), qPrintable(file));
        // Equal bytes show more than equal records: the recovery has also taken back the growth of
        // the files.
        QCOMPARE(fileBytes(joinedFile), joinedBefore);
        QCOMPARE(fileBytes(hostFile), hostBefore);
    }
};

TOLVANE_TEST(JointTransactionTest)
#include "JointTransactionTest.moc"

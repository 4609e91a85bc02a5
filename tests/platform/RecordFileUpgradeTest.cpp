/*
 * Checks that opening a table file of layout 1 turns it into layout 2 without changing what its
 * records read as, and that a file which cannot be written is refused with its bytes as they were.
 * makeEarlierFile writes a table through RecordTable, moves the Bytes values back into the records
 * with SQL and returns the values read beforehand. The upgrade test compares these with a fresh
 * open; the refusal test puts the old file where writing fails and compares its bytes and the
 * folder listing.
 */
#include "FileBytes.h"
#include "FullDisk.h"
#include "ReadOnlyFolder.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sqlite3.h>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Two Bytes fields among the others, so that the bytes of each land under its own number.
const QList<FieldSpec> &upgradeFields()
{
    static const QList<FieldSpec> fields {
        {QStringLiteral("编号"), FieldType::Integer},
        {QStringLiteral("图片"), FieldType::Bytes},
        {QStringLiteral("事由"), FieldType::Text, 20},
        {QStringLiteral("金额"), FieldType::Single},
        {QStringLiteral("日期"), FieldType::DateTime},
        {QStringLiteral("附件"), FieldType::Bytes},
    };
    return fields;
}

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Runs the statements on the file; the first result column of the last row, if any, as an integer.
qint64 runSql(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    // Starts at -1, so a missing row, a NULL or a failed open gives -1, which no count can be.
    // sqlite3_close is called after a failed open as well, since SQLite may hand out a handle even
    // then.
    qint64 result = -1;
    if (sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.constData(),
            [](void *out, int, char **values, char **) {
                *static_cast<qint64 *>(out) = values[0] ? QByteArray(values[0]).toLongLong() : -1;
                // Zero tells sqlite3_exec to go on; each further row overwrites the result, so the
                // last one remains.
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

// Every field of every record.
QList<QVariantList> contents(RecordTable &table)
{
    QList<QVariantList> records;
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
        QVariantList values;
        for (int field = 1; field <= upgradeFields().size(); ++field)
            values << table.readField(field);
        records << values;
    }
    return records;
}

} // namespace

class RecordFileUpgradeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes a table as the current build does and turns it into the earlier layout, in which the bytes of
    // Bytes fields stood in the records' own columns (an empty value as empty bytes) and there was no blobs
    // table. Returns what every record reads as.
    QList<QVariantList> makeEarlierFile(const QString &base)
    {
        const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
        RecordTable table;
        // A failure returns an empty list, which the callers can tell from the four records they
        // expect.
        if (!RecordTable::createTable(base, upgradeFields()) || !table.openTable(base))
            return {};
        // The records cover a value far larger than a database page, an empty one, bytes with
        // NULs, and a record given only three values.
        const QList<QVariantList> records {
            {1, noise(300'000), QStringLiteral("大图"), 12.5f, day, QByteArray("附件一")},
            {2, QByteArray(), QStringLiteral("无图"), -3.0f, day, noise(17)},
            {3, QByteArray("\0\xff\0", 3), QStringLiteral("小图"), 0.0f, day.addDays(1), QByteArray()},
            {4, {}, QStringLiteral("未填")},
        };
        for (const QVariantList &values : records) {
            if (!table.appendRecord(values))
                return {};
        }
        const QList<QVariantList> readBack = contents(table);
        table.closeTable();
        // One SQL transaction, the version mark included. A subquery that finds no row yields
        // NULL, so record 2 is given its empty bytes explicitly. The table has been read and
        // closed before this, so it never sees the old layout.
        runSql(base + QStringLiteral(".edb"),
            "BEGIN;"
            "UPDATE records SET c2=(SELECT data FROM blobs WHERE recno=records.recno AND field=2),"
            " c6=(SELECT data FROM blobs WHERE recno=records.recno AND field=6);"
            "UPDATE records SET c2=x'' WHERE recno=2;"
            "DROP TABLE blobs; PRAGMA user_version=1; COMMIT");
        return readBack;
    }

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void earlierFileIsUpgradedAndReadsTheSame()
    {
        const QString base = dir.filePath(QStringLiteral("账套"));
        const QString path = base + QStringLiteral(".edb");
        const QList<QVariantList> expected = makeEarlierFile(base);
        QCOMPARE(expected.size(), 4);
        // Makes sure that the file really carries the old version mark; otherwise the open below
        // would have nothing to upgrade.
        QCOMPARE(runSql(path, "PRAGMA user_version"), 1);

        RecordTable table;
        QVERIFY2(table.openTable(base), qPrintable(table.lastError()));
        QCOMPARE(table.recordCount(), qint64(4));
        QCOMPARE(contents(table), expected);

        // Rewrites and appends land in the new layout and read back after reopening.
        const QByteArray picture = noise(5000);
        table.gotoFirst();
        // Only three values are given, so field 6 has to keep its upgraded bytes; expected[0][5]
        // is that field, as the list counts from 0.
        QVERIFY(table.rewriteRecord({1, picture, QStringLiteral("换图")}));
        QVERIFY(table.appendRecord({5, QByteArray("新"), QStringLiteral("新增")}));
        table.closeTable();
        QVERIFY(table.openTable(base));
        table.gotoFirst();
        QCOMPARE(table.readField(2).toByteArray(), picture);
        QCOMPARE(table.readField(3).toString(), QStringLiteral("换图"));
        QCOMPARE(table.readField(6), expected[0][5]);
        table.gotoRecord(5);
        QCOMPARE(table.readField(2).toByteArray(), QByteArray("新"));
        table.closeTable();

        QCOMPARE(runSql(path, "PRAGMA user_version"), 2);
        // After the upgrade the records' own columns are NULL for both Bytes fields, and blobs has
        // no row of zero length.
        QCOMPARE(runSql(path, "SELECT count(*) FROM records WHERE c2 IS NOT NULL OR c6 IS NOT NULL"), 0);
        QCOMPARE(runSql(path, "SELECT count(*) FROM blobs WHERE length(data)=0"), 0);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }

    void earlierFileThatCannotBeWrittenIsRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only file") << "file";
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("full disk") << "full"; // the upgrade fails amid its writes
    }

    void earlierFileThatCannotBeWrittenIsRefusedUntouched()
    {
        QFETCH(QString, kind);
        const QString made = dir.filePath(QStringLiteral("旧账"));
        QVERIFY(!makeEarlierFile(made).isEmpty());
        const QByteArray before = fileBytes(made + QStringLiteral(".edb"));
        // The data rows share this name and createTable refuses an existing file, so the file goes
        // as soon as its bytes are in hand.
        QVERIFY(QFile::remove(made + QStringLiteral(".edb")));

        QTemporaryDir holder;
        const QString folder = holder.filePath(QStringLiteral("只读"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/旧账.edb");
        // The superuser writes wherever permissions forbid it: for it both read-only cases are a read-only mount.
        std::optional<ReadOnlyFolder> readOnly;
        // Both optionals are declared after holder and so destroyed before it: what was set up on
        // the folder ends before the folder is deleted.
        std::optional<FullDisk> full;
        if (kind == u"full") {
            full.emplace(folder);
            if (!full->isMounted())
                QSKIP(qPrintable(full->why()));
            writeBytes(path, before);
            // The disk is filled only once the old file is on it; the other way round the file
            // would find no room.
            QVERIFY(full->fill());
        } else if (kind == u"file" && geteuid() != 0) {
            writeBytes(path, before);
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        } else {
            readOnly.emplace(folder, QMap<QString, QByteArray> {{QStringLiteral("旧账.edb"), before}});
            if (!readOnly->isReadOnly())
                QSKIP(qPrintable(readOnly->why()));
        }
        // Listed after the setup, so that files put there by the helpers count as present
        // beforehand.
        const QStringList filesBefore = QDir(folder).entryList(QDir::Files);

        RecordTable table;
        QVERIFY(!table.openTable(path));
        QVERIFY(!table.isOpen());
        QVERIFY2(table.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(table.lastError()));
        QVERIFY2(table.lastError().contains(QStringLiteral("早先版本")), qPrintable(table.lastError()));
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), filesBefore);
    }
};

TOLVANE_TEST(RecordFileUpgradeTest)
#include "RecordFileUpgradeTest.moc"

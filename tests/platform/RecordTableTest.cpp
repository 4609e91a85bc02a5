/*
 * Checks RecordTable against real files: numbering, typed values, text limits, moving, scanning,
 * copying, groups of writes, and its behaviour with damaged, read-only or busy files. Tests
 * typically build a table through makeTable, act on it, and then reopen the file or read it
 * through a second object, so that stored values are told from cached ones. Where another program
 * or an unusual file state is needed, raw SQLite calls or bytes written directly supply it. The
 * tests share one temporary directory, so file names must not repeat between tests or between data
 * rows.
 */
#include "platform/RecordTable.h"
#include "FileBytes.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <chrono>
#include <span>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// Number, reason (10 GBK bytes), amount, date, picture, note (4 bytes).
const QList<FieldSpec> &testFields()
{
    // RecordTable numbers fields from 1, so the reason is field 2 but index 1 of this list and of
    // a record's values.
    static const QList<FieldSpec> fields {
        {QStringLiteral("编号"), FieldType::Integer},
        {QStringLiteral("事由"), FieldType::Text, 10},
        {QStringLiteral("金额"), FieldType::Single},
        {QStringLiteral("日期"), FieldType::DateTime},
        {QStringLiteral("图片"), FieldType::Bytes},
        {QStringLiteral("备注"), FieldType::Text, 4},
    };
    return fields;
}

// A failed QCOMPARE here leaves only this helper; the calling test goes on, though it is marked as
// failed.
void runSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Gives the first three values alone; date, picture and note are left out and read as empty.
QVariantList record(qlonglong number, const QString &reason, float amount = 0)
{
    return {number, reason, amount};
}

} // namespace

class RecordTableTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString base(const QString &name) const { return dir.filePath(name); }

    // A fresh table "<name>.edb" with the test fields, open in table.
    bool makeTable(RecordTable &table, const QString &name, const QList<QVariantList> &records = {})
    {
        QString error;
        if (!RecordTable::createTable(base(name), testFields(), &error)) {
            qWarning() << error;
            return false;
        }
        if (!table.openTable(base(name)))
            return false;
        // Each append makes the new record the current one, so a table made with records stands on
        // its last; tests that need another position have to move first.
        for (const QVariantList &values : records) {
            if (!table.appendRecord(values))
                return false;
        }
        return true;
    }

    // Leaves the table past its end, so callers have to move before they read a field again.
    static QStringList column(RecordTable &table, int number)
    {
        QStringList values;
        for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords())
            values << table.readField(number).toString();
        return values;
    }

private slots:
    void init() { QVERIFY(dir.isValid()); }

    void appendNumbersRecordsInOrderAndKeepsThem()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("append")));
        QCOMPARE(table.fields(), testFields());
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(table.appendRecord(record(n * 10, QStringLiteral("第%1笔").arg(n))));
            QCOMPARE(table.recordNumber(), qint64(n));
            QCOMPARE(table.recordCount(), qint64(n));
        }
        table.closeTable();
        QVERIFY(!table.isOpen());

        // The name is now given with its ending: tableName returns it as passed, and filePath does
        // not get a second .edb.
        QVERIFY(table.openTable(base(QStringLiteral("append.edb"))));
        QCOMPARE(table.tableName(), base(QStringLiteral("append.edb")));
        QCOMPARE(table.filePath(), base(QStringLiteral("append.edb")));
        QCOMPARE(table.recordCount(), qint64(3));
        QCOMPARE(column(table, 2),
            (QStringList {QStringLiteral("第1笔"), QStringLiteral("第2笔"), QStringLiteral("第3笔")}));
        table.gotoRecord(2);
        QCOMPARE(table.readField(QStringLiteral("编号")), QVariant(qlonglong(20)));
        // Values left out read as the fields' empty values.
        QCOMPARE(table.readField(4).toDateTime(), QDateTime());
        QCOMPARE(table.readField(5).toByteArray(), QByteArray());
        QCOMPARE(table.readField(6).toString(), QString());
        // An empty list is a valid record of empty values and still takes the next number, 4.
        QVERIFY(table.appendRecord({}));
        QCOMPARE(table.recordNumber(), qint64(4));
    }

    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QDateTime when(QDate(2021, 3, 1), QTime(13, 45, 59));
        // This is 2^53 + 1, which a double cannot hold: a detour through one would give
        // 9007199254740992.
        QTest::newRow("integer") << 1 << QVariant(qlonglong(9007199254740993)) << QVariant(qlonglong(9007199254740993));
        QTest::newRow("integer from text") << 1 << QVariant(QStringLiteral(" 42")) << QVariant(qlonglong(42));
        // Truncation goes towards zero: -2.7 gives -2, where rounding down would give -3.
        QTest::newRow("integer truncated") << 1 << QVariant(-2.7) << QVariant(qlonglong(-2));
        QTest::newRow("integer empty") << 1 << QVariant() << QVariant(qlonglong(0));
        QTest::newRow("single 0.1") << 3 << QVariant(0.1f) << QVariant(0.1f);
        QTest::newRow("single 123456.79") << 3 << QVariant(123456.79f) << QVariant(123456.79f);
        // The double 0.1 is narrowed to the field's float, so what comes back is 0.1f and not the
        // double 0.1.
        QTest::newRow("single from double") << 3 << QVariant(0.1) << QVariant(0.1f);
        QTest::newRow("date-time") << 4 << QVariant(when) << QVariant(when);
        QTest::newRow("date-time ms") << 4 << QVariant(when.addMSecs(321)) << QVariant(when.addMSecs(321));
        // QDateTime compares moments, so this row shows that the instant survives, whichever time
        // zone the result is given in.
        QTest::newRow("date-time in UTC") << 4 << QVariant(when.toUTC()) << QVariant(when);
        QTest::newRow("date") << 4 << QVariant(QDate(2021, 3, 1))
                              << QVariant(QDateTime(QDate(2021, 3, 1), QTime(0, 0)));
        QTest::newRow("date-time empty") << 4 << QVariant(QDateTime()) << QVariant(QDateTime());
        QTest::newRow("text") << 2 << QVariant(QStringLiteral("现金a1")) << QVariant(QStringLiteral("现金a1"));
        QTest::newRow("text from number") << 2 << QVariant(12) << QVariant(QStringLiteral("12"));
        QTest::newRow("bytes with NULs") << 5 << QVariant(QByteArray("\0a\0\xff", 4))
                                         << QVariant(QByteArray("\0a\0\xff", 4));
        QTest::newRow("bytes empty") << 5 << QVariant(QByteArray()) << QVariant(QByteArray());
        QTest::newRow("bytes large") << 5 << QVariant(QByteArray(300000, '\x7f'))
                                     << QVariant(QByteArray(300000, '\x7f'));
    }

    void valuesReadBackAsWritten()
    {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QString name = QStringLiteral("value-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        {
            // This table is destroyed at the end of the block, so the second part reads both
            // records through a fresh open.
            RecordTable table;
            QVERIFY(makeTable(table, name));
            // Six empty values with only the tested one set; the index is one less than the field
            // number.
            QVariantList values(testFields().size());
            values[field - 1] = value;
            QVERIFY2(table.appendRecord(values), qPrintable(table.lastError()));
            QCOMPARE(table.readField(field), expected);
            // The same value through writeField on a second record.
            QVERIFY(table.appendRecord({}));
            QVERIFY2(table.writeField(field, value), qPrintable(table.lastError()));
        }
        RecordTable table;
        QVERIFY(table.openTable(base(name)));
        for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
            const QVariant read = table.readField(field);
            // QVariant's comparison converts between numeric types, so the type is checked on its
            // own: a double 42 would otherwise pass for the integer 42.
            QCOMPARE(read.metaType(), expected.metaType());
            QCOMPARE(read, expected);
        }
    }

    void wrongValuesAreRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("integer from words") << 1 << QVariant(QStringLiteral("十二"));
        QTest::newRow("single from words") << 3 << QVariant(QStringLiteral("abc"));
        QTest::newRow("date-time from words") << 4 << QVariant(QStringLiteral("昨天"));
    }

    void wrongValuesAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("wrong-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
            {record(1, QStringLiteral("a"))}));
        QVariantList values(testFields().size());
        values[field - 1] = value;
        // The refused append leaves record 1 as the current one, so writeField is tried on that
        // record. Afterwards both the count and the first field must be unchanged.
        QVERIFY(!table.appendRecord(values));
        QVERIFY(!table.lastError().isEmpty());
        QVERIFY(!table.writeField(field, value));
        QCOMPARE(table.recordCount(), qint64(1));
        QCOMPARE(table.readField(1), QVariant(qlonglong(1)));
    }

    void textLengthCountsGbkBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ten ASCII") << QStringLiteral("1234567890") << true;
        QTest::newRow("eleven ASCII") << QStringLiteral("12345678901") << false;
        QTest::newRow("five Chinese") << QStringLiteral("现金收入款") << true;
        QTest::newRow("six Chinese") << QStringLiteral("现金收入款项") << false;
        // Chinese characters take two bytes and ASCII one: 3 * 2 + 3 = 9 here and 4 * 2 + 3 = 11
        // in the next row, against the limit of 10.
        QTest::newRow("mixed nine") << QStringLiteral("现a金b收c") << true;
        QTest::newRow("mixed eleven") << QStringLiteral("现a金b收c入") << false;
        QTest::newRow("full-width five") << QStringLiteral("，。：（）") << true;
        // The middle dot is outside ASCII and takes two bytes in GBK: five make 10, which fits,
        // and six make 12, which does not.
        QTest::newRow("middle dots five") << QStringLiteral("·····") << true;
        QTest::newRow("middle dots six") << QStringLiteral("······") << false;
    }

    void textLengthCountsGbkBytes()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("gbk-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
            {record(1, QStringLiteral("old"))}));
        // The write goes to record 1, and the append makes record 2 if the text fits. If it does
        // not, both fail, the count stays 1 and record 1 keeps its old text.
        QCOMPARE(table.writeField(2, text), fits);
        QCOMPARE(table.appendRecord(record(2, text)), fits);
        QCOMPARE(table.recordCount(), qint64(fits ? 2 : 1));
        table.gotoFirst();
        QCOMPARE(table.readField(2).toString(), fits ? text : QStringLiteral("old"));
        // The message has to outlast the successful move and read above, and it names the field
        // whose limit was passed.
        if (!fits)
            QVERIFY2(table.lastError().contains(QStringLiteral("事由")), qPrintable(table.lastError()));
    }

    void rewriteKeepsOmittedAndNullValues()
    {
        RecordTable table;
        const QVariantList first {1, QStringLiteral("旧事由"), 5.5f, QDateTime(QDate(2020, 1, 2), QTime(0, 0)),
            QByteArray("pic"), QStringLiteral("备")};
        QVERIFY(makeTable(table, QStringLiteral("rewrite"), {first, record(2, QStringLiteral("b"))}));
        table.gotoFirst();
        QCOMPARE(table.readField(2).toString(), QStringLiteral("旧事由"));
        // An invalid QVariant and a value missing from the end of the list both mean that the
        // field keeps what it has. This call therefore changes the reason alone, and the one with
        // a single 7 only the number.
        QVERIFY(table.rewriteRecord({QVariant(), QStringLiteral("新事由"), QVariant(), QVariant(), QVariant()}));
        QCOMPARE(table.readField(2).toString(), QStringLiteral("新事由"));
        QVERIFY(table.rewriteRecord({7}));
        QVERIFY(table.writeField(QStringLiteral("备注"), QStringLiteral("删除")));
        table.closeTable();

        QVERIFY(table.openTable(base(QStringLiteral("rewrite"))));
        // Number and reason come from the two rewrites and the note from writeField, its two
        // characters just filling four GBK bytes. Amount, date and picture are still those the
        // record was made with.
        const QVariantList expected {
            qlonglong(7), QStringLiteral("新事由"), 5.5f, first[3], first[4], QStringLiteral("删除")};
        table.gotoFirst();
        for (int n = 1; n <= expected.size(); ++n)
            QCOMPARE(table.readField(n), expected[n - 1]);
        table.skipRecords();
        QCOMPARE(table.readField(2).toString(), QStringLiteral("b"));
        QVERIFY(!table.writeField(QStringLiteral("没有"), 1));
    }

    void renamedFieldReadsByPositionAndNewName()
    {
        RecordTable table;
        QVERIFY(makeTable(
            table, QStringLiteral("rename"), {record(1, QStringLiteral("a")), record(2, QStringLiteral("b"))}));
        table.gotoRecord(2);
        QVERIFY(table.renameField(2, QStringLiteral("工商银行收")));
        QCOMPARE(table.readField(QStringLiteral("工商银行收")).toString(), QStringLiteral("b"));
        // Zero means that no field has this name; real field numbers start at 1.
        QCOMPARE(table.fieldNumber(QStringLiteral("事由")), 0);
        table.closeTable();
        QVERIFY(table.openTable(base(QStringLiteral("rename"))));
        QCOMPARE(table.fieldNumber(QStringLiteral("工商银行收")), 2);
        // Renaming changes the name alone: the limit of 10 bytes is still there after reopening.
        QCOMPARE(table.fields()[1].maxLength, 10);
        QCOMPARE(column(table, 2), (QStringList {u"a"_qs, u"b"_qs}));
        table.gotoFirst();
        QCOMPARE(table.readField(QStringLiteral("工商银行收")).toString(), QStringLiteral("a"));
        // Two fields may end up with one name; the name finds the first.
        QVERIFY(table.renameField(6, QStringLiteral("工商银行收")));
        QCOMPARE(table.fieldNumber(QStringLiteral("工商银行收")), 2);
        // The table has six fields, so 7 names none.
        QVERIFY(!table.renameField(7, QStringLiteral("x")));
    }

    void copyTakesTheMatchingRecordsInOrder()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("source")));
        for (int n = 1; n <= 600; ++n) {
            const QByteArray picture = n % 100 == 0 ? QByteArray(5000, char(n)) : QByteArray();
            QVERIFY(table.appendRecord({n, QStringLiteral("第%1").arg(n), float(n % 7), QVariant(), picture}));
        }
        QVERIFY(table.renameField(2, QStringLiteral("说明")));
        table.gotoRecord(42);
        // The condition takes no argument and reads the table's current record, so copyRecordsTo
        // has to move this table while it asks. Record 42 must be current again afterwards.
        const auto big = [&] { return table.readField(3).toFloat() >= 6; };
        QVERIFY(table.copyRecordsTo(base(QStringLiteral("copy")), big));
        QCOMPARE(table.recordNumber(), qint64(42));
        // The copy above was named without the ending and made copy.edb, so this name means the
        // same file and is refused as existing.
        QVERIFY(!table.copyRecordsTo(base(QStringLiteral("copy.edb"))));
        QVERIFY(!table.lastError().isEmpty());
        QVERIFY(table.copyRecordsTo(base(QStringLiteral("all.edb"))));

        RecordTable copy;
        QVERIFY(copy.openTable(base(QStringLiteral("copy.edb"))));
        QCOMPARE(copy.fields(), table.fields());
        // Amounts are n % 7, so the records 6, 13 and so on up to 594 match: (594 - 6) / 7 + 1 =
        // 85.
        QCOMPARE(copy.recordCount(), qint64(85));
        qint64 expectedNumber = 1;
        for (copy.gotoFirst(); !copy.isPastEnd(); copy.skipRecords(), ++expectedNumber) {
            QCOMPARE(copy.recordNumber(), expectedNumber);
            const qlonglong original = copy.readField(1).toLongLong();
            QCOMPARE(original % 7, 6);
            QCOMPARE(copy.readField(QStringLiteral("说明")).toString(), QStringLiteral("第%1").arg(original));
            // Of the six records with a picture only number 300 matches, as 300 % 7 is 6. It
            // becomes record 43 of the copy and has to bring its bytes along.
            const QByteArray picture = original % 100 == 0 ? QByteArray(5000, char(original)) : QByteArray();
            QCOMPARE(copy.readField(5).toByteArray(), picture);
        }
        QVERIFY(copy.openTable(base(QStringLiteral("all"))));
        QCOMPARE(copy.recordCount(), qint64(600));
        copy.gotoRecord(500);
        QCOMPARE(copy.readField(5).toByteArray(), QByteArray(5000, char(500)));
    }

    void createRefusesExistingFilesAndBadFieldLists_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QList<FieldSpec>>("fields");
        QTest::newRow("existing file") << true << testFields();
        QTest::newRow("no fields") << false << QList<FieldSpec> {};
        QTest::newRow("duplicate names") << false
                                         << QList<FieldSpec> {{QStringLiteral("事由"), FieldType::Text, 4},
                                                {QStringLiteral("事由"), FieldType::Integer}};
    }

    void createRefusesExistingFilesAndBadFieldLists()
    {
        QFETCH(bool, existing);
        QFETCH(QList<FieldSpec>, fields);
        const QString path = base(QStringLiteral("create-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        const QByteArray before("not to be touched");
        if (existing)
            writeBytes(path + QStringLiteral(".edb"), before);
        QString error;
        QVERIFY(!RecordTable::createTable(path, fields, &error));
        QVERIFY(!error.isEmpty());
        // A refusal must neither create a file where there was none nor alter the one that was
        // there.
        QCOMPARE(QFile::exists(path + QStringLiteral(".edb")), existing);
        if (existing)
            QCOMPARE(fileBytes(path + QStringLiteral(".edb")), before);
    }

    void foreignAndDamagedFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens"); // damage among the records is met when they are read
        QTest::addColumn<bool>("checkedAhead");
        QTest::newRow("random bytes") << "random" << false << false;
        QTest::newRow("empty file") << "empty" << false << false;
        QTest::newRow("text file") << "text" << false << false;
        QTest::newRow("foreign SQLite") << "foreign" << false << false;
        QTest::newRow("foreign SQLite in WAL mode") << "wal" << false << false;
        QTest::newRow("our marks, other schema") << "marks" << false << false;
        QTest::newRow("truncated table") << "truncated" << false << false;
        QTest::newRow("cut short beside a journal with nothing to roll back") << "cut" << false << false;
        QTest::newRow("garbage records page") << "page" << true << false;
        QTest::newRow("garbage records page, checked ahead") << "page" << true << true;
    }

    void foreignAndDamagedFilesAreRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(bool, checkedAhead);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("账套.edb"));
        if (kind == u"random") {
            QByteArray noise(8192, '\0');
            for (char &c : noise)
                c = char(QRandomGenerator::global()->bounded(256));
            writeBytes(path, noise);
        } else if (kind == u"empty") {
            writeBytes(path, {});
        } else if (kind == u"text") {
            writeBytes(path, "编号,事由\n1,现金\n");
        } else if (kind == u"foreign") {
            runSql(path, "CREATE TABLE catalogue(x); INSERT INTO catalogue VALUES(1)");
        } else if (kind == u"wal") {
            // Reading a WAL database can make SQLite put -wal and -shm files beside it, so for
            // this row the folder listing at the end matters as much as the file's bytes.
            runSql(path, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(1)");
        } else if (kind == u"marks") {
            // The file carries the marks and a table named records, but not the columns of a real
            // one, so the marks alone must not be enough to open it.
            runSql(path,
                "PRAGMA application_id=1416588406; PRAGMA user_version=1;"
                "CREATE TABLE records(recno INTEGER PRIMARY KEY, c1)");
        } else {
            RecordTable table;
            QVERIFY(RecordTable::createTable(folder.filePath(QStringLiteral("账套")), testFields()));
            QVERIFY(table.openTable(path));
            // One group for the 2000 appends spares a separate commit to disk for each of them.
            RecordTable::Transaction transaction(table);
            for (int n = 0; n < 2000; ++n)
                QVERIFY(table.appendRecord(record(n, QStringLiteral("事由%1").arg(n))));
            QVERIFY(transaction.commit());
            table.closeTable();
            QByteArray bytes = fileBytes(path);
            // The SQLite header keeps the page count in bytes 28 to 31, high byte first, so
            // raising byte 31 by one claims a page that is not there. For the garbage page the
            // divisions round down to the start of a page: in a file of 21 pages, 21 / 2 gives
            // index 10 and so offset 40960.
            if (kind == u"truncated")
                bytes.truncate(bytes.size() / 2);
            else if (kind == u"cut") // by one page, which held nothing yet: the header counts one page more
                bytes[31] = char(bytes.at(31) + 1);
            else // a page amid the records, which only a check of every page finds
                bytes.replace(bytes.size() / 4096 / 2 * 4096, 4096, QByteArray(4096, '\xff'));
            writeBytes(path, bytes);
            // Written before the folder is listed, so the refusal has to leave this journal in
            // place as well.
            if (kind == u"cut")
                writeBytes(path + QStringLiteral("-journal"), QByteArray(512, '\0'));
        }
        const QByteArray before = fileBytes(path);
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

        RecordTable table;
        QCOMPARE(table.openTable(path), opens);
        QCOMPARE(table.isOpen(), opens);
        // Asks for the whole check before a write needs it; everything below has to come out the
        // same as without this call.
        if (checkedAhead)
            table.checkAheadOfWrites();
        if (opens) {
            const std::array<int, 1> reason {2};
            qint64 seen = 0;
            // The scan hands over records until it meets the bad page and then returns false, so
            // fewer than all have been seen and the error speaks of damage.
            QVERIFY(!table.scanTextFields(1, table.recordCount(), reason, [&](qint64, auto) { ++seen; }));
            QVERIFY(seen < table.recordCount());
            QVERIFY(table.lastError().contains(QStringLiteral("已损坏")));
            // The first write checks the whole file and refuses; so do all later ones.
            QVERIFY(!table.appendRecord({1}));
            table.gotoFirst();
            QVERIFY(!table.rewriteRecord({2}));
            // A group cannot begin on a file found damaged, so it is inactive from the start and
            // its commit reports failure.
            RecordTable::Transaction transaction(table);
            QVERIFY(!transaction.isActive());
            QVERIFY(!transaction.commit());
        }
        QVERIFY2(table.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(table.lastError()));
        // Fails in either case: no table is open, or the open one has been found damaged.
        QVERIFY(!table.appendRecord({1}));
        table.closeTable();
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    }

    void missingFileIsNotCreated()
    {
        RecordTable table;
        // By default sqlite3_open creates a missing file, so the test looks for one under both
        // names, with the ending and without.
        QVERIFY(!table.openTable(base(QStringLiteral("没有"))));
        QVERIFY(table.lastError().contains(QStringLiteral("没有.edb")));
        QVERIFY(!QFile::exists(base(QStringLiteral("没有.edb"))));
        QVERIFY(!QFile::exists(base(QStringLiteral("没有"))));
    }

    void failedOpenClosesThePreviousTable()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("previous"), {record(1, QStringLiteral("a"))}));
        // A failed open does not fall back to the table open before; otherwise the next append
        // would land in a file the caller had meant to leave.
        QVERIFY(!table.openTable(base(QStringLiteral("absent"))));
        QVERIFY(!table.isOpen());
        QVERIFY(!table.appendRecord(record(2, QStringLiteral("b"))));
        QVERIFY(table.openTable(base(QStringLiteral("previous"))));
        QCOMPARE(table.recordCount(), qint64(1));
    }

    void readOnlyFileOpensForReading()
    {
        if (geteuid() == 0)
            QSKIP("the superuser writes to write-protected files");
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("readonly"), {record(1, QStringLiteral("a"))}));
        table.closeTable();
        const QString path = base(QStringLiteral("readonly.edb"));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        const QByteArray before = fileBytes(path);
        // The open succeeds although the file cannot be written. The refusal comes with the
        // writes, and the current record goes on reading as before.
        QVERIFY(table.openTable(path));
        table.gotoFirst();
        QCOMPARE(table.readField(2).toString(), QStringLiteral("a"));
        QVERIFY(!table.appendRecord(record(2, QStringLiteral("b"))));
        QVERIFY(!table.writeField(2, QStringLiteral("c")));
        QVERIFY(!table.lastError().isEmpty());
        QCOMPARE(table.readField(2).toString(), QStringLiteral("a"));
        QCOMPARE(fileBytes(path), before);
    }

    void transactionsAreAllOrNothing_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("committed") << "commit" << true;
        QTest::newRow("no commit") << "none" << false;
        QTest::newRow("failed write midway") << "failure" << false;
        QTest::newRow("failed inner group") << "inner" << false;
    }

    void transactionsAreAllOrNothing()
    {
        QFETCH(QString, ending);
        QFETCH(bool, kept);
        const QString name = QStringLiteral("tx-%1").arg(ending);
        RecordTable table;
        QVERIFY(makeTable(table, name, {record(1, QStringLiteral("a")), record(2, QStringLiteral("b"))}));
        table.gotoFirst();
        QCOMPARE(table.readField(2).toString(), QStringLiteral("a"));
        {
            // A write, an append and a rename go into one group, so its ending has to keep or undo
            // values, record count and field names together.
            RecordTable::Transaction transaction(table);
            QVERIFY(transaction.isActive());
            QVERIFY(table.writeField(2, QStringLiteral("changed")));
            QVERIFY(table.appendRecord(record(3, QStringLiteral("c"))));
            QVERIFY(table.renameField(2, QStringLiteral("改名")));
            if (ending == u"failure") {
                // Nine Chinese characters make 18 GBK bytes, over the limit of 10. The refused
                // write ends the whole group, so even the valid append after it fails.
                QVERIFY(!table.appendRecord(record(4, QStringLiteral("超过十个字节的事由"))));
                QVERIFY(!transaction.isActive());
                QVERIFY(!table.appendRecord(record(5, QStringLiteral("e")))); // the group is already lost
            } else if (ending == u"inner") {
                // The inner group is left without a commit at the end of this block. Its record
                // can still be read afterwards, but the outer commit then fails and nothing of
                // either group is kept.
                RecordTable::Transaction inner(table);
                QVERIFY(inner.isActive());
                QVERIFY(table.appendRecord(record(4, QStringLiteral("d"))));
            }
            // Until the outer group object is gone, reads still show the group's own writes, even
            // after one of them has failed.
            QCOMPARE(table.readField(2).toString(), ending == u"inner" ? QStringLiteral("d") : QStringLiteral("c"));
            // Without a commit, the end of the block undoes the group.
            if (ending != u"none")
                QCOMPARE(transaction.commit(), kept);
        }
        const QStringList expected
            = kept ? QStringList {u"changed"_qs, u"b"_qs, u"c"_qs} : QStringList {u"a"_qs, u"b"_qs};
        QCOMPARE(table.recordCount(), qint64(expected.size()));
        QCOMPARE(column(table, 2), expected);
        QCOMPARE(table.fieldNumber(QStringLiteral("事由")), kept ? 0 : 2);
        table.closeTable();
        QVERIFY(!QFile::exists(base(name + QStringLiteral(".edb-journal"))));
        QVERIFY(table.openTable(base(name)));
        QCOMPARE(column(table, 2), expected);
        QVERIFY(table.appendRecord({}));
        // Undone appends leave no gap in the numbers: the next record is 4 after the commit and 3
        // otherwise.
        QCOMPARE(table.recordNumber(), qint64(expected.size() + 1));
    }

    // What a write cut off early leaves beside a table: a journal whose header is still zero (SQLite writes
    // it when it syncs the journal, before the table's file changes), or an empty one. Neither holds
    // anything to roll back, and opening the table to write removes it. The journal of a write that another
    // connection has going on looks the same, and stays.
    void journalWithNothingToRollBackIsRemoved_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("removed");
        QTest::newRow("zeroed header") << "zeroed" << true;
        QTest::newRow("empty file") << "empty" << true;
        QTest::newRow("of a write going on elsewhere") << "live" << false;
    }

    void journalWithNothingToRollBackIsRemoved()
    {
        QFETCH(QString, journal);
        QFETCH(bool, removed);
        const QString name = QStringLiteral("journal-") + journal;
        {
            RecordTable made;
            QVERIFY(makeTable(made, name, {record(1, QStringLiteral("a")), record(2, QStringLiteral("b"))}));
        }
        const QString file = base(name) + QStringLiteral(".edb");
        const QString journalFile = file + QStringLiteral("-journal");
        sqlite3 *other = nullptr;
        if (journal == u"live") {
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock while others may still read. The small update
            // stays in this connection's cache, so the table's file is unchanged and only the
            // journal stands beside it.
            QCOMPARE(sqlite3_exec(
                         other, "BEGIN IMMEDIATE; UPDATE records SET c2='c' WHERE recno=2", nullptr, nullptr, nullptr),
                SQLITE_OK);
            // Makes sure that the journal of a running write begins like a left-over one, so that
            // its content alone cannot tell them apart.
            QCOMPARE(fileBytes(journalFile).left(8), QByteArray(8, '\0'));
        } else {
            writeBytes(journalFile, journal == u"zeroed" ? QByteArray(512, '\0') : QByteArray());
        }
        const QByteArray before = fileBytes(file);

        RecordTable table;
        QVERIFY2(table.openTable(base(name)), qPrintable(table.lastError()));
        QCOMPARE(QFile::exists(journalFile), !removed);
        QCOMPARE(fileBytes(file), before);
        QCOMPARE(column(table, 2), QStringList({u"a"_qs, u"b"_qs}));
        if (other) {
            // The commit needs the file free of readers, and no waiting time is set for this
            // connection. It works only if the open table holds no read lock once column() has
            // returned.
            QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
            QVERIFY(!QFile::exists(journalFile));
            QCOMPARE(column(table, 2), QStringList({u"a"_qs, u"c"_qs}));
        }
        QVERIFY2(table.appendRecord(record(3, QStringLiteral("d"))), qPrintable(table.lastError()));
        QVERIFY(!QFile::exists(journalFile));
    }

    // A writer that dies after its journal was synced and pages of the file were changed leaves a hot
    // journal: it is not removed, SQLite rolls it back, and the table opens as it was before that write.
    void hotJournalIsRolledBack()
    {
        const QString name = QStringLiteral("hot");
        {
            // Gone before the fork below, as an SQLite connection must not be carried into a child
            // process.
            RecordTable made;
            QVERIFY(makeTable(made, name));
            RecordTable::Transaction transaction(made);
            for (int n = 1; n <= 2000; ++n)
                QVERIFY(made.appendRecord(record(n, QStringLiteral("事由%1").arg(n))));
            QVERIFY(transaction.commit());
        }
        const QString file = base(name) + QStringLiteral(".edb");
        const QString journalFile = file + QStringLiteral("-journal");
        const QByteArray before = fileBytes(file);

        // The writer is a separate process because its death has to release the locks and still
        // leave the journal on the disk; closing the connection in an orderly way would roll the
        // change back.
        const pid_t child = fork();
        if (child == 0) {
            // A cache too small for the change makes SQLite sync the journal and write pages of the file
            // before the commit, which never comes.
            sqlite3 *db = nullptr;
            // Each of the 2000 texts grows to 300 characters, about 600 KB in all, against a cache
            // of 10 pages.
            const bool begun = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK
                && sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN; UPDATE records SET c2=printf('%.300c', 'x')", nullptr,
                       nullptr, nullptr)
                    == SQLITE_OK;
            // _exit ends the child at once, without the exit handlers and static destructors taken
            // over from the parent. The status tells the parent whether the change was made.
            _exit(begun ? 0 : 1);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // SQLite begins a valid rollback journal with these eight bytes. This check and the one
        // that the file has changed show that there is something to roll back; otherwise the test
        // could pass on an untouched table.
        const QByteArray journalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        QVERIFY(fileBytes(journalFile).startsWith(journalMagic));
        QVERIFY(fileBytes(file) != before);

        RecordTable table;
        QVERIFY2(table.openTable(base(name)), qPrintable(table.lastError()));
        QVERIFY(!QFile::exists(journalFile));
        QCOMPARE(fileBytes(file), before);
        table.gotoLast();
        QCOMPARE(table.readField(2).toString(), QStringLiteral("事由2000"));
    }

    void movesThroughRecords()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("moves")));
        // In an empty table gotoFirst and gotoLast both end past the end with number 0, and with
        // no current record both kinds of write fail.
        table.gotoFirst();
        QVERIFY(table.isPastEnd());
        QCOMPARE(table.recordNumber(), qint64(0));
        table.gotoLast();
        QVERIFY(table.isPastEnd());
        QVERIFY(!table.writeField(1, 1));
        QVERIFY(!table.rewriteRecord({1}));

        for (const char *reason : {"x", "y", "x", "z"})
            QVERIFY(table.appendRecord(record(0, QString::fromUtf8(reason))));
        table.gotoLast();
        QCOMPARE(table.recordNumber(), qint64(4));
        table.skipRecords(-1);
        QCOMPARE(table.recordNumber(), qint64(3));
        table.skipRecords(-2);
        QCOMPARE(table.recordNumber(), qint64(1));
        // One step back from record 1 gives number 0 without being past the end: a place before
        // the first record, from which skipping forward reaches record 1. Past the end the number
        // is 0 too, so only isPastEnd tells the two apart.
        table.skipRecords(-1);
        QCOMPARE(table.recordNumber(), qint64(0));
        QVERIFY(!table.isPastEnd());
        table.skipRecords();
        QCOMPARE(table.recordNumber(), qint64(1));
        for (qint64 outside : {qint64(0), qint64(5), qint64(-1)}) {
            table.gotoRecord(outside);
            QVERIFY(table.isPastEnd());
            QCOMPARE(table.recordNumber(), qint64(0));
        }
        // One step back from past the end is the last record, even when a number outside the table
        // led there.
        table.skipRecords(-1);
        QCOMPARE(table.recordNumber(), qint64(4));

        const auto isX = [&] { return table.readField(2).toString() == QLatin1String("x"); };
        table.gotoRecord(2);
        QVERIFY(table.findRecord(isX));
        QCOMPARE(table.recordNumber(), qint64(3));
        QVERIFY(table.findRecord(isX)); // the current record counts
        QCOMPARE(table.recordNumber(), qint64(3));
        table.skipRecords();
        // The search starts at record 4, whose text is z, and does not wrap round to the matches
        // before it.
        QVERIFY(!table.findRecord(isX));
        QVERIFY(table.isPastEnd());
    }

    // The bytes view a walk parses amounts from: the stored UTF-8 text, or nothing where readField would
    // give no text.
    void textBytesAreTheStoredText()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("bytes"),
            {record(1, QStringLiteral("收到水费")), {qlonglong(2), QString(), 0.5f, QDateTime(), QByteArray("x")}}));
        table.gotoFirst();
        // value_or puts a question mark in place of no value, so that a missing view cannot pass
        // for an empty text.
        QCOMPARE(table.readTextBytes(2).value_or("?").toByteArray(), QStringLiteral("收到水费").toUtf8());
        QVERIFY(!table.readTextBytes(1)); // an integer field
        QVERIFY(!table.readTextBytes(5)); // bytes
        QVERIFY(!table.readTextBytes(7));
        table.gotoLast();
        // An empty text is still a value: the view is there and has length 0, unlike for the
        // fields that are not text.
        QCOMPARE(table.readTextBytes(2).value_or("?").toByteArray(), QByteArray());
        table.skipRecords();
        QVERIFY(!table.readTextBytes(2));
        QVERIFY(!table.lastError().isEmpty());
    }

    void textFieldsScanInOrderOverTheRange()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("texts"),
            {record(1, QStringLiteral("甲")), record(2, QString()), record(3, QStringLiteral("丙")),
                {qlonglong(4), QStringLiteral("丁"), 0, QDateTime(), QByteArray(), QStringLiteral("备注")}}));
        table.gotoRecord(2);
        // The texts come in the order asked for and not in that of the table: texts[0] is the note
        // and texts[1] the reason.
        const std::array<int, 2> fields {6, 2};
        QStringList seen;
        // The range 2 to 9 is cut off at the last record, 4. The views are copied into strings
        // inside the callback, so nothing here relies on them after it returns.
        QVERIFY(table.scanTextFields(2, 9, fields, [&](qint64 record, std::span<const QByteArrayView> texts) {
            seen << QString::number(record) + u':' + QString::fromUtf8(texts[0]) + u'/' + QString::fromUtf8(texts[1]);
        }));
        QCOMPARE(seen, QStringList({u"2:/"_qs, u"3:/丙"_qs, u"4:备注/丁"_qs}));
        QCOMPARE(table.recordNumber(), qint64(2));
        // A range wholly past the last record is no error: the scan succeeds without a single
        // call.
        QVERIFY(table.scanTextFields(5, 9, fields, [&](qint64, auto) { QFAIL("no record past the last"); }));

        // An integer field, a bytes field and a number beyond the six fields, each refused with a
        // message.
        for (const std::array<int, 1> refused : {std::array<int, 1> {1}, {5}, {7}}) {
            QVERIFY(!table.scanTextFields(1, 4, refused, [](qint64, auto) {}));
            QVERIFY(!table.lastError().isEmpty());
        }
    }

    // Amount fields scan as the shortest text that reads back as the value stored, without an exponent.
    void amountFieldsScanAsTheirExactText()
    {
        const QString path = base(QStringLiteral("amounts"));
        QVERIFY(RecordTable::createTable(
            path, {{QStringLiteral("单"), FieldType::Single}, {QStringLiteral("额"), FieldType::Decimal}}));
        RecordTable table;
        QVERIFY(table.openTable(path));
        // Around 1234567 a float moves in steps of 0.125, so 1234567.89 is stored as 1234567.875.
        // The text has to give that exact value; the shorter 1234567.9 would be another number.
        QVERIFY(table.appendRecord({1234567.89, 0.1}));
        QVERIFY(table.appendRecord({100.75f, 12345678901234.56}));
        QVERIFY(table.appendRecord({QVariant(), 1e13}));
        const std::array<int, 2> fields {1, 2};
        QStringList seen;
        QVERIFY(table.scanStoredFields(1, 3, fields, [&](qint64, std::span<const QByteArrayView> texts) {
            seen << QString::fromUtf8(texts[0]) + u'/' + QString::fromUtf8(texts[1]);
        }));
        // An amount left empty scans as 0, and 1e13 is written out with all its digits.
        QCOMPARE(seen, (QStringList {u"1234567.875/0.1"_qs, u"100.75/12345678901234.56"_qs, u"0/10000000000000"_qs}));
        // The same fields are refused by scanTextFields, which does not take amounts.
        QVERIFY(!table.scanTextFields(1, 3, fields, [](qint64, auto) {}));
    }

    // Another writer holds the file when the first write comes (the table waits for it only briefly here):
    // that write fails as busy, not as damage, and once the file is free the next one goes through.
    void busyFileAtTheFirstWriteIsNotDamage()
    {
        RecordTable made;
        QVERIFY(makeTable(made, QStringLiteral("busy"), {record(1, QStringLiteral("甲"))}));
        made.closeTable();
        RecordTable table(std::chrono::milliseconds(50));
        QVERIFY(table.openTable(base(QStringLiteral("busy"))));
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open((base(QStringLiteral("busy")) + u".edb").toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Result and message are kept and the lock is released before either is checked, since a
        // failed QVERIFY returns at once and would leave the other connection open.
        const bool appendedWhileHeld = table.appendRecord(record(2, QStringLiteral("乙")));
        const QString error = table.lastError();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(!appendedWhileHeld);
        QVERIFY2(!error.isEmpty() && !error.contains(QStringLiteral("已损坏")), qPrintable(error));
        // Damage bars all later writes, but a busy file must not be remembered like that: this
        // append has to get through on the same table object.
        QVERIFY2(table.appendRecord(record(2, QStringLiteral("乙"))), qPrintable(table.lastError()));
        QCOMPARE(table.recordCount(), qint64(2));
    }

    // The check run ahead lets a sound file's writes through, and stops when the table closes first.
    void checkAheadLetsWritesThroughAndStopsWithTheTable()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("ahead")));
        {
            RecordTable::Transaction transaction(table);
            for (int n = 1; n <= 2000; ++n)
                QVERIFY(table.appendRecord(record(n, QStringLiteral("事由%1").arg(n))));
            QVERIFY(transaction.commit());
        }
        // The first pass leaves the table open with its check possibly still running, and the
        // openTable of the second pass closes it. Only the second pass appends, so 2000 + 2
        // records remain.
        for (const bool closedFirst : {true, false}) {
            QVERIFY(table.openTable(base(QStringLiteral("ahead"))));
            table.checkAheadOfWrites();
            table.checkAheadOfWrites(); // once is enough
            if (closedFirst)
                continue; // reopened at once, which stops the check
            QVERIFY2(table.appendRecord(record(2001, QStringLiteral("后"))), qPrintable(table.lastError()));
            table.checkAheadOfWrites(); // checked already: nothing more
            QVERIFY(table.appendRecord(record(2002, QStringLiteral("后"))));
        }
        QCOMPARE(table.recordCount(), qint64(2002));
    }

    void textsOfManyRecordsRewriteInOneGo()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("texts-rewrite"),
            {record(1, QStringLiteral("甲")), record(2, QStringLiteral("乙")), record(3, QStringLiteral("丙")),
                record(4, QStringLiteral("丁"))}));
        table.gotoRecord(2);
        QCOMPARE(table.readField(2).toString(), QStringLiteral("乙")); // cached before the rewrite
        const std::array<int, 2> fields {6, 2};
        // Ten GBK bytes, fifteen in UTF-8: fits the reason.
        const QByteArray longest = QStringLiteral("戊戊戊戊戊").toUtf8();
        // The texts lie record by record, two for each, so 6 / 2 = 3 records are covered from
        // number 2 on. Record 2 gets the note n2 and the reason 己, record 4 gets n4 and the
        // longest text. The null texts of record 3 leave its fields alone, so 丙 stays.
        const std::vector<QByteArray> texts {"n2", QStringLiteral("己").toUtf8(), {}, {}, "n4", longest};
        QVERIFY(table.rewriteTextFields(2, fields, texts));
        QCOMPARE(table.recordNumber(), qint64(2));
        QCOMPARE(table.readField(2).toString(), QStringLiteral("己"));
        QCOMPARE(table.readField(6).toString(), QStringLiteral("n2"));

        // Reads through a second table object, so that the result is what the file holds and not
        // what the first object has cached. A failed open gives an empty list, which no comparison
        // below accepts.
        const auto stored = [this] {
            RecordTable again;
            QStringList seen;
            if (again.openTable(base(QStringLiteral("texts-rewrite")))) {
                for (again.gotoFirst(); !again.isPastEnd(); again.skipRecords())
                    seen << again.readField(2).toString() + u'/' + again.readField(6).toString();
            }
            return seen;
        };
        const QStringList expected {u"甲/"_qs, u"己/n2"_qs, u"丙/"_qs, u"戊戊戊戊戊/n4"_qs};
        QCOMPARE(stored(), expected);

        // The arguments of one call that must be refused as a whole: the first record, the field
        // numbers, and the texts record by record.
        struct Refused
        {
            qint64 first;
            std::vector<int> fields;
            std::vector<QByteArray> texts;
        };
        // In the case past the last record the first text alone would fit record 4. The comparison
        // after the loop shows that no part of a refused call was written.
        const std::vector<Refused> refusals {
            {1, {1}, {"5"}}, // not a text field
            {1, {6}, {"12345"}}, // longer than the note's four bytes
            {1, {2}, {"\xff\xfe"}}, // not UTF-8
            {4, {6}, {"a", "b"}}, // past the last record
            {1, {6, 2}, {"a", "b", "c"}}, // not whole rows
        };
        for (const Refused &refused : refusals) {
            QVERIFY(!table.rewriteTextFields(refused.first, refused.fields, refused.texts));
            QVERIFY(!table.lastError().isEmpty());
        }
        QCOMPARE(stored(), expected);
    }

    void scanSeesWritesMadeOnTheWay()
    {
        RecordTable table;
        QVERIFY(makeTable(table, QStringLiteral("scan")));
        {
            RecordTable::Transaction transaction(table);
            for (int n = 1; n <= 700; ++n)
                QVERIFY(table.appendRecord(record(n, QString::number(n), float(n))));
            QVERIFY(transaction.commit());
        }
        // Each record rewritten as the scan reaches it, and the next one changed ahead of the scan.
        for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
            // Record 1 still has its first text, while each later one was changed to ahead when
            // the scan stood on the record before it. A value fetched in advance and not renewed
            // would show the old number here.
            const qint64 n = table.recordNumber();
            QCOMPARE(table.readField(2).toString(), n == 1 ? QStringLiteral("1") : QStringLiteral("ahead"));
            QVERIFY(table.writeField(2, QStringLiteral("w%1").arg(n)));
            QCOMPARE(table.readField(2).toString(), QStringLiteral("w%1").arg(n));
            QCOMPARE(table.readTextBytes(2).value_or("?").toByteArray(), QByteArray("w") + QByteArray::number(n));
            // Only the amount is given, raised from n to n + 1, so the text just written has to
            // survive; the walk backwards below looks for it.
            QVERIFY(table.rewriteRecord({QVariant(), QVariant(), float(n) + 1}));
            if (n < table.recordCount()) {
                // Writing needs the record to be current, so the scan steps to n + 1 and back to
                // n; without the way back, skipRecords would pass over a record.
                table.gotoRecord(n + 1);
                QVERIFY(table.writeField(2, QStringLiteral("ahead")));
                table.gotoRecord(n);
            }
        }
        // Backwards, then by sums, with a record appended in between.
        QVERIFY(table.appendRecord(record(701, QStringLiteral("new"), 1)));
        table.gotoRecord(350);
        const double sum = table.sumOverRecords([&] { return table.readField(3).toDouble(); });
        // The amounts 1 to 700 sum to 245350, each was raised by 1, and the appended record adds 1
        // more: 246051.
        QCOMPARE(sum, 700.0 * 701 / 2 + 700 + 1);
        QCOMPARE(table.recordNumber(), qint64(350));
        // Stepping back from record 1 does not count as past the end, so this loop tests the
        // number and stops at 0.
        for (table.gotoLast(); table.recordNumber() > 0; table.skipRecords(-1)) {
            const qint64 n = table.recordNumber();
            QCOMPARE(table.readField(2).toString(), n == 701 ? QStringLiteral("new") : QStringLiteral("w%1").arg(n));
        }

        // A second table object on the same file sees the first one's appends.
        RecordTable other;
        QVERIFY(other.openTable(base(QStringLiteral("scan"))));
        // The second object was opened while the file had 701 records and has to find the new one
        // when it next moves.
        QVERIFY(table.appendRecord(record(702, QStringLiteral("later"))));
        other.gotoLast();
        QCOMPARE(other.recordNumber(), qint64(702));
        QCOMPARE(other.readField(2).toString(), QStringLiteral("later"));
    }

    // Another table object, or another program, changes records this one has read and renames a field:
    // whichever call moves to a record next sees the file as it is now.
    void everyMoveSeesChangesMadeElsewhere_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("byAnotherProgram");
        for (const char *move :
            {"gotoFirst", "gotoLast", "gotoRecord", "skipRecords", "skipRecords back", "findRecord", "sumOverRecords"})
            QTest::newRow(move) << QString::fromLatin1(move) << false;
        QTest::newRow("skipRecords, another program") << QStringLiteral("skipRecords") << true;
    }

    void everyMoveSeesChangesMadeElsewhere()
    {
        QFETCH(QString, move);
        QFETCH(bool, byAnotherProgram);
        const QString name = QStringLiteral("elsewhere ") + QString::fromLatin1(QTest::currentDataTag());
        RecordTable table;
        QVERIFY(makeTable(table, name,
            {record(1, QStringLiteral("a"), 1), record(2, QStringLiteral("b"), 2), record(3, QStringLiteral("c"), 3)}));
        // Start positions are chosen so that the single-record moves land on a record already
        // read: skipping forward goes from 1 to 2, skipping back from 3 to 2. gotoRecord and
        // findRecord stay on record 2, so even a move to the current record has to look at the
        // file again.
        const qint64 start = move == QLatin1String("skipRecords") ? 1
            : move == QLatin1String("skipRecords back")           ? 3
                                                                  : 2;
        // Reading two columns of all three records first gives the table the chance to keep old
        // values, which the move must then not return.
        QCOMPARE(column(table, 2), QStringList({u"a"_qs, u"b"_qs, u"c"_qs}));
        QCOMPARE(column(table, 3), QStringList({u"1"_qs, u"2"_qs, u"3"_qs}));
        table.gotoRecord(start);
        QCOMPARE(table.readField(2).toString(), QString(QChar(u'a' + int(start) - 1)));

        // Either way the records read new1 to new3 with amounts 10, 20 and 30, and field 2 gets
        // another name. The raw statements bypass RecordTable altogether, so the change can be
        // noticed from the file alone.
        if (byAnotherProgram) {
            runSql(base(name) + QStringLiteral(".edb"),
                "UPDATE records SET c2='new'||recno, c3=10*recno; UPDATE catalogue SET name='reason' WHERE position=2");
        } else {
            RecordTable other;
            QVERIFY(other.openTable(base(name)));
            for (other.gotoFirst(); !other.isPastEnd(); other.skipRecords()) {
                QVERIFY(other.rewriteRecord(
                    {QVariant(), QStringLiteral("new%1").arg(other.recordNumber()), float(10 * other.recordNumber())}));
            }
            QVERIFY(other.renameField(2, QStringLiteral("reason")));
        }

        double sum = 0;
        if (move == QLatin1String("gotoFirst"))
            table.gotoFirst();
        else if (move == QLatin1String("gotoLast"))
            table.gotoLast();
        else if (move == QLatin1String("gotoRecord"))
            table.gotoRecord(2);
        else if (move == QLatin1String("skipRecords"))
            table.skipRecords();
        else if (move == QLatin1String("skipRecords back"))
            table.skipRecords(-1);
        else if (move == QLatin1String("findRecord"))
            QVERIFY(table.findRecord([&] { return table.readField(2).toString() == QLatin1String("new2"); }));
        else
            sum = table.sumOverRecords([&] { return table.readField(3).toDouble(); });

        if (move == QLatin1String("sumOverRecords")) {
            // 10 + 20 + 30; the old amounts would give 6.
            QCOMPARE(sum, 60.0);
        } else {
            const qint64 at = table.recordNumber();
            QCOMPARE(at, move == QLatin1String("gotoFirst") ? 1 : move == QLatin1String("gotoLast") ? 3 : 2);
            QCOMPARE(table.readField(2).toString(), QStringLiteral("new%1").arg(at));
            QCOMPARE(table.readField(3).toDouble(), 10.0 * double(at));
        }
        // The same move has to pick up the new field name as well, not only the values.
        QCOMPARE(table.fieldNumber(QStringLiteral("reason")), 2);
    }
};

TOLVANE_TEST(RecordTableTest)
#include "RecordTableTest.moc"

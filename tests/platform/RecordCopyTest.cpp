/*
 * Checks RecordTable::copyRecordsTo with a list of record numbers, on success and on failure. The
 * first step builds one source table of 40 records, closes it and keeps its bytes; the later tests
 * open that file read-only or work on a private copy of it, so they do not depend on each other's
 * order. Successful copies are read back field by field against the source, while failed ones must
 * report a reason and leave either no target or the old one. Two tests also compare the source
 * with the kept bytes at the end.
 */
#include "FileBytes.h"
#include "FullDisk.h"
#include "TestRegistry.h"
#include "platform/RecordTable.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace tolvane;
using tolvane::test::fileBytes;
using tolvane::test::FullDisk;
using tolvane::test::writeBytes;

namespace {

const QList<FieldSpec> &copyFields()
{
    static const QList<FieldSpec> fields {
        {QStringLiteral("编号"), FieldType::Integer},
        {QStringLiteral("事由"), FieldType::Text, 20},
        {QStringLiteral("凭证1"), FieldType::Bytes},
        {QStringLiteral("金额"), FieldType::Decimal},
        {QStringLiteral("日期"), FieldType::DateTime},
        {QStringLiteral("凭证2"), FieldType::Bytes},
    };
    return fields;
}

constexpr int sourceRecords = 40;

// Every byte value, NULs and bytes that are not UTF-8 among them, different for each record.
QByteArray picture(int record)
{
    QByteArray bytes;
    // Since 7 and 256 share no factor, the first 256 steps give every byte value once and the last
    // 44 repeat. A negative record works too: for picture(-5) the first value is -5, which becomes
    // the byte 0xfb.
    for (int i = 0; i < 300; ++i)
        bytes.append(char((i * 7 + record) % 256));
    return bytes;
}

// Values of record n in field order. Numbers divisible by 3 fill the first Bytes field and those
// divisible by 5 the second, so the source has records with neither (1), one (3 or 5) or both
// (15), and a mix-up of fields or records shows.
QVariantList values(int n)
{
    return {qlonglong(n * 10), QStringLiteral("第%1笔").arg(n), n % 3 == 0 ? picture(n) : QByteArray(), n * 1.25,
        QDateTime(QDate(2021, 1, 1).addDays(n), QTime()), n % 5 == 0 ? picture(-n) : QByteArray()};
}

QVariantList readAll(RecordTable &table)
{
    QVariantList all;
    // Field numbers start at 1, so the loop includes fieldCount() itself.
    for (int f = 1; f <= table.fieldCount(); ++f)
        all << table.readField(f);
    return all;
}

} // namespace

// The copy of chosen records by their numbers: what the search result table and the closing's archive are
// written by.
class RecordCopyTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString sourcePath;
    // The source file as initTestCase left it, against which later tests show that reading and
    // copying changed nothing in it.
    QByteArray sourceBytes;

    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        sourcePath = path(QStringLiteral("source"));
        QVERIFY(RecordTable::createTable(sourcePath, copyFields()));
        RecordTable table;
        QVERIFY(table.openTable(sourcePath));
        for (int n = 1; n <= sourceRecords; ++n)
            QVERIFY2(table.appendRecord(values(n)), qPrintable(table.lastError()));
        table.closeTable();
        // Taken after closeTable, so that the bytes are those of the finished file. sourcePath
        // itself has no .edb ending; the table adds it.
        sourceBytes = fileBytes(sourcePath + QStringLiteral(".edb"));
    }

    void copiesTheChosenRecordsByteExact_data()
    {
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<bool>("staged");
        QList<qint64> every;
        for (int n = 1; n <= sourceRecords; ++n)
            every << n;
        // The runs 1 to 3 and 15 to 18 stand beside the single records 9, 30 and 40, so both
        // neighbours and gaps are copied, up to the last record.
        const QList<qint64> runs {1, 2, 3, 9, 15, 16, 17, 18, 30, 40};
        QTest::newRow("every record") << every << false;
        QTest::newRow("runs and single records") << runs << false;
        QTest::newRow("the last only") << QList<qint64> {40} << false;
        QTest::newRow("all but the first") << every.mid(1) << false;
        QTest::newRow("none") << QList<qint64> {} << false;
        QTest::newRow("every record, staged") << every << true;
        QTest::newRow("runs and single records, staged") << runs << true;
    }
    void copiesTheChosenRecordsByteExact()
    {
        QFETCH(QList<qint64>, chosen);
        QFETCH(bool, staged);
        // An archive is opened read-only, and the copy reads it so.
        RecordTable source;
        QVERIFY(source.openTableReadOnly(sourcePath));
        const QString target = path(QStringLiteral("copy-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(source.copyRecordsTo(target, std::span<const qint64>(chosen), staged), qPrintable(source.lastError()));
        QVERIFY(!QFile::exists(target + QStringLiteral(".edb-journal")));

        RecordTable copy;
        QVERIFY(copy.openTable(target));
        QCOMPARE(copy.fields(), source.fields());
        QCOMPARE(copy.recordCount(), qint64(chosen.size()));
        // The copy numbers its records anew from 1: with the runs above, chosen[3] is 9, so source
        // record 9 must be record 4 of the copy.
        for (qsizetype i = 0; i < chosen.size(); ++i) {
            copy.gotoRecord(i + 1);
            source.gotoRecord(chosen[i]);
            QCOMPARE(copy.recordNumber(), i + 1);
            QCOMPARE(readAll(copy), readAll(source));
            // Comparing the two tables alone would miss bytes that both read wrongly, so the
            // picture is also held against the value first written. Field 3 is index 2 of that
            // list.
            QCOMPARE(copy.readField(3).toByteArray(), values(int(chosen[i]))[2].toByteArray());
        }
        source.closeTable();
        QCOMPARE(fileBytes(sourcePath + QStringLiteral(".edb")), sourceBytes);
        QVERIFY(!QFile::exists(sourcePath + QStringLiteral(".edb-journal")));
    }

    void refusalsAndFailuresLeaveTheTargetAsItWas_data()
    {
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("existing target") << QList<qint64> {1} << true << false;
        QTest::newRow("out of order") << QList<qint64> {3, 2} << false << false;
        QTest::newRow("twice") << QList<qint64> {2, 2} << false << false;
        QTest::newRow("no record 0") << QList<qint64> {0, 1} << false << false;
        QTest::newRow("past the last") << QList<qint64> {1, sourceRecords + 1} << false << false;
        QTest::newRow("inside a transaction") << QList<qint64> {1} << false << true;
    }
    void refusalsAndFailuresLeaveTheTargetAsItWas()
    {
        QFETCH(QList<qint64>, chosen);
        QFETCH(bool, targetExists);
        QFETCH(bool, inTransaction);
        const QString work = path(QStringLiteral("work-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QFile::copy(sourcePath + QStringLiteral(".edb"), work + QStringLiteral(".edb")));
        const QString target = work + QStringLiteral("-copy.edb");
        const QByteArray before("a file of its own");
        if (targetExists)
            writeBytes(target, before);
        RecordTable source;
        QVERIFY(source.openTable(work));
        {
            // Optional, so that only one row opens a group. It ends uncommitted at the closing
            // brace, after the copy has been refused and before the target is looked at.
            std::optional<RecordTable::Transaction> transaction;
            if (inTransaction) {
                transaction.emplace(source);
                source.gotoRecord(1);
                QVERIFY(source.writeField(2, QStringLiteral("未提交")));
            }
            QVERIFY(!source.copyRecordsTo(target, std::span<const qint64>(chosen)));
            QVERIFY(!source.lastError().isEmpty());
        }
        // Only the first row has a file at the target beforehand, and its bytes must survive; for
        // the others no file may appear.
        QCOMPARE(QFile::exists(target), targetExists);
        if (targetExists)
            QCOMPARE(fileBytes(target), before);
        QVERIFY(!QFile::exists(target + QStringLiteral("-journal")));
    }

    // A record the file has lost since the table was opened: the copy fails with the reason and leaves no file.
    void aRecordMissingFromTheFileFailsTheCopy()
    {
        const QString work = path(QStringLiteral("lost"));
        QVERIFY(QFile::copy(sourcePath + QStringLiteral(".edb"), work + QStringLiteral(".edb")));
        RecordTable source;
        QVERIFY(source.openTableReadOnly(work));
        sqlite3 *db = nullptr;
        // A second connection deletes record 7 after the source was opened. The number lies within
        // the 40 records the source had, so the error has to speak of damage.
        QCOMPARE(sqlite3_open((work + QStringLiteral(".edb")).toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM records WHERE recno=7", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const QList<qint64> chosen {6, 7, 8};
        const QString target = path(QStringLiteral("lost-copy"));
        QVERIFY(!source.copyRecordsTo(target, std::span<const qint64>(chosen)));
        QVERIFY(source.lastError().contains(QStringLiteral("损坏")));
        QVERIFY(!QFile::exists(target + QStringLiteral(".edb")));
    }

    // A full disk: the copy fails with the reason, leaves nothing, and the source is as it was.
    void aFullDiskFailsTheCopyLeavingNothing()
    {
        const QString folder = path(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(folder));
        FullDisk disk(folder);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.why()));
        RecordTable source;
        QVERIFY(source.openTableReadOnly(sourcePath));
        QVERIFY(disk.fill());
        QList<qint64> every;
        for (int n = 1; n <= sourceRecords; ++n)
            every << n;
        const QString target = QDir(folder).filePath(QStringLiteral("copy"));
        // Both passes use the same target, which works because the first must leave no file there.
        // QDir::Hidden makes the listing include dot files, so a leftover under such a name would
        // show too.
        for (const bool staged : {false, true}) {
            QVERIFY(!source.copyRecordsTo(target, std::span<const qint64>(every), staged));
            QVERIFY2(source.lastError().contains(QStringLiteral("磁盘空间不足")), qPrintable(source.lastError()));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {FullDisk::fillerName()});
        }
        source.closeTable();
        QCOMPARE(fileBytes(sourcePath + QStringLiteral(".edb")), sourceBytes);
    }

    // A folder that cannot be written: reported, nothing left.
    void anUnwritableTargetIsReported()
    {
        RecordTable source;
        QVERIFY(source.openTableReadOnly(sourcePath));
        const QList<qint64> chosen {1, 2};
        // The parent folder does not exist, and the copy has to fail without creating it.
        QVERIFY(!source.copyRecordsTo(path(QStringLiteral("no-such-folder/copy")), std::span<const qint64>(chosen)));
        QVERIFY(!source.lastError().isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no-such-folder"))));
    }
};

TOLVANE_TEST(RecordCopyTest)

#include "RecordCopyTest.moc"

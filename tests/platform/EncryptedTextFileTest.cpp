/*
 * Writes a text file enciphered with a password, reads it back, and checks which status a damaged
 * or foreign file gives. The first test covers the good path and compares the raw bytes of two
 * writes. The second writes a good file, spoils it in one way chosen by a number, and expects a
 * status other than Ok together with an empty text.
 */
#include "platform/EncryptedTextFile.h"
#include "FileBytes.h"
#include "TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;
using Status = EncryptedTextFile::Status;

namespace {

const QString password = QStringLiteral("wapriz");
const QString text = QStringLiteral("[超级管理员]\r\n口令=abc\r\n保存口令=真\r\n");

} // namespace

class EncryptedTextFileTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsTheTextAndHidesIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("system.dat"));
        QCOMPARE(EncryptedTextFile::write(path, password, text), Status::Ok);
        const EncryptedTextFile::ReadResult read = EncryptedTextFile::read(path, password);
        QCOMPARE(read.status, Status::Ok);
        QCOMPARE(read.text, text);

        const QByteArray onDisk = fileBytes(path);
        QVERIFY(!onDisk.contains(QStringLiteral("超级管理员").toUtf8()));
        QVERIFY(!onDisk.contains("\r\n"));

        // A rewrite keeps the salt but takes a fresh nonce: the same text never gives the same bytes.
        QCOMPARE(EncryptedTextFile::write(path, password, text), Status::Ok);
        const QByteArray rewritten = fileBytes(path);
        // The first 21 bytes hold what a rewrite carries over, the salt among them; everything
        // that differs between the two writes comes after.
        QCOMPARE(rewritten.left(21), onDisk.left(21));
        QVERIFY(rewritten.mid(21) != onDisk.mid(21));
        QCOMPARE(EncryptedTextFile::read(path, password).text, text);
    }

    void refusesWhatItCannotTrust_data()
    {
        // Selects the case: 0 writes no file, 1 leaves a good file as it is, and 2 to 6 change its
        // bytes in the switch below.
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("readPassword");
        QTest::addColumn<Status>("expected");
        QTest::newRow("missing file") << 0 << password << Status::Missing;
        QTest::newRow("wrong password") << 1 << QStringLiteral("other") << Status::CannotDecipher;
        QTest::newRow("byte of the text changed") << 2 << password << Status::CannotDecipher;
        QTest::newRow("byte of the salt changed") << 3 << password << Status::CannotDecipher;
        QTest::newRow("not our format") << 4 << password << Status::NotOurFormat;
        QTest::newRow("empty file") << 5 << password << Status::NotOurFormat;
        QTest::newRow("cut short") << 6 << password << Status::CannotDecipher;
    }

    void refusesWhatItCannotTrust()
    {
        QFETCH(int, damage);
        QFETCH(QString, readPassword);
        QFETCH(Status, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("system.dat"));
        if (damage > 0)
            QCOMPARE(EncryptedTextFile::write(path, password, text), Status::Ok);
        QByteArray bytes = fileBytes(path);
        switch (damage) {
        case 2:
            // Flipping the lowest bit guarantees a different byte, whatever value the encryption
            // happened to produce there.
            bytes[bytes.size() - 3] = char(bytes.at(bytes.size() - 3) ^ 1);
            break;
        case 3:
            // Byte 6 lies within the 21 that stay the same on a rewrite. The file is still
            // recognised as the right format, but deciphering fails.
            bytes[6] = char(bytes.at(6) ^ 1);
            break;
        case 4:
            bytes = text.toUtf8();
            break;
        case 5:
            bytes.clear();
            break;
        case 6:
            // A single missing byte at the end leaves the beginning intact, so the status is
            // CannotDecipher and not NotOurFormat.
            bytes.chop(1);
            break;
        }
        if (damage > 1)
            writeBytes(path, bytes);

        const EncryptedTextFile::ReadResult read = EncryptedTextFile::read(path, readPassword);
        QCOMPARE(read.status, expected);
        // A failed read must hand over no text at all, not even a part that could be deciphered.
        QVERIFY(read.text.isEmpty());
    }
};

TOLVANE_TEST(EncryptedTextFileTest)
#include "EncryptedTextFileTest.moc"

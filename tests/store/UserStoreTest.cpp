/*
 * Tests the procedures that read, write, delete and list sections in an encrypted text store.
 * StoreFile puts a plain text into a fresh store, a procedure works on its path, and the result is
 * checked as deciphered text or, where nothing may change, as raw bytes. The line rules are given
 * as data rows, and the lines end in CR LF. Outcomes arrive both as a return value and as a
 * StoreError, and the slots preset that error to a value other than the expected one where a stale
 * result could hide a mistake.
 */
#include "store/UserStore.h"
#include "TestRegistry.h"
#include "platform/EncryptedTextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;

namespace {

// Shared by StoreFile and the calls under test; a store written with another password does not
// decipher and gives Unreadable.
const QString password = QStringLiteral("wapriz");

// A store path in a fresh folder, with the given plain text stored (none when the text is null).
class StoreFile
{
public:
    // A null text and an empty text differ here: null leaves the path without a file, while an
    // empty text is still written as a store.
    explicit StoreFile(const QString &text = QString())
    {
        if (!text.isNull())
            QCOMPARE(EncryptedTextFile::write(path, password, text), EncryptedTextFile::Status::Ok);
    }
    QString text() const { return EncryptedTextFile::read(path, password).text; }
    // The enciphered content as it lies on disk, for checks that a refused call did not rewrite
    // the file. A file that can't be opened gives an empty array.
    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must stay declared before path, because members are initialised in declaration order and
    // path is built from this folder. The folder is removed when the object goes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("system.dat"));
};

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

class UserStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void readsByTheLineRules_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("header letters in any case") << s("[Admin]\r\n口令=x\r\n") << s("ADMIN") << s("口令") << s("x");
        // One leading space is enough for the line not to open section admin, so the key below it
        // is not found and the default "d" comes back.
        QTest::newRow("header must be the whole line")
            << s(" [admin]\r\n口令=x\r\n") << s("admin") << s("口令") << s("d");
        // Blanks are trimmed around the key but kept in the value: "  口令  = v" gives " v".
        QTest::newRow("spaces around the key") << s("[a]\r\n  口令  = v\r\n") << s("a") << s("口令") << s(" v");
        QTest::newRow("value is all after the first =") << s("[a]\r\nk=x=y\r\n") << s("a") << s("k") << s("x=y");
        QTest::newRow("blank value gives the default") << s("[a]\r\nk=   \r\n") << s("a") << s("k") << s("d");
        QTest::newRow("key compared exactly") << s("[a]\r\nK=1\r\n") << s("a") << s("k") << s("d");
        QTest::newRow("line without = skipped") << s("[a]\r\nk\r\nk=3\r\n") << s("a") << s("k") << s("3");
        QTest::newRow("first matching line") << s("[a]\r\nk=1\r\nk=2\r\n") << s("a") << s("k") << s("1");
        // The indented " [b] " cannot be looked up as a section, yet it ends section a; otherwise
        // k=2 would be read as a value of a.
        QTest::newRow("section ends at the next header")
            << s("[a]\r\nx=1\r\n [b] \r\nk=2\r\n") << s("a") << s("k") << s("d");
        QTest::newRow("no section") << s("[a]\r\nk=1\r\n") << s("b") << s("k") << s("d");
    }

    void readsByTheLineRules()
    {
        QFETCH(QString, store);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const StoreFile file(store);
        // Preset to an error so that the check for None proves the call resets it.
        StoreError error = StoreError::Refused;
        QCOMPARE(readStoreValue(file.path, password, section, key, s("d"), &error), expected);
        QCOMPARE(error, StoreError::None);
    }

    void writesByTheLineRules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        const QString two = s("[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
        // Only the part after "=" is replaced; the blanks around the key survive, so "  k  =old"
        // becomes "  k  =new".
        QTest::newRow("replace keeps the text before =")
            << s("[a]\r\n  k  =old\r\n") << s("a") << s("k") << s("[a]\r\n  k  =new\r\n");
        QTest::newRow("section found in any case")
            << s("[Admin]\r\nk=1\r\n") << s("admin") << s("k") << s("[Admin]\r\nk=new\r\n");
        // The new line goes in just before the header of the next section, after x=1; at the end
        // of the text it would belong to b.
        QTest::newRow("new key ends a middle section")
            << two << s("a") << s("k") << s("[a]\r\nx=1\r\nk=new\r\n[b]\r\ny=2\r\n");
        QTest::newRow("new key ends the last section")
            << two << s("b") << s("k") << s("[a]\r\nx=1\r\n[b]\r\ny=2\r\nk=new\r\n");
        QTest::newRow("missing section appended") << two << s("张三") << s("口令") << two + s("[张三]\r\n口令=new\r\n");
        // The null text leaves no file, so the write has to create the store along with the
        // section.
        QTest::newRow("missing store created") << QString() << s("a") << s("k") << s("[a]\r\nk=new\r\n");
    }

    void writesByTheLineRules()
    {
        QFETCH(QString, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, after);
        const StoreFile file(before);
        StoreError error = StoreError::Refused;
        QVERIFY(writeStoreValue(file.path, password, section, key, s("new"), &error));
        QCOMPARE(error, StoreError::None);
        QCOMPARE(file.text(), after);
    }

    void writeRefusesBlankTexts_data()
    {
        QTest::addColumn<bool>("noPath");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("path") << true << s("a") << s("k") << s("v");
        QTest::newRow("section") << false << s("  ") << s("k") << s("v");
        QTest::newRow("key") << false << s("a") << s(" ") << s("v");
        // A value of spaces would read back as the default, so it is refused rather than stored.
        QTest::newRow("value of spaces") << false << s("a") << s("k") << s("   ");
        QTest::newRow("empty value") << false << s("a") << s("k") << QString();
    }

    void writeRefusesBlankTexts()
    {
        QFETCH(bool, noPath);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const StoreFile file(s("[a]\r\nk=1\r\n"));
        const QByteArray before = file.bytes();
        StoreError error = StoreError::None;
        // The path row passes a single space as the path; the other rows use the real store, whose
        // bytes must stay as they were.
        QVERIFY(!writeStoreValue(noPath ? s(" ") : file.path, password, section, key, value, &error));
        QCOMPARE(error, StoreError::Refused);
        QCOMPARE(file.bytes(), before);
    }

    void deletesToTheNextHeader_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("after");
        // Deleting b removes its header and y=2 and stops at "  [c]", although that line is
        // indented. The blank line before [b] belongs to section a and stays.
        QTest::newRow("ends at an indented header")
            << s("b") << true << s("[a]\r\nx=1\r\n\r\n  [c]\r\nz=3\r\n[d]\r\nw=4\r\n");
        // The blank line goes this time, since it lies between [a] and the next header.
        QTest::newRow("first, in other case") << s("A") << true << s("[b]\r\ny=2\r\n  [c]\r\nz=3\r\n[d]\r\nw=4\r\n");
        QTest::newRow("last section") << s("d") << true << s("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n  [c]\r\nz=3\r\n");
        // An indented header ends a deletion but cannot be the target of one.
        QTest::newRow("indented header is not found") << s("c") << false << QString();
        QTest::newRow("no such section") << s("e") << false << QString();
    }

    void deletesToTheNextHeader()
    {
        QFETCH(QString, section);
        QFETCH(bool, found);
        QFETCH(QString, after);
        const QString before = s("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n  [c]\r\nz=3\r\n[d]\r\nw=4\r\n");
        const StoreFile file(before);
        StoreError error = StoreError::None;
        QCOMPARE(deleteStoreSection(file.path, password, section, &error), found);
        // An absent section has its own error, and the text then stays unchanged.
        QCOMPARE(error, found ? StoreError::None : StoreError::SectionNotFound);
        QCOMPARE(file.text(), found ? after : before);
    }

    void listsEveryHeaderLine()
    {
        // Listing is looser than lookup: it trims the line and the name inside the brackets, so "
        // [ 张三 ]  " is listed as 张三. The line x=[y] is no header, since it does not begin with a
        // bracket.
        const StoreFile file(s("[超级管理员]\r\n口令=1\r\n  [ 张三 ]  \r\nx=[y]\r\n[分类信息]\r\n"));
        // The old entry shows that the list is replaced, not appended to.
        QStringList sections {s("stale")};
        QVERIFY(listStoreSections(file.path, password, sections));
        QCOMPARE(sections, (QStringList {s("超级管理员"), s("张三"), s("分类信息")}));

        const StoreFile missing;
        StoreError error = StoreError::None;
        QVERIFY(!listStoreSections(missing.path, password, sections, &error));
        QCOMPARE(error, StoreError::Missing);
        // The list is emptied on failure too, so a caller does not go on with the names of an
        // earlier call.
        QVERIFY(sections.isEmpty());
        QVERIFY(!QFile::exists(missing.path));
    }

    // A store that exists but does not decipher is an error, and no procedure writes over it.
    void undecipherableStoreIsNeverOverwritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("writtenWith");
        // When writtenWith is set, the content column is unused and a valid store is written with
        // that other password.
        QTest::newRow("other password") << QByteArray() << s("other");
        QTest::newRow("not a store") << QByteArray("[a]\r\nk=1\r\n") << QString();
        // A file of zero length exists, so it counts as Unreadable and not as Missing; a write
        // must not treat it as a new store.
        QTest::newRow("empty file") << QByteArray("") << QString();
    }

    void undecipherableStoreIsNeverOverwritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, writtenWith);
        StoreFile file;
        if (!writtenWith.isEmpty()) {
            QCOMPARE(
                EncryptedTextFile::write(file.path, writtenWith, s("[a]\r\nk=1\r\n")), EncryptedTextFile::Status::Ok);
        } else {
            // The file object closes at the end of this block, which flushes the content before
            // its bytes are taken below.
            QFile raw(file.path);
            QVERIFY(raw.open(QIODevice::WriteOnly));
            raw.write(content);
        }
        const QByteArray before = file.bytes();

        // Reset before each call, because an Unreadable left by the previous one would satisfy the
        // next check.
        StoreError error = StoreError::None;
        QVERIFY(!writeStoreValue(file.path, password, s("a"), s("k"), s("2"), &error));
        QCOMPARE(error, StoreError::Unreadable);
        error = StoreError::None;
        QVERIFY(!deleteStoreSection(file.path, password, s("a"), &error));
        QCOMPARE(error, StoreError::Unreadable);
        error = StoreError::None;
        // The default is returned here just as for a missing key; only the error tells the two
        // cases apart.
        QCOMPARE(readStoreValue(file.path, password, s("a"), s("k"), s("d"), &error), s("d"));
        QCOMPARE(error, StoreError::Unreadable);
        QStringList sections;
        error = StoreError::None;
        QVERIFY(!listStoreSections(file.path, password, sections, &error));
        QCOMPARE(error, StoreError::Unreadable);

        QCOMPARE(file.bytes(), before);
    }
};

TOLVANE_TEST(UserStoreTest)
#include "UserStoreTest.moc"

/*
 * Checks reading and writing of settings files through IniFile, whose static calls take the path
 * each time, so that no open file or object is shared between them. The tests write values into a
 * temporary folder and read them back by section and key. They also cover the cases in which a
 * write must be refused with an error text: a folder that does not exist and a file that is not
 * UTF-8.
 */
#include "platform/IniFile.h"
#include "TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;

class IniFileTest : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
        // value() can say that nothing was found, here because there is no file yet; readValue()
        // gives a fallback text instead.
        QVERIFY(!IniFile::value(path, QStringLiteral("csz"), QStringLiteral("sqxjjy")));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("sqxjjy"), QStringLiteral("100.00")));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("dwmc"), QStringLiteral("村委会")));
        // Writing a key again replaces its value in place: keys() below lists it once and still
        // ahead of dwmc.
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("sqxjjy"), QStringLiteral("7.50")));
        // Section and key are found whatever their case.
        QCOMPARE(IniFile::readValue(path, QStringLiteral("CSZ"), QStringLiteral("SQXJJY")), QStringLiteral("7.50"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csz"), QStringLiteral("dwmc")), QStringLiteral("村委会"));
        QCOMPARE(IniFile::keys(path, QStringLiteral("csz")),
            (QStringList {QStringLiteral("sqxjjy"), QStringLiteral("dwmc")}));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csz"), QStringLiteral("none"), QStringLiteral("d")),
            QStringLiteral("d"));
    }

    void writesSeveralKeysInOneStep()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csj"), QStringLiteral("8"), QStringLiteral("工行,")));
        // One call both replaces a key that exists and adds a new one. The commas, even at the
        // end, are part of the values.
        QVERIFY(IniFile::writeValues(path, QStringLiteral("csj"),
            {{QStringLiteral("8"), QStringLiteral("工行,农行,")},
                {QStringLiteral("9"), QStringLiteral("1.00,2.00,")}}));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csj"), QStringLiteral("8")), QStringLiteral("工行,农行,"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csj"), QStringLiteral("9")), QStringLiteral("1.00,2.00,"));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // The folder in this path is not there, and the write must fail without leaving a file.
        const QString path = dir.filePath(QStringLiteral("missing-folder/peizhi.ini"));
        QString error;
        QVERIFY(!IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("k"), QStringLiteral("v"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Settings are UTF-8 text: a file in another encoding is reported, no value of it is read garbled, and no
    // write replaces it.
    void fileThatIsNotUtf8IsReportedNotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("peizhi.ini"));
        QCOMPARE(IniFile::readProblem(path), QString()); // missing is no problem
        // The last value is not valid UTF-8: its first byte, b4, can only continue a character,
        // not start one.
        const QByteArray gbk = "[csz]\nsqxjjy = 100.00\ndwmc = \xb4\xe5\xce\xaf\xbb\xe1\n";
        {
            // The inner block ends the life of this QFile, which closes it and puts the bytes on
            // disk before anything reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(gbk), qint64(gbk.size()));
        }
        QVERIFY(!IniFile::value(path, QStringLiteral("csz"), QStringLiteral("dwmc")));
        // This value is plain ASCII and would read correctly, but one bad line makes the whole
        // file unreadable.
        QVERIFY(!IniFile::value(path, QStringLiteral("csz"), QStringLiteral("sqxjjy")));
        QCOMPARE(IniFile::keys(path, QStringLiteral("csz")), QStringList());
        const QString problem = IniFile::readProblem(path);
        QVERIFY2(problem.contains(QStringLiteral("UTF-8")) && problem.contains(path), qPrintable(problem));
        QString error;
        QVERIFY(!IniFile::writeValue(
            path, QStringLiteral("csz"), QStringLiteral("sqxjjy"), QStringLiteral("7.50"), &error));
        QVERIFY(!error.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refused write must leave the file as it was, byte for byte.
        QCOMPARE(file.readAll(), gbk);

        // Chinese text written by IniFile itself has to pass the same check.
        QVERIFY(IniFile::writeValue(dir.filePath(QStringLiteral("ok.ini")), QStringLiteral("csz"),
            QStringLiteral("dwmc"), QStringLiteral("村委会")));
        QCOMPARE(IniFile::readProblem(dir.filePath(QStringLiteral("ok.ini"))), QString());
    }
};

TOLVANE_TEST(IniFileTest)
#include "IniFileTest.moc"

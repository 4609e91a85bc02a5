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
        QVERIFY(!IniFile::value(path, QStringLiteral("csz"), QStringLiteral("sqxjjy")));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("sqxjjy"), QStringLiteral("100.00")));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("dwmc"), QStringLiteral("村委会")));
        QVERIFY(IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("sqxjjy"), QStringLiteral("7.50")));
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
        QVERIFY(IniFile::writeValues(path, QStringLiteral("csj"),
            {{QStringLiteral("8"), QStringLiteral("工行,农行,")},
                {QStringLiteral("9"), QStringLiteral("1.00,2.00,")}}));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csj"), QStringLiteral("8")), QStringLiteral("工行,农行,"));
        QCOMPARE(IniFile::readValue(path, QStringLiteral("csj"), QStringLiteral("9")), QStringLiteral("1.00,2.00,"));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing-folder/peizhi.ini"));
        QString error;
        QVERIFY(!IniFile::writeValue(path, QStringLiteral("csz"), QStringLiteral("k"), QStringLiteral("v"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

TOLVANE_TEST(IniFileTest)
#include "IniFileTest.moc"

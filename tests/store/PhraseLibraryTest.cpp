#include "store/PhraseLibrary.h"
#include "FileBytes.h"
#include "TestRegistry.h"
#include "platform/WholeFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

class PhraseLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    // The kind's list as the file holds it at the moment of the add, whatever a window shows.
    void addReadsTheKindAfreshAndKeepsTheOthers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored"); // the kind's value afterwards
        QTest::addColumn<QString>("message");

        const int added = int(PhraseLibrary::AddOutcome::Added);
        const int duplicate = int(PhraseLibrary::AddOutcome::Duplicate);
        const int refused = int(PhraseLibrary::AddOutcome::Refused);
        const int empty = int(PhraseLibrary::AddOutcome::Empty);
        QTest::newRow("new phrase of kind 1") << 1 << QStringLiteral("买文具") << added
                                              << QStringLiteral("办公费,买文具,") << QStringLiteral("资料增加成功");
        QTest::newRow("first phrase of kind 3")
            << 3 << QStringLiteral("付电费") << added << QStringLiteral("付电费,") << QStringLiteral("资料增加成功");
        QTest::newRow("duplicate") << 1 << QStringLiteral("办公费") << duplicate << QStringLiteral("办公费,")
                                   << QStringLiteral("同一内容已存在,添加失败");
        QTest::newRow("comma") << 1 << QStringLiteral("水费,电费") << refused << QStringLiteral("办公费,")
                               << QStringLiteral("“水费,电费”不能含有“,”或换行，添加失败");
        QTest::newRow("line break") << 1 << QStringLiteral("水费\n电费") << refused << QStringLiteral("办公费,")
                                    << QStringLiteral("“水费\n电费”不能含有“,”或换行，添加失败");
        QTest::newRow("empty") << 1 << QString() << empty << QStringLiteral("办公费,") << QString();
    }
    void addReadsTheKindAfreshAndKeepsTheOthers()
    {
        QFETCH(int, kind);
        QFETCH(QString, phrase);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const PhraseLibrary library(dir.filePath(QStringLiteral("aa")));
        QVERIFY(library.setPhrases(EntryKind::CashIn, {QStringLiteral("收房租"), QStringLiteral("收水费")}));
        QVERIFY(library.setPhrases(EntryKind::CashOut, {QStringLiteral("办公费")}));

        const PhraseLibrary::AddResult result = library.addPhrase(EntryKind(kind), phrase);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.message, message);
        QCOMPARE(library.section().text(QString::number(kind)).value_or(QString()), stored);
        QCOMPARE(library.section().text(QStringLiteral("0")), std::optional<QString>(QStringLiteral("收房租,收水费,")));
        if (kind != 1)
            QCOMPARE(library.section().text(QStringLiteral("1")), std::optional<QString>(QStringLiteral("办公费,")));
    }

    // The file does not keep the spaces around a value: a phrase is stored without them, so that what was
    // added comes back as it was, is found again as a duplicate, and spaces alone never give an empty phrase.
    void surroundingSpacesAreNotKept_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("phrases"); // the kind's list after adding the phrase twice
        QTest::addColumn<int>("second");
        QTest::newRow("leading space") << QStringLiteral(" 出差") << QStringList {QStringLiteral("出差")}
                                       << int(PhraseLibrary::AddOutcome::Duplicate);
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringList() << int(PhraseLibrary::AddOutcome::Empty);
        QTest::newRow("ideographic spaces")
            << QStringLiteral("\u3000\u3000") << QStringList() << int(PhraseLibrary::AddOutcome::Empty);
    }
    void surroundingSpacesAreNotKept()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, phrases);
        QFETCH(int, second);
        QTemporaryDir dir;
        const PhraseLibrary library(dir.filePath(QStringLiteral("aa")));
        library.addPhrase(EntryKind::CashOut, phrase);
        QCOMPARE(int(library.addPhrase(EntryKind::CashOut, phrase).outcome), second);
        QCOMPARE(library.phrases(EntryKind::CashOut), phrases);
    }

    // The six lists of the phrases window land in one write; a failed write leaves the file as it was.
    void allListsAreWrittenTogether()
    {
        QTemporaryDir dir;
        const PhraseLibrary library(dir.filePath(QStringLiteral("aa")));
        QVERIFY(library.setPhrases(EntryKind::CashIn, {QStringLiteral("收房租")}));
        PhraseLibrary::Lists lists;
        lists[1] = {QStringLiteral("办公费"), QStringLiteral("差旅费")};
        QVERIFY(library.setAllPhrases(lists));
        QCOMPARE(fileBytes(library.section().path()),
            QByteArray("[zhk]\n0 = \n1 = 办公费,差旅费,\n2 = \n3 = \n4 = \n5 = \n"));
        const QByteArray before = fileBytes(library.section().path());
        lists[0] = {QStringLiteral("新的")};
        {
            const WholeFileFault fault(WholeFileFault::Step::Write);
            QString error;
            QVERIFY(!library.setAllPhrases(lists, &error));
            QVERIFY(!error.isEmpty());
        }
        QCOMPARE(fileBytes(library.section().path()), before);
    }

    // An "aa" of garbage (not text, or text that holds no list) gives no phrase; an add then either refuses
    // with the file's problem and leaves it as it was, or finds the list empty and starts it, and the
    // phrases window's write of all lists is refused as the add is.
    void garbageFileGivesNoPhrasesAndIsNotTakenForALibrary_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("writable"); // text that holds no section: a write may start the library
        QTest::newRow("binary noise") << QByteArray("\xff\xfe\x00\x01[zhk]\n1 = \xb0\xec\xb9\xab\n", 18) << false;
        QTest::newRow("GBK text") << QByteArray("[zhk]\n1 = \xb0\xec\xb9\xab\xb7\xd1,\n") << false;
        QTest::newRow("text without sections") << QByteArray("这不是短语库\n===\n") << true;
    }
    void garbageFileGivesNoPhrasesAndIsNotTakenForALibrary()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("aa"));
        writeBytes(path, bytes);
        const PhraseLibrary library(path);
        for (int k = 0; k < entryKindCount; ++k)
            QCOMPARE(library.phrases(EntryKind(k)), QStringList());

        const PhraseLibrary::AddResult added = library.addPhrase(EntryKind::CashOut, QStringLiteral("办公费"));
        if (writable) {
            QCOMPARE(int(added.outcome), int(PhraseLibrary::AddOutcome::Added));
            QCOMPARE(library.phrases(EntryKind::CashOut), QStringList {QStringLiteral("办公费")});
            return;
        }
        QCOMPARE(int(added.outcome), int(PhraseLibrary::AddOutcome::Failed));
        QVERIFY2(added.message.contains(path), qPrintable(added.message));
        QString error;
        QVERIFY(!library.setAllPhrases(PhraseLibrary::Lists {}, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QCOMPARE(fileBytes(path), bytes);
    }
};

TOLVANE_TEST(PhraseLibraryTest)
#include "PhraseLibraryTest.moc"

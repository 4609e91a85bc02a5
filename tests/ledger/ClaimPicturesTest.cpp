#include "ledger/ClaimPictures.h"
#include "ClaimsFile.h"
#include "FileBytes.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "platform/WholeFile.h"
#include "store/ClaimAccountRecord.h"

#include <QFile>
#include <QTest>

using namespace tolvane;
using tolvane::test::ClaimsFile;
using tolvane::test::fileBytes;
using tolvane::test::TempRunDirectory;

namespace {

// The receivable 张三 as a chain of three records with 李四's head between them: 1 (head, full, 下接 "3"),
// 2 李四, 3 (continuation, full, 下接 "4"), 4 (continuation, 下接 "0"). Pictures are stored by
// "record:field" with bytes that name their place.
class Chain
{
public:
    Chain()
    {
        QVERIFY(claims.appendRecord(u"1"_qs, u"张三"_qs));
        QVERIFY(claims.appendRecord(u"1"_qs, u"李四"_qs));
        QVERIFY(claims.appendRecord(u"w1"_qs, u"张三"_qs));
        QVERIFY(claims.appendRecord(u"w1"_qs, u"张三"_qs));
        for (const qint64 full : {1, 3}) {
            claims.table().gotoRecord(full);
            QVERIFY(claims.table().writeField(ClaimField::period(ClaimField::SlotCount), u"2021年3月6日"_qs));
        }
        setLink(1, u"3"_qs);
        setLink(3, u"4"_qs);
    }
    void setLink(qint64 record, const QString &link) const
    {
        claims.table().gotoRecord(record);
        QVERIFY(claims.table().writeField(ClaimField::Next, link));
    }
    void store(const QStringList &places) const
    {
        for (const QString &place : places) {
            claims.table().gotoRecord(place.section(u':', 0, 0).toLongLong());
            QVERIFY(claims.table().writeField(place.section(u':', 1, 1).toInt(), bytesOf(place)));
        }
    }
    static QByteArray bytesOf(const QString &place) { return QByteArrayLiteral("picture ") + place.toUtf8(); }
    QByteArray stored(qint64 record, int field) const
    {
        claims.table().gotoRecord(record);
        return claims.table().readField(field).toByteArray();
    }
    static QString at(const ClaimPictures &pictures)
    {
        return QString::number(pictures.record()) + u':' + QString::number(pictures.field());
    }
    // Each step as "record:field", and the end message after the place where one was given.
    static QStringList walk(ClaimPictures &pictures, int direction, int steps)
    {
        QStringList places;
        for (int i = 0; i < steps; ++i) {
            const QString end = direction > 0 ? pictures.next() : pictures.previous();
            QString place = at(pictures);
            if (!end.isEmpty())
                place += u' ' + end;
            places << place;
        }
        return places;
    }

    TempRunDirectory run;
    ClaimsFile claims {run};
};

} // namespace

class ClaimPicturesTest : public QObject
{
    Q_OBJECT
private slots:
    // Every picture of the chain, slot after slot and on into the continuations, past the empty fields and
    // past the other account's record; each end is reached (and shown) with its message. Walking writes
    // nothing and leaves the table's cursor where it was.
    void walksEveryPictureOfTheChain()
    {
        Chain chain;
        chain.store({u"1:10"_qs, u"1:49"_qs, u"2:9"_qs, u"3:9"_qs, u"3:50"_qs, u"4:18"_qs});
        const QByteArray before = chain.claims.bytes();
        chain.claims.table().gotoRecord(2);
        ClaimPictures pictures(chain.claims.table(), 1);
        QCOMPARE(pictures.chain(), (std::vector<qint64> {1, 3, 4}));
        QCOMPARE(Chain::at(pictures), u"1:9"_qs);
        QVERIFY(pictures.atFirst());
        QVERIFY(pictures.picture().isEmpty());

        const QString last = ClaimPictures::lastMessage();
        QCOMPARE(Chain::walk(pictures, +1, 7),
            (QStringList {
                u"1:10"_qs, u"1:49"_qs, u"3:9"_qs, u"3:50"_qs, u"4:18"_qs, u"4:50 "_qs + last, u"4:50 "_qs + last}));
        QVERIFY(pictures.atLast());
        QCOMPARE(last, u"提示：已到尾纪录。"_qs);

        const QString first = ClaimPictures::firstMessage();
        pictures.previous();
        QCOMPARE(pictures.picture(), Chain::bytesOf(u"4:18"_qs));
        QCOMPARE(Chain::walk(pictures, -1, 5),
            (QStringList {u"3:50"_qs, u"3:9"_qs, u"1:49"_qs, u"1:10"_qs, u"1:9 "_qs + first}));
        QCOMPARE(first, u"提示：已到首纪录。"_qs);
        QVERIFY(pictures.atFirst());

        QCOMPARE(chain.claims.table().recordNumber(), 2);
        QCOMPARE(chain.claims.bytes(), before);
    }

    // A picture in the last field is shown with the end message; one record alone walks its own fields.
    void endFieldsAreShownWithTheirMessage()
    {
        Chain chain;
        chain.setLink(1, u"0"_qs);
        chain.store({u"1:9"_qs, u"1:33"_qs, u"1:50"_qs});
        ClaimPictures pictures(chain.claims.table(), 1);
        QCOMPARE(pictures.picture(), Chain::bytesOf(u"1:9"_qs));
        QCOMPARE(Chain::walk(pictures, +1, 2), (QStringList {u"1:33"_qs, u"1:50 "_qs + ClaimPictures::lastMessage()}));
        QCOMPARE(pictures.picture(), Chain::bytesOf(u"1:50"_qs));
    }

    // The chain is the one the claims ledger follows (its detail list shows the same records): a link that
    // leads nowhere after its record is told and nothing is shown; a record not full ends the chain.
    void aBrokenLinkIsTold_data()
    {
        QTest::addColumn<QString>("headLink");
        QTest::addColumn<QString>("lastLink");
        QTest::addColumn<QList<qint64>>("chain");
        QTest::addColumn<QString>("error");
        const QString nowhere = u"权债账户的第1笔记录的下接“%1”不是它后面的记录号。"_qs;
        QTest::newRow("not a number") << u"三"_qs << u"0"_qs << QList<qint64> {} << nowhere.arg(u"三"_qs);
        QTest::newRow("empty") << QString() << u"0"_qs << QList<qint64> {} << nowhere.arg(QString());
        QTest::newRow("past the table") << u"99"_qs << u"0"_qs << QList<qint64> {} << nowhere.arg(u"99"_qs);
        QTest::newRow("back to itself") << u"1"_qs << u"0"_qs << QList<qint64> {} << nowhere.arg(u"1"_qs);
        QTest::newRow("a record not full ends the chain") << u"3"_qs << u"1"_qs << QList<qint64> {1, 3, 4} << QString();
        QTest::newRow("round the continuations") << u"3"_qs << u"3"_qs << QList<qint64> {1, 3, 4} << QString();
        QTest::newRow("blanks before the number") << u" 3"_qs << u"0"_qs << QList<qint64> {1, 3, 4} << QString();
    }
    void aBrokenLinkIsTold()
    {
        QFETCH(QString, headLink);
        QFETCH(QString, lastLink);
        QFETCH(QList<qint64>, chain);
        QFETCH(QString, error);
        Chain records;
        records.setLink(1, headLink);
        records.setLink(4, lastLink);
        records.store({u"1:9"_qs, u"3:9"_qs, u"4:9"_qs});
        ClaimPictures pictures(records.claims.table(), 1);
        QCOMPARE(QList<qint64>(pictures.chain().begin(), pictures.chain().end()), chain);
        QCOMPARE(pictures.chainError(), error);
        QCOMPARE(pictures.hasAccount(), !chain.isEmpty());
        if (chain.isEmpty())
            return;
        const QStringList steps = Chain::walk(pictures, +1, int(chain.size()) * 12);
        QCOMPARE(steps.last(), QString::number(chain.last()) + u":50 "_qs + ClaimPictures::lastMessage());
    }

    void noAccountHasNoPictures()
    {
        Chain chain;
        chain.store({u"1:9"_qs});
        for (const qint64 head : {0, 99}) {
            ClaimPictures pictures(chain.claims.table(), head);
            QVERIFY(!pictures.hasAccount());
            QCOMPARE(pictures.chainError(), head == 0 ? QString() : u"权债账户的第99笔记录不存在。"_qs);
            QCOMPARE(pictures.record(), 0);
            QVERIFY(pictures.picture().isEmpty());
            QCOMPARE(pictures.next(), QString());
            QCOMPARE(pictures.removeShown(), QString());
        }
        QCOMPARE(chain.stored(1, 9), Chain::bytesOf(u"1:9"_qs));
    }

    // Only the field shown is emptied; a write that fails is told and the picture stays.
    void removeEmptiesOnlyTheShownPicture()
    {
        Chain chain;
        const QStringList places {u"1:10"_qs, u"3:9"_qs, u"3:10"_qs, u"4:9"_qs};
        chain.store(places);
        ClaimPictures pictures(chain.claims.table(), 1);
        pictures.next();
        pictures.next();
        QCOMPARE(Chain::at(pictures), u"3:9"_qs);
        chain.claims.table().gotoRecord(2);
        QCOMPARE(pictures.removeShown(), QString());
        QCOMPARE(chain.claims.table().recordNumber(), 2);
        for (const QString &place : places) {
            const QByteArray stored
                = chain.stored(place.section(u':', 0, 0).toLongLong(), place.section(u':', 1).toInt());
            QCOMPARE(stored, place == u"3:9" ? QByteArray() : Chain::bytesOf(place));
        }

        pictures.next();
        QVERIFY(chain.claims.runSql("CREATE TRIGGER refuse BEFORE DELETE ON blobs BEGIN SELECT RAISE(ABORT, "
                                    "'disk full'); END;"));
        const QString failure = pictures.removeShown();
        QVERIFY2(failure.startsWith(u"图片删除失败："_qs), qPrintable(failure));
        QCOMPARE(chain.stored(3, 10), Chain::bytesOf(u"3:10"_qs));
    }

    // The stored bytes go out unchanged, whatever they are; an empty field and a failed write give no file.
    void exportWritesTheStoredBytes()
    {
        Chain chain;
        const QByteArray stored = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\0') + "不是图片";
        chain.claims.table().gotoRecord(3);
        QVERIFY(chain.claims.table().writeField(17, stored));
        ClaimPictures pictures(chain.claims.table(), 1);
        const QString path = chain.run.file(u"导出.jpg"_qs);

        QString error;
        QCOMPARE(pictures.exportRefusal(), u"当前没有图片，不能导出。"_qs);
        QVERIFY(!pictures.exportShown(path, &error));
        QVERIFY(!QFile::exists(path));

        pictures.next();
        QCOMPARE(pictures.exportRefusal(), QString());
        {
            const WholeFileFault fault(WholeFileFault::Step::Sync);
            QVERIFY(!pictures.exportShown(path, &error));
            QVERIFY(!error.isEmpty());
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY2(pictures.exportShown(path, &error), qPrintable(error));
        QCOMPARE(fileBytes(path), stored);
    }
};

TOLVANE_TEST(ClaimPicturesTest)
#include "ClaimPicturesTest.moc"

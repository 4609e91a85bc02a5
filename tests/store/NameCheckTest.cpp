/*
 * Checks which names a book, a period or another file may take. Each function returns a message
 * when it refuses a name and an empty optional when it accepts it. The rules differ on purpose: a
 * date is the form a period must have, is forbidden to a book and is allowed for other files, and
 * only bookNameProblem tolerates blanks at the ends.
 */
#include "store/NameCheck.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class NameCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void bookNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted"); // as the name of a new book
        // as the name of a book that exists: blanks at the ends are refused only when a book is made, so that
        // one made under such a name before stays listed and can be deleted
        QTest::addColumn<bool>("existing");
        QTest::newRow("one character") << "帐" << true << true;
        QTest::newRow("unit") << "第一村委会" << true << true;
        QTest::newRow("with blank") << "A Co" << true << true;
        QTest::newRow("dot inside") << "a.b" << true << true;
        // 80 characters of three bytes each, 240 bytes in UTF-8, and still accepted.
        QTest::newRow("80 characters") << QString(80, u'帐') << true << true;
        QTest::newRow("empty") << "" << false << false;
        // Blanks alone are refused even for an existing book, unlike blanks around a name.
        QTest::newRow("blank") << " " << false << false;
        QTest::newRow("leading blank") << " 帐" << false << true;
        QTest::newRow("trailing blank") << "帐 " << false << true;
        QTest::newRow("leading full-width blank") << "\u3000帐" << false << true;
        QTest::newRow("trailing full-width blank") << "帐\u3000" << false << true;
        QTest::newRow("trailing no-break blank") << "帐\u00a0" << false << true;
        // A tab is a control character, not a blank, so the leniency for existing books does not
        // cover it.
        QTest::newRow("leading tab") << "\t帐" << false << false;
        QTest::newRow("full-width blank inside") << "某\u3000单位" << true << true;
        QTest::newRow("dot") << "." << false << false;
        QTest::newRow("dot dot") << ".." << false << false;
        QTest::newRow("hidden") << ".hidden" << false << false;
        QTest::newRow("slash") << "a/b" << false << false;
        QTest::newRow("backslash") << "a\\b" << false << false;
        QTest::newRow("colon") << "a:b" << false << false;
        QTest::newRow("star") << "a*" << false << false;
        QTest::newRow("quote") << "a\"b" << false << false;
        QTest::newRow("control") << "a\tb" << false << false;
        QTest::newRow("line break") << "a\nb" << false << false;
        QTest::newRow("81 characters") << QString(81, u'帐') << false << false;
        // 79 * 3 + 4 = 241 bytes in UTF-8, one more than the accepted row of 80 characters.
        QTest::newRow("too many bytes") << QString(79, u'帐') + QString(4, u'a') << false << false;
        // Dates have the form of period names, as periodNames shows, so a book may not take one.
        QTest::newRow("date") << "2021年3月1日" << false << false;
        QTest::newRow("closed period") << "2021年3月1日-2021年3月31日" << false << false;
        QTest::newRow("phrase file") << "aa" << false << false;
        // Written in capitals to show that reserved names are matched without regard to case.
        QTest::newRow("settings file") << "PEIZHI.INI" << false << false;
    }
    void bookNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(bool, existing);
        const std::optional<QString> problem = newBookNameProblem(name);
        QCOMPARE(!problem.has_value(), accepted);
        if (problem)
            QVERIFY(problem->contains(QStringLiteral("账套名称")));
        // The looser check runs on the same name, so each row shows both answers side by side.
        QCOMPARE(!bookNameProblem(name).has_value(), existing);
    }

    void periodNames()
    {
        QVERIFY(!periodNameProblem(u"2021年3月1日"));
        QVERIFY(!periodNameProblem(u"2021年3月1日-2021年3月31日"));
        QVERIFY(periodNameProblem(u"帐"));
        // The date is valid, but a path part before it would lead out of the folder.
        QVERIFY(periodNameProblem(u"../2021年3月1日"));
        QVERIFY(periodNameProblem(u""));
        QVERIFY(periodNameProblem(u" 2021年3月1日"));
        QVERIFY(periodNameProblem(u"2021年3月1日 "));
        QVERIFY(periodNameProblem(u"2021年3月1日\u3000"));
    }

    void otherFileNames()
    {
        QVERIFY(!fileNameProblem(u"2021年3月1日"));
        QVERIFY(fileNameProblem(u"a|b"));
        QVERIFY(fileNameProblem(u".."));
        QVERIFY(fileNameProblem(u"a "));
    }
};

TOLVANE_TEST(NameCheckTest)
#include "NameCheckTest.moc"

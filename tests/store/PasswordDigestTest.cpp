/*
 * Checks that passwordDigest gives a salted Argon2id text and that passwordMatches accepts only
 * the password it was made from. Matching must go through passwordMatches, since two digests of
 * one password differ.
 */
#include "store/PasswordDigest.h"
#include "TestRegistry.h"

#include <QTest>

using namespace tolvane;

class PasswordDigestTest : public QObject
{
    Q_OBJECT
private slots:
    void hashIsSaltedAndVerifies()
    {
        const QString first = passwordDigest(QStringLiteral("6173"));
        const QString second = passwordDigest(QStringLiteral("6173"));
        QVERIFY(first.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!first.contains(QStringLiteral("6173")));
        QVERIFY(first != second);
        // Both digests verify although they differ: the salt is read back from the stored text
        // itself.
        QVERIFY(passwordMatches(QStringLiteral("6173"), first));
        QVERIFY(passwordMatches(QStringLiteral("6173"), second));

        const QString chinese = passwordDigest(QStringLiteral("出纳口令"));
        QVERIFY(passwordMatches(QStringLiteral("出纳口令"), chinese));
        QVERIFY(!passwordMatches(QStringLiteral("出纳口"), chinese));
    }

    void wrongOrMissingHashNeverMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("wrong password") << QStringLiteral("6174") << passwordDigest(QStringLiteral("6173"));
        // Two empty texts are equal, yet must not match, or an account without a stored hash would
        // open with an empty password.
        QTest::newRow("no stored hash, empty password") << QString() << QString();
        QTest::newRow("no stored hash") << QStringLiteral("6173") << QString();
        QTest::newRow("malformed hash") << QStringLiteral("6173") << QStringLiteral("$argon2id$nonsense");
        // Equal texts again: a stored value that is no Argon2id hash must not fall back to plain
        // comparison.
        QTest::newRow("an old plain digest") << QStringLiteral("6173") << QStringLiteral("6173");
    }

    void wrongOrMissingHashNeverMatches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(!passwordMatches(typed, stored));
    }
};

TOLVANE_TEST(PasswordDigestTest)
#include "PasswordDigestTest.moc"

#include "platform/StaleJournals.h"
#include "FileBytes.h"
#include "TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

// What writes cut off leave beside the files they write goes; what is still needed, or not theirs, stays.
class StaleJournalsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }

private slots:
    void onlySuperJournalsNoJournalNamesGo()
    {
        QDir().mkpath(file(u"账套/账套"_qs));
        const QByteArray claimsJournal = QFile::encodeName(file(u"账套/账套/账套nidode.edb-journal"_qs));
        const QByteArray periodJournal = QFile::encodeName(file(u"账套/2021年3月1日.edb-journal"_qs));
        // Cut off before any journal named it, or after both its journals were rolled back.
        const QByteArray goneJournal = QFile::encodeName(file(u"账套/2021年4月1日.edb-journal"_qs));
        writeBytes(file(u"账套/2021年3月1日.edb-mj0AF3A6986"_qs), periodJournal + '\0' + goneJournal + '\0');
        // The claims table's journal still names it: it decides whether that table rolls back.
        writeBytes(file(u"账套/2021年3月1日.edb-mj91066B9F9"_qs), periodJournal + '\0' + claimsJournal + '\0');
        writeBytes(file(u"账套/账套/账套nidode.edb-journal"_qs), "journal");
        // Not a super-journal.
        writeBytes(file(u"账套/笔记-mj"_qs), "");

        removeStaleSuperJournals(dir.path());
        QCOMPARE(disk(dir.path()).keys(),
            QStringList({u"账套"_qs, u"账套/2021年3月1日.edb-mj91066B9F9"_qs, u"账套/笔记-mj"_qs, u"账套/账套"_qs,
                u"账套/账套/账套nidode.edb-journal"_qs}));
    }

    void onlyTemporariesOfTheNamedFilesGo()
    {
        const QStringList names {u"peizhi.ini"_qs, u".closing-journal"_qs};
        for (const QString &name : {u"peizhi.ini"_qs, u"peizhi.ini.k3x9q0za"_qs, u".closing-journal.exxh26f8"_qs,
                 u"peizhi.ini.bak"_qs, u"peizhi.ini.20210301"_qs, u"aa.k3x9q0za"_qs})
            writeBytes(file(name), "x");
        removeWholeFileTemporaries(dir.path(), names);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({u"aa.k3x9q0za"_qs, u"peizhi.ini"_qs, u"peizhi.ini.20210301"_qs, u"peizhi.ini.bak"_qs}));
    }
};

TOLVANE_TEST(StaleJournalsTest)
#include "StaleJournalsTest.moc"

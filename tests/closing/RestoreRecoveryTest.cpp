#include "ClosingFixture.h"
#include "FileBytes.h"
#include "JournalPeriod.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "app/StartupRecovery.h"
#include "closing/PeriodBackup.h"
#include "store/RunPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

using namespace tolvane;
using namespace tolvane::test;

Q_DECLARE_METATYPE(tolvane::RestoreStep)

namespace {

// The open period with one entry, its backup pair, then a second entry and other settings: the live table
// and settings differ from the pair's.
struct Restoring
{
    Restoring()
    {
        TestEntry entry;
        entry.cashIn = QStringLiteral("5.00");
        entry.reason = QStringLiteral("备用金");
        if (!period.append(entry))
            qFatal("no entry");
        run.fileChooser.paths << backup;
        if (!backupPeriod(*run.state, run.prompter, run.fileChooser))
            qFatal("no backup");
        restoredTable = period.tableBytes();
        restoredSettings = fileBytes(settingsFile());
        entry.cashIn = QStringLiteral("7.00");
        if (!period.append(entry))
            qFatal("no second entry");
        period.settings().setText(PeriodSettings::openingCash, QStringLiteral("1.00"));
        liveTable = period.tableBytes();
        liveSettings = fileBytes(settingsFile());
        run.prompter.clear();
    }

    QString settingsFile() const { return RunPaths::periodSettingsPathOf(period.path()); }
    QString bookFolder() const { return RunPaths(run.path()).bookFolder(run.state->currentBookName); }
    // What a restore may leave in the book folder besides the period, its settings and the claims folder.
    QStringList hiddenEntries() const
    {
        return QDir(bookFolder())
            .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
            .filter(QRegularExpression(u"^\\."_qs));
    }

    TempRunDirectory run;
    JournalPeriod period {run};
    QTemporaryDir backups;
    QString backup = backups.filePath(QStringLiteral("测试账套 2021年3月1日-2021年3月3日.qjb"));
    QByteArray restoredTable, restoredSettings, liveTable, liveSettings;
};

} // namespace

// A restore killed while the pair takes the period's place is finished or undone by the next start.
class RestoreRecoveryTest : public QObject
{
    Q_OBJECT
private slots:
    void killedRestoreIsWholeAtTheNextStart_data()
    {
        QTest::addColumn<RestoreStep>("step");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("told");
        const QString undone
            = QStringLiteral("测试账套账套2021年3月1日期间的数据恢复上次未能进行到底，现已恢复为恢复前的状态。");
        const QString done = QStringLiteral("测试账套账套2021年3月1日期间的数据恢复上次未能进行到底，现已完成恢复。");
        QTest::newRow("journal") << RestoreStep::WriteJournal << false << QString();
        QTest::newRow("live table kept") << RestoreStep::KeepLiveTable << false << undone;
        QTest::newRow("live folder kept") << RestoreStep::KeepLiveFolder << false << undone;
        QTest::newRow("restored table placed") << RestoreStep::PlaceTable << false << undone;
        QTest::newRow("restored folder placed") << RestoreStep::PlaceFolder << true << done;
        QTest::newRow("journal removed") << RestoreStep::RemoveJournal << true << done;
    }
    void killedRestoreIsWholeAtTheNextStart()
    {
        QFETCH(RestoreStep, step);
        QFETCH(bool, restored);
        QFETCH(QString, told);
        Restoring r;
        r.period.table().closeTable();
        QVERIFY(killedAt(step, [&](const RestoreObserver &observer) {
            r.run.fileChooser.paths << r.backup;
            r.run.prompter.answerNext(MessageAnswer::Ok);
            restorePeriod(*r.run.state, r.run.prompter, r.run.fileChooser, observer);
        }));

        finishInterruptedOperations(r.run.path(), r.run.prompter);
        QCOMPARE(r.period.tableBytes(), restored ? r.restoredTable : r.liveTable);
        QCOMPARE(fileBytes(r.settingsFile()), restored ? r.restoredSettings : r.liveSettings);
        QCOMPARE(r.run.prompter.texts(), told.isEmpty() ? QStringList() : QStringList {told});
        // Nothing of the restore is left but the replaced table and settings, once they were replaced.
        for (const QString &name : r.hiddenEntries())
            QCOMPARE(name, u".before-restore"_qs);
        QVERIFY(r.period.table().openTable(r.period.path()));
    }
};

TOLVANE_TEST(RestoreRecoveryTest)
#include "RestoreRecoveryTest.moc"

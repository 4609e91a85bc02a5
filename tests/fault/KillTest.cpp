#include "BookCheck.h"
#include "FaultBook.h"
#include "ScriptedPrompter.h"
#include "TestRegistry.h"
#include "app/StartupRecovery.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace tolvane;
using namespace tolvane::fault;

namespace {

// TOLVANE_FAULT_KILLS kills per operation (36 when unset), with the random points drawn from
// TOLVANE_FAULT_SEED.
int killsPerOperation()
{
    const int kills = qEnvironmentVariableIntValue("TOLVANE_FAULT_KILLS");
    return kills > 0 ? kills : 36;
}

// Kills run side by side in this many processes (TOLVANE_FAULT_JOBS, 4 when unset).
int parallelRuns()
{
    const int jobs = qEnvironmentVariableIntValue("TOLVANE_FAULT_JOBS");
    return jobs > 0 ? jobs : 4;
}

quint32 seed()
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("TOLVANE_FAULT_SEED").toUInt(&ok);
    return ok ? value : 20261226;
}

// One run of the child on a copy of the book: to its end, or killed (SIGKILL) at its n-th change to a file
// or a delay after it said it started.
struct ChildRun
{
    bool started = false;
    bool ended = false; // it said "end": the operation ran to its end
    bool killed = false; // it died of our SIGKILL
    long events = 0; // with ended: the changes to files it made
    qint64 elapsedUs = 0; // from "started" to "end"
    ChildLog log;
    QString failure; // a line the child said about a failure, or its own death
};

ChildRun runChild(const QString &run, Operation op, long killAt, qint64 delayUs)
{
    ChildRun result;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TOLVANE_FAULT_KILL_AT"_qs, QString::number(killAt));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(TOLVANE_FAULT_CHILD), {run, operationNames.at(int(op))});
    QElapsedTimer clock;
    bool sentKill = false;
    QByteArray pending;
    const auto kill = [&] {
        child.kill();
        sentKill = true;
    };
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        if (result.started && delayUs >= 0 && !sentKill && clock.nsecsElapsed() / 1000 >= delayUs)
            kill();
        const int wait = result.started && delayUs >= 0 && !sentKill ? 1 : 30000;
        if (!child.canReadLine() && !child.waitForReadyRead(wait) && child.state() == QProcess::NotRunning
            && child.bytesAvailable() == 0)
            break;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "started") {
                result.started = true;
                clock.start();
            } else if (line.startsWith("try ")) {
                result.log.inFlight = line.mid(4).toInt();
            } else if (line.startsWith("done ")) {
                result.log.lastDone = line.mid(5).toInt();
                result.log.inFlight = 0;
            } else if (line.startsWith("end ")) {
                result.ended = true;
                result.events = line.mid(4).toLong();
                result.elapsedUs = clock.nsecsElapsed() / 1000;
            } else if (line.startsWith("at ") && !sentKill) {
                kill();
            } else if (line.startsWith("fail")) {
                result.failure = QString::fromUtf8(line);
            }
        }
    }
    child.waitForFinished(30000);
    // A kill that came after the operation's end (while the child was leaving) is none.
    result.killed = sentKill && child.exitStatus() == QProcess::CrashExit && !result.ended;
    if (!sentKill && child.exitStatus() == QProcess::CrashExit && result.failure.isEmpty())
        result.failure = QStringLiteral("the child died by itself");
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() != 0 && result.failure.isEmpty())
        result.failure = QStringLiteral("the child ended with %1").arg(child.exitCode());
    return result;
}

struct Tally
{
    int made = 0;
    int survived = 0;
    int late = 0; // kills that landed after the child's end
    long changes = 0; // to files, in a whole run: the points a kill is drawn from
    QStringList failures; // the first few, for the message
};

} // namespace

// Each writing operation is killed at random points, and after each kill the program's own start-up must
// leave the book whole: see BookCheck.
class KillTest : public QObject
{
    Q_OBJECT

    QList<Tally> m_tallies = QList<Tally>(operationCount);

    // Runs the start-up and the checks on a run directory the child left.
    static QStringList afterStart(const BookCheck &check, const QString &run, const ChildLog &log)
    {
        test::ScriptedPrompter told;
        finishInterruptedOperations(run, told);
        return check.problems(run, log, told.texts());
    }

private slots:
    void killedOperationsLoseNothing_data()
    {
        QTest::addColumn<int>("op");
        for (int op = 0; op < operationCount; ++op)
            QTest::newRow(qPrintable(operationNames.at(op))) << op;
    }
    void killedOperationsLoseNothing()
    {
        QFETCH(int, op);
        const Operation operation = Operation(op);
        const FaultBook book(operation);
        QVERIFY2(book.error().isEmpty(), qPrintable(book.error()));
        const BookCheck check(operation, book.path());

        // Once to its end: how many changes it makes and how long it takes, and that the checks pass on it.
        QTemporaryDir whole;
        QVERIFY(book.copyTo(whole.path()));
        const ChildRun full = runChild(whole.path(), operation, 0, -1);
        QVERIFY2(full.ended && full.failure.isEmpty(), qPrintable(full.failure));
        const QStringList fullProblems = afterStart(check, whole.path(), full.log);
        QVERIFY2(fullProblems.isEmpty(), qPrintable(fullProblems.join(u'\n')));

        // The points are drawn in order, so that a seed gives the same kills however the runs are spread.
        struct Kill
        {
            long at = 0; // at this change to a file, or
            qint64 delayUs = -1; // this long after the start (shortened until the child is caught running)
            bool made = false;
            int late = 0; // tries the child ended before the kill took it: none, and tried again sooner
            QStringList problems;
            QString failure;
        };
        QRandomGenerator random(seed() + quint32(op));
        QList<Kill> kills(killsPerOperation());
        for (qsizetype k = 0; k < kills.size(); ++k) {
            // Three in four at a change to a file, the others after a delay into the operation.
            if (k % 4 != 3)
                kills[k].at = 1 + long(random.bounded(quint32(full.events)));
            else
                kills[k].delayUs = qint64(random.bounded(quint32(full.elapsedUs + 1)));
        }
        std::atomic<qsizetype> next {0};
        const auto work = [&] {
            for (qsizetype k; (k = next++) < kills.size();) {
                Kill &kill = kills[k];
                for (int attempt = 0; attempt < 6 && !kill.made && kill.failure.isEmpty(); ++attempt) {
                    // A delay that four tries could not make short enough gives way to the first change.
                    if (attempt == 4 && kill.delayUs >= 0) {
                        kill.delayUs = -1;
                        kill.at = 1;
                    }
                    QTemporaryDir run;
                    if (!book.copyTo(run.path())) {
                        kill.failure = QStringLiteral("the book could not be copied");
                        break;
                    }
                    const ChildRun child = runChild(run.path(), operation, kill.at, kill.delayUs);
                    kill.failure = child.failure;
                    kill.made = child.killed;
                    if (!kill.made) {
                        ++kill.late;
                        if (kill.delayUs > 0)
                            kill.delayUs /= 2; // it ended before the delay was up
                        continue;
                    }
                    kill.problems = afterStart(check, run.path(), child.log);
                    if (!kill.problems.isEmpty()) {
                        run.setAutoRemove(false);
                        kill.problems << u"left in "_qs + run.path();
                    }
                }
            }
        };
        std::vector<std::thread> workers;
        for (int w = 0; w < parallelRuns(); ++w)
            workers.emplace_back(work);
        for (std::thread &worker : workers)
            worker.join();

        Tally &tally = m_tallies[op];
        tally.changes = full.events;
        for (qsizetype k = 0; k < kills.size(); ++k) {
            const Kill &kill = kills.at(k);
            QVERIFY2(kill.failure.isEmpty(), qPrintable(kill.failure));
            tally.made += kill.made;
            tally.survived += kill.made && kill.problems.isEmpty();
            tally.late += kill.late;
            if (!kill.problems.isEmpty() && tally.failures.size() < 3)
                tally.failures << QStringLiteral("kill %1 (%2): %3")
                                      .arg(k)
                                      .arg(kill.at ? QStringLiteral("at change %1 of %2").arg(kill.at).arg(full.events)
                                                   : QStringLiteral("%1 us in").arg(kill.delayUs))
                                      .arg(kill.problems.join(u"; "_qs));
        }
        QVERIFY2(tally.made == kills.size(),
            qPrintable(QStringLiteral("%1 of the %2 kills were made").arg(tally.made).arg(kills.size())));
        QVERIFY2(tally.failures.isEmpty(), qPrintable(tally.failures.join(u'\n')));
    }

    void cleanupTestCase()
    {
        Tally all;
        for (int op = 0; op < operationCount; ++op) {
            const Tally &t = m_tallies.at(op);
            if (t.changes == 0)
                continue; // not run (a tag on the command line chose others)
            qInfo("fault kills: %-8s made %3d survived %3d after the end %2d (of %ld changes to files in a whole run)",
                qPrintable(operationNames.at(op)), t.made, t.survived, t.late, t.changes);
            all.made += t.made;
            all.survived += t.survived;
            all.late += t.late;
        }
        qInfo("fault kills: %-8s made %3d survived %3d after the end %2d (seed %u)", "all", all.made, all.survived,
            all.late, seed());
    }
};

TOLVANE_TEST(KillTest)
#include "KillTest.moc"

#include "ClaimsFile.h"
#include "FileBytes.h"
#include "FullDisk.h"
#include "JournalPeriod.h"
#include "ReadOnlyFolder.h"
#include "TempRunDirectory.h"
#include "TestRegistry.h"
#include "closing/LedgerImport.h"
#include "closing/OpeningAdjustment.h"
#include "closing/PeriodBackup.h"
#include "closing/PeriodClosing.h"
#include "closing/ReverseClosing.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "ledger/ClaimsPosting.h"
#include "platform/Prompter.h"
#include "store/RunPaths.h"

#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

using namespace tolvane;
using namespace tolvane::test;

namespace {

// ReadOnlyAtOpening: the folder is read-only already when the period's tables are opened (which SQLite then
// opens for reading only).
enum class Fault { FullDisk, ReadOnly, ReadOnlyAtOpening };

const QString book = QStringLiteral("测试账套");
const QString period = QStringLiteral("2021年3月1日");
const QString closedName = QStringLiteral("2021年3月1日-2021年3月31日");
const QString backupName = QStringLiteral("测试账套 2021年3月1日-2021年3月3日.qjb");

// The open period of a book with three entries, the claims account 张三 and the journal model on it, in a
// run directory whose writes can be made to fail: on a small file system of its own that can be filled, or
// with the book's folder (or another one) turning read-only under the open tables.
class FaultBook
{
public:
    explicit FaultBook(Fault fault) : paths(run.path()), m_fault(fault)
    {
        if (fault == Fault::FullDisk) {
            m_disk.emplace(run.path());
            if (!m_disk->isMounted()) {
                m_why = m_disk->why();
                return;
            }
            QDir(run.path()).mkpath(QStringLiteral("data"));
            QDir(run.path()).mkpath(QStringLiteral("期末备份"));
        }
        m_period.emplace(run);
        m_claims.emplace(run);
        QDir().mkpath(paths.archiveFolder(book));
        QDir().mkpath(backupFolder());
        m_period->settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
        m_period->settings().setText(PeriodSettings::periodNumber, QStringLiteral("3"));
        if (!m_period->appendCashEntries(3, Money::fromCents(10000), Money::fromCents(5000))) {
            m_why = QStringLiteral("the entries could not be written");
            return;
        }
        ClaimsLedger ledger(m_claims->table());
        if (!ledger.createClaimAccount(ClaimKind::receivable, QStringLiteral("张三"), ClaimDirection::Expense,
                ClaimEntry {
                    period, QStringLiteral("1"), Money::fromCents(10000), QStringLiteral("借款"), {}, {}, {}})) {
            m_why = ledger.lastError();
            return;
        }
        m_model.emplace(run.state->periodTable, m_period->path());
        m_why = m_model->reload();
    }
    ~FaultBook()
    {
        run.state->periodTable.closeTable();
        run.state->claimsTable.closeTable();
    }
    FaultBook(const FaultBook &) = delete;
    FaultBook &operator=(const FaultBook &) = delete;

    // Why the book could not be laid out, or "".
    const QString &why() const { return m_why; }

    // From now on writes fail: the disk is full, or the folder (the book's, unless given) is read-only.
    bool breakWrites(const QString &folder = QString())
    {
        if (m_fault == Fault::FullDisk)
            return m_disk->fill();
        m_readOnly.emplace(folder.isEmpty() ? paths.bookFolder(book) : folder, ReadOnlyFolder::KeepFiles {});
        if (!m_readOnly->isReadOnly()) {
            m_why = m_readOnly->why();
            return false;
        }
        if (m_fault == Fault::ReadOnlyAtOpening)
            reopenTables();
        return true;
    }
    // Space freed, or the folder writable again.
    void mendWrites()
    {
        if (m_disk)
            m_disk->makeRoom();
        m_readOnly.reset();
    }

    // The period's and the claims table opened again, as opening the period opens them.
    void reopenTables()
    {
        for (RecordTable *table : {&run.state->periodTable, &run.state->claimsTable}) {
            if (!table->isOpen()) // the closing closed the period's
                continue;
            const QString name = table->tableName();
            table->closeTable();
            if (!table->openTable(name))
                m_why = table->lastError();
        }
        if (m_why.isEmpty() && run.state->periodTable.isOpen())
            m_why = m_model->reload();
    }

    // Every file and folder of the run directory, with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files = disk(run.path());
        files.remove(FullDisk::fillerName());
        return files;
    }

    JournalModel &model() { return *m_model; }
    JournalPeriod &journal() { return *m_period; }
    RecordTable &claims() { return m_claims->table(); }
    QString backupFolder() const { return run.file(QStringLiteral("备份")); }

    TempRunDirectory run;
    RunPaths paths;

private:
    Fault m_fault;
    std::optional<FullDisk> m_disk;
    std::optional<ReadOnlyFolder> m_readOnly;
    std::optional<JournalPeriod> m_period;
    std::optional<ClaimsFile> m_claims;
    std::optional<JournalModel> m_model;
    QString m_why;
};

// What an operation came to, as the cashier learns it: done or not, and every message and failure text.
struct Told
{
    bool done = false;
    QStringList said;
};

Told toldOf(const EntryOutcome &outcome, const ScriptedPrompter &prompter)
{
    Told told {outcome.isDone(), prompter.texts()};
    if (!outcome.failure.isEmpty())
        told.said << outcome.failure;
    return told;
}

EntryOutcome typeAndSave(FaultBook &f, const QString &reason, const QString &amount, ClaimsPosting *claims = nullptr)
{
    EntryDraft &draft = f.model().draft();
    draft.reason = reason;
    draft.date = QDate(2021, 3, 5);
    draft.amount = amount;
    f.model().chooseKind(EntryKind::CashIn);
    return f.model().saveEntry(claims);
}

// The second record chosen in the list, as the cashier chooses it, then acted on.
Told onSecondRecord(FaultBook &f, const std::function<EntryOutcome()> &act)
{
    f.model().showFirstPage();
    if (!chooseJournalRecord(f.model(), 2))
        return {false, {QStringLiteral("record 2 not shown")}};
    return toldOf(act(), f.run.prompter);
}

Told closeTheBook(FaultBook &f)
{
    const ClosingRequest request {f.run.path(), book, period, QDate(2021, 3, 1), QDate(2021, 3, 31),
        QStringLiteral("106.00"), QStringLiteral("50.00"), false};
    const ClosingOutcome outcome = closePeriod(request, f.run.state->periodTable, f.run.prompter);
    Told told {outcome.closed, f.run.prompter.texts()};
    if (!outcome.failure.isEmpty())
        told.said << outcome.failure;
    return told;
}

// One operation that writes: what it needs before the writes fail, the folder that turns read-only for it
// ("" for the book's), the operation as the cashier starts it, and what its failure must say.
struct Operation
{
    std::function<void(FaultBook &)> prepare;
    std::function<QString(const FaultBook &)> folder;
    std::function<Told(FaultBook &)> run;
    QString failureSays;
};

const std::map<QString, Operation> &operations()
{
    static const std::map<QString, Operation> all {
        {QStringLiteral("save"),
            {{}, {},
                [](FaultBook &f) {
                    return toldOf(typeAndSave(f, QStringLiteral("备用金"), QStringLiteral("12.50")), f.run.prompter);
                },
                QStringLiteral("保存失败")}},
        {QStringLiteral("modify"),
            {{}, {},
                [](FaultBook &f) {
                    return onSecondRecord(f, [&] {
                        f.model().draft().amount = QStringLiteral("20.00");
                        return f.model().modifyChosenEntry();
                    });
                },
                QStringLiteral("修改失败")}},
        {QStringLiteral("delete"),
            {{}, {}, [](FaultBook &f) { return onSecondRecord(f, [&] { return f.model().deleteChosenEntry(); }); },
                QStringLiteral("删除失败")}},
        {QStringLiteral("opening adjustment"),
            {{}, {},
                [](FaultBook &f) {
                    f.run.prompter.answerNext(MessageAnswer::Ok);
                    adjustOpenings(f.journal().settings(), f.run.prompter, QStringLiteral("300.00"),
                        QStringLiteral("50.00"), true);
                    const QStringList said = f.run.prompter.texts();
                    return Told {said.contains(QStringLiteral("上期现金余额已调整为300.00")), said};
                },
                QStringLiteral("上期现金余额未能保存")}},
        {QStringLiteral("claims posting"),
            {{}, {},
                [](FaultBook &f) {
                    f.run.prompter.answerNext(MessageAnswer::Yes);
                    ClaimsPosting posting(f.claims(), f.run.prompter, period,
                        [](const ClaimsOffer &) { return std::optional<PlannedClaimEntry>(); });
                    const EntryOutcome outcome
                        = typeAndSave(f, QStringLiteral("收回张三借款"), QStringLiteral("30.25"), &posting);
                    Told told = toldOf(outcome, f.run.prompter);
                    f.claims().gotoRecord(1);
                    told.done = told.done && f.claims().readField(ClaimField::period(2)).toString() == period;
                    return told;
                },
                QStringLiteral("保存失败")}},
        {QStringLiteral("closing"), {{}, {}, closeTheBook, QStringLiteral("期末结账未能完成")}},
        {QStringLiteral("reverse closing"),
            {[](FaultBook &f) {
                 const Told closed = closeTheBook(f);
                 QVERIFY2(closed.done, qPrintable(closed.said.join(u'\n')));
                 f.run.prompter.clear();
             },
                {},
                [](FaultBook &f) {
                    const QString failure = reverseClosing(f.paths, book, closedName);
                    return Told {failure.isEmpty(), failure.isEmpty() ? QStringList() : QStringList {failure}};
                },
                QStringLiteral("反结账未能完成")}},
        {QStringLiteral("period restore"),
            {[](FaultBook &f) {
                 f.run.fileChooser.paths << QDir(f.backupFolder()).filePath(backupName);
                 QVERIFY(backupPeriod(*f.run.state, f.run.prompter, f.run.fileChooser));
                 QVERIFY(typeAndSave(f, QStringLiteral("备份以后"), QStringLiteral("1.00")).isDone());
                 f.run.prompter.clear();
             },
                {},
                [](FaultBook &f) {
                    f.run.fileChooser.paths << QDir(f.backupFolder()).filePath(backupName);
                    f.run.prompter.answerNext(MessageAnswer::Ok);
                    restorePeriod(*f.run.state, f.run.prompter, f.run.fileChooser);
                    return Told {f.run.state->isEnding(), f.run.prompter.texts()};
                },
                QStringLiteral("恢复失败")}},
        {QStringLiteral("backup"),
            {{}, [](const FaultBook &f) { return f.backupFolder(); },
                [](FaultBook &f) {
                    f.run.fileChooser.paths << QDir(f.backupFolder()).filePath(backupName);
                    const bool done = backupPeriod(*f.run.state, f.run.prompter, f.run.fileChooser);
                    return Told {done, f.run.prompter.texts()};
                },
                QStringLiteral("备份失败，没有写成备份文件：")}},
        {QStringLiteral("import"),
            {{}, {},
                [](FaultBook &f) {
                    const QList<LedgerRow> rows {
                        {1, QStringLiteral("导入一"), EntryKind::CashIn, Money::fromCents(100)},
                        {2, QStringLiteral("导入二"), EntryKind::CashIn, Money::fromCents(200)}};
                    // Each row through the form's save, whose failure the journal shows, as the window does.
                    const LedgerImportResult result = enterLedgerRows(
                        f.run.state->periodTable, f.claims(), rows, [&](const LedgerRow &row) {
                            const EntryOutcome outcome = typeAndSave(f, row.reason, row.amount.toAmountText());
                            if (!outcome.failure.isEmpty())
                                f.run.prompter.message(outcome.failure, MessageFlag::IconStop, QStringLiteral("错误"));
                            return outcome.isDone();
                        });
                    if (!result.failure.isEmpty())
                        f.model().reload();
                    Told told {result.failure.isEmpty() && result.saved == rows.size(), f.run.prompter.texts()};
                    if (!result.failure.isEmpty()) // as the import's window words it
                        told.said << QStringLiteral("台账没有导入，本期账目没有改动：") + result.failure;
                    return told;
                },
                QStringLiteral("台账没有导入")}},
    };
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class WriteFailureTest : public QObject
{
    Q_OBJECT
private slots:
    // Each operation that writes, on a full disk and with its folder read-only: it says that it failed and
    // not that it succeeded, leaves every file as it was, and goes through once there is room again or the
    // folder is writable again.
    void failedWritesChangeNothingAndSaySo_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Fault>("fault");
        for (const auto &[name, operation] : operations()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", full disk"))) << name << Fault::FullDisk;
            QTest::newRow(qPrintable(name + QStringLiteral(", read-only folder"))) << name << Fault::ReadOnly;
            QTest::newRow(qPrintable(name + QStringLiteral(", read-only folder at opening")))
                << name << Fault::ReadOnlyAtOpening;
        }
    }
    void failedWritesChangeNothingAndSaySo()
    {
        QFETCH(QString, operation);
        QFETCH(Fault, fault);
        const Operation &op = operations().at(operation);
        FaultBook f(fault);
        if (fault == Fault::FullDisk && f.why().contains(QStringLiteral("tmpfs")))
            QSKIP(qPrintable(f.why()));
        QVERIFY2(f.why().isEmpty(), qPrintable(f.why()));
        if (op.prepare)
            op.prepare(f);
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> before = f.snapshot();
        if (!f.breakWrites(op.folder ? op.folder(f) : QString()))
            QSKIP(qPrintable(f.why()));

        const Told failed = op.run(f);
        const QString said = failed.said.join(u'\n');
        QVERIFY2(!failed.done, qPrintable(QStringLiteral("reported as done: ") + said));
        QVERIFY2(said.contains(op.failureSays), qPrintable(said));
        // The cause, in the cashier's words (a folder without write permission is how it is read-only to
        // anyone but the superuser).
        const bool causeNamed = fault == Fault::FullDisk
            ? said.contains(QStringLiteral("磁盘空间不足"))
            : said.contains(QStringLiteral("只读")) || (geteuid() != 0 && said.contains(QStringLiteral("权限")));
        QVERIFY2(causeNamed, qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("成功")), qPrintable(said));
        // A file the cashier chose is named as chosen, not as the part written beside it.
        QVERIFY2(!said.contains(QStringLiteral(".part")), qPrintable(said));
        QCOMPARE(f.snapshot(), before);

        f.mendWrites();
        QVERIFY2(f.why().isEmpty(), qPrintable(f.why()));
        f.run.prompter.clear();
        const Told retried = op.run(f);
        QVERIFY2(retried.done, qPrintable(retried.said.join(u'\n')));
        QVERIFY(f.snapshot() != before);
    }
};

TOLVANE_TEST_LABELLED(WriteFailureTest, "fault")
#include "WriteFailureTest.moc"

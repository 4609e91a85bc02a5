// The fault suite's child: performs one operation on the book of a run directory as the program does it,
// telling the parent on stdout what it has begun ("try") and what was reported done ("done"), until the
// parent kills it. Usage: tolvane_fault_child <run directory> <operation>; TOLVANE_FAULT_KILL_AT=n makes
// it wait to be killed at its n-th change to a file.
#include "FaultEntry.h"
#include "FaultPoints.h"
#include "FixedClock.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "app/AppState.h"
#include "books/PeriodOpening.h"
#include "closing/LedgerImport.h"
#include "closing/OpeningAdjustment.h"
#include "closing/PeriodBackup.h"
#include "closing/PeriodClosing.h"
#include "closing/ReverseClosing.h"
#include "journal/JournalModel.h"
#include "journal/JournalRowChoice.h"
#include "ledger/ClaimsPosting.h"
#include "platform/PlatformContext.h"
#include "platform/SpreadsheetReader.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace tolvane;
using namespace tolvane::fault;

namespace {

// The text and its line break go out in one writeLine call, which makes the system call directly.
// Nothing waits in a buffer when the process is killed, and the line is not counted as a change to
// a file.
void say(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    writeLine(text.constData(), text.size());
}

// Line breaks in the reason become spaces, so the parent reads the failure as a single line.
// std::exit does not unwind the stack, so the Child in main is not destroyed on this path.
[[noreturn]] void fail(const QString &why)
{
    say("fail " + why.toUtf8().replace('\n', ' '));
    std::exit(2);
}

// A refused entry ends the run just as a failed one does, before its "done" is said.
void check(const EntryOutcome &outcome)
{
    if (!outcome.isDone())
        fail(outcome.refusal + outcome.failure);
}

class Child
{
public:
    // The state is built from prompter, files and clock, so those three have to stay declared
    // before it.
    Child(const QString &run) : state(run, prompter, files, clock), paths(run) { }

    // Must run before model is used: the model is built from the period table and current path
    // that the state holds once openPeriod has succeeded.
    void openJournal()
    {
        if (!openPeriod(state, prompter, book(), period()))
            fail(prompter.lastText());
        model.emplace(state.periodTable, state.currentPeriodPath);
        if (const QString problem = model->reload(); !problem.isEmpty())
            fail(problem);
    }
    // The callback answers an offer with an empty optional, so no planned claim entry is ever
    // supplied from here.
    ClaimsPosting posting()
    {
        return ClaimsPosting(state.claimsTable, prompter, state.currentPeriodName,
            [](const ClaimsOffer &) { return std::optional<PlannedClaimEntry>(); });
    }

    // Prepares, arms the kill points, then performs the operation in numbered steps. A step with
    // "try" but no "done" may or may not have reached the disk when the kill came; one with "done"
    // was reported complete. Setup that can fail by itself stands before "try" where possible.
    void run(Operation op, long killAt)
    {
        // Reversing works from the run's paths and the closed period's name, so no journal is
        // opened and model stays empty in that case.
        if (op != Operation::Reverse)
            openJournal();
        // Armed after the journal is open, so the changes made by opening it are not counted and
        // the numbering starts with what follows.
        armFaultPoints(killAt);
        say("started");
        switch (op) {
        case Operation::Save:
            for (int s = 1; s <= loopSteps; ++s) {
                enterPlanned(*model, plannedEntry(QStringLiteral("保存"), s));
                say("try " + QByteArray::number(s));
                check(model->saveEntry());
                say("done " + QByteArray::number(s));
            }
            break;
        case Operation::Modify:
            for (int s = 1; s <= loopSteps; ++s) {
                // The record is looked up before "try", so a missing one ends the run with no step
                // begun.
                if (!chooseJournalRecord(*model, modifiedRecord(s)))
                    fail(QStringLiteral("no record"));
                model->draft().amount = modifiedAmount(s).toAmountText();
                // The amount was put straight into the draft, without a form, so the routing has
                // to be called here before the entry is modified.
                model->routeAmount();
                say("try " + QByteArray::number(s));
                check(model->modifyChosenEntry());
                say("done " + QByteArray::number(s));
            }
            break;
        case Operation::Delete:
            for (int s = 1; s <= loopSteps; ++s) {
                if (!chooseJournalRecord(*model, deletedRecord(s)))
                    fail(QStringLiteral("no record"));
                say("try " + QByteArray::number(s));
                check(model->deleteChosenEntry());
                say("done " + QByteArray::number(s));
            }
            break;
        case Operation::Opening:
            for (int s = 1; s <= loopSteps; ++s) {
                const PeriodSettings settings = PeriodSettings::ofPeriodPath(state.currentPeriodPath);
                say("try " + QByteArray::number(s));
                if (!adjustOpenings(settings, prompter, adjustedOpening(s), model->openingBankText(), false))
                    fail(prompter.lastText());
                // The journal's reload after the adjustment, which carries the opening into the balances.
                if (const QString problem = model->reload(); !problem.isEmpty())
                    fail(problem);
                // The opening cash is read back and compared as text, so adjustedOpening has to
                // give the very form in which the amount is stored.
                if (settings.text(PeriodSettings::openingCash) != adjustedOpening(s))
                    fail(prompter.lastText());
                say("done " + QByteArray::number(s));
            }
            break;
        case Operation::Claims:
            for (int s = 1; s <= loopSteps; ++s) {
                // Unlike Save, the entry is saved together with a posting to the claims table, so
                // a kill can fall between the two.
                ClaimsPosting claims = posting();
                enterPlanned(*model, claimsEntry(s));
                say("try " + QByteArray::number(s));
                check(model->saveEntry(&claims));
                say("done " + QByteArray::number(s));
            }
            break;
        case Operation::Closing: {
            // The closing balances come from the journal's own report, taken before "try".
            const InstantReport &report = model->instantReport();
            const ClosingRequest request {state.runDirectory(), book(), period(), QDate(2021, 3, 1), QDate(2021, 3, 31),
                report.runningCashBalance.toAmountText(), report.runningBankBalance.toAmountText(),
                model->multiBankAccounts()};
            say("try 1");
            const ClosingOutcome outcome = closePeriod(request, state.periodTable, prompter);
            // A period can be reported closed and still list unfinished parts; "done" needs an
            // empty list as well.
            if (!outcome.closed || !outcome.unfinished.isEmpty())
                fail(outcome.failure + outcome.unfinished.join(u' '));
            say("done 1");
            break;
        }
        case Operation::Reverse: {
            say("try 1");
            if (const QString failure = reverseClosing(paths, book(), closedPeriodName()); !failure.isEmpty())
                fail(failure);
            say("done 1");
            break;
        }
        case Operation::Restore:
            // restorePeriod is given the chooser and not a path, so the backup's path is queued in
            // it first.
            files.paths << backupFile(state.runDirectory());
            say("try 1");
            if (!restorePeriod(state, prompter, files))
                fail(prompter.lastText());
            say("done 1");
            break;
        case Operation::Import: {
            const SheetCells sheet = readFirstSheet(importFile(state.runDirectory()));
            const LedgerCheck rows = checkLedgerSheet(sheet.rows);
            // The sheet is read and checked in full before "try"; a row count other than
            // importRows also ends the run.
            if (!sheet.error.isEmpty() || !rows.problem.isEmpty() || rows.rows.size() != importRows)
                fail(sheet.error + rows.problem);
            ClaimsPosting claims = posting();
            say("try 1");
            const LedgerImportResult result
                = enterLedgerRows(state.periodTable, state.claimsTable, rows.rows, [&](const LedgerRow &row) {
                      PlannedEntry e;
                      e.kind = row.kind;
                      e.amount = row.amount;
                      e.reason = row.reason;
                      // Transfers in and out get account 1, other kinds 0.
                      e.account = row.kind == EntryKind::TransferIn || row.kind == EntryKind::TransferOut ? 1 : 0;
                      enterPlanned(*model, e);
                      // The result tells enterLedgerRows whether this row was saved.
                      return model->saveEntry(&claims).isDone();
                  });
            // An empty failure text is not enough: the number of saved rows has to match too.
            if (!result.failure.isEmpty() || result.saved != importRows)
                fail(result.failure + result.notSaved.join(u' '));
            say("done 1");
            break;
        }
        }
        // With a kill point of 0 the run gets here and reports how many changes there were, which
        // is the range of useful kill points, 1 to that number.
        say("end " + QByteArray::number(faultEvents()));
    }

    test::ScriptedPrompter prompter;
    test::ScriptedFileChooser files;
    test::FixedClock clock;
    AppState state;
    RunPaths paths;
    // Empty until openJournal. Declared last, it is destroyed before the state whose table it was
    // given.
    std::optional<JournalModel> model;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PlatformContext platform;
    const QStringList args = QCoreApplication::arguments();
    // The position in operationNames is cast to Operation, so the list must keep the order of the
    // enum. A wrong number of arguments or an unknown name gives -1.
    const qsizetype op = args.size() == 3 ? operationNames.indexOf(args.at(2)) : -1;
    if (op < 0) {
        say("usage: tolvane_fault_child <run directory> <operation>");
        return 2;
    }
    Child child(args.at(1));
    // An unset variable reads as 0, with which nothing is killed.
    child.run(Operation(op), qEnvironmentVariableIntValue("TOLVANE_FAULT_KILL_AT"));
    return 0;
}

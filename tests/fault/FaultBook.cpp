/*
 * Builds the starting book of a fault operation by driving the program's own journal, claims,
 * backup and closing code in a run directory of its own. The constructor does all the work through
 * make() and leaves any failure in m_error, so error() has to be checked before the book is used.
 * KillTest builds one book per operation, and copyTo() then gives every child run a fresh copy, so
 * a kill never touches the original. tableRecords() stands apart: it reads a table back field by
 * field.
 */
#include "FaultBook.h"

#include "ClaimsFile.h"
#include "FaultEntry.h"
#include "JournalPeriod.h"
#include "closing/PeriodBackup.h"
#include "closing/PeriodClosing.h"
#include "ledger/ClaimsLedger.h"
#include "platform/SpreadsheetWriter.h"
#include "store/PhraseLibrary.h"
#include "store/RunPaths.h"
#include "store/UserStore.h"

#include <QDirIterator>
#include <QFile>

namespace tolvane::fault {

FaultBook::FaultBook(Operation op)
{
    // A message make() has already stored is kept; the general one covers the steps that just
    // return false.
    if (!make(op) && m_error.isEmpty())
        m_error = QStringLiteral("the book could not be made");
    // Closed even when make() failed, so copyTo() copies files that these tables no longer hold
    // open.
    m_run.state->periodTable.closeTable();
    m_run.state->claimsTable.closeTable();
}

bool FaultBook::make(Operation op)
{
    test::JournalPeriod journal(m_run, QStringLiteral("1000.00"), QStringLiteral("500.00"));
    // The two account openings add up to the bank opening above: 300.00 + 200.00 = 500.00.
    journal.setAccounts(
        {QStringLiteral("工行"), QStringLiteral("农行")}, {QStringLiteral("300.00"), QStringLiteral("200.00")});
    journal.settings().setText(PeriodSettings::unitName, QStringLiteral("某某村委会"));
    journal.settings().setText(PeriodSettings::periodNumber, QStringLiteral("3"));
    test::ClaimsFile claims(m_run);
    const RunPaths paths(m_run.path());
    QDir().mkpath(paths.archiveFolder(book()));
    QDir().mkpath(QFileInfo(backupFile(m_run.path())).path());

    ClaimsLedger ledger(claims.table());
    // Opens both accounts with 100.00. The 24 steps of claimsEntry() take 28.32 off 张三 and 28.68
    // off 李四, so neither is used up.
    const ClaimEntry lent {period(), QStringLiteral("0"), Money::fromCents(10000), QStringLiteral("借出"), {}, {}, {}};
    if (!ledger.createClaimAccount(ClaimKind::receivable, QStringLiteral("张三"), ClaimDirection::Expense, lent)
        || !ledger.createClaimAccount(ClaimKind::payable, QStringLiteral("李四"), ClaimDirection::Income, lent))
        return false;
    if (!PhraseLibrary(paths.phraseLibraryPath(book())).setPhrases(EntryKind::CashIn, {QStringLiteral("收房租")}))
        return false;
    if (!writeStoreValue(paths.userStorePath(), m_run.state->storePassword, QStringLiteral("admin"),
            QStringLiteral("口令"), QStringLiteral("x")))
        return false;

    JournalModel model(m_run.state->periodTable, journal.path());
    if (!model.reload().isEmpty())
        return false;
    for (int i = 1; i <= bookEntries; ++i) {
        enterPlanned(model, plannedEntry(QStringLiteral("账"), i));
        const EntryOutcome outcome = model.saveEntry();
        if (!outcome.isDone()) {
            m_error = outcome.failure + outcome.refusal;
            return false;
        }
        // With 30 entries this is i == 20: the backup holds 20 entries and the book goes on to 30,
        // so a restore visibly changes the period.
        if (i == bookEntries * 2 / 3) {
            m_run.fileChooser.paths << backupFile(m_run.path());
            if (!backupPeriod(*m_run.state, m_run.prompter, m_run.fileChooser))
                return false;
        }
    }
    // Has to follow the entry loop, since the request carries the balances the model reports after
    // the last save.
    if (op == Operation::Reverse) {
        const InstantReport &report = model.instantReport();
        const ClosingRequest request {m_run.path(), book(), period(), QDate(2021, 3, 1), QDate(2021, 3, 31),
            report.runningCashBalance.toAmountText(), report.runningBankBalance.toAmountText(), true};
        const ClosingOutcome outcome = closePeriod(request, m_run.state->periodTable, m_run.prompter);
        if (!outcome.closed) {
            m_error = outcome.failure;
            return false;
        }
    }
    if (op == Operation::Import) {
        SpreadsheetWriter sheet;
        const QStringList titles {QStringLiteral("序号"), QStringLiteral("事由"), QStringLiteral("现金收入"),
            QStringLiteral("现金支出"), QStringLiteral("银行收入"), QStringLiteral("银行支出")};
        for (int c = 0; c < titles.size(); ++c)
            sheet.writeText(0, c, titles.at(c));
        // Row 0 holds the titles, so data row r lands on sheet row r. Row 1 has 7.01 under 现金支出,
        // and its other amounts are empty text.
        for (int r = 1; r <= importRows; ++r) {
            const QStringList cells = importRow(r);
            for (int c = 0; c < cells.size(); ++c)
                sheet.writeText(r, c, cells.at(c));
        }
        if (!sheet.saveAs(importFile(m_run.path()))) {
            m_error = sheet.error();
            return false;
        }
    }
    return true;
}

// Worker threads call this on one shared book at the same time, so it must only read the book.
bool FaultBook::copyTo(const QString &target) const
{
    const QDir from(path());
    QDirIterator it(path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = QDir(target).filePath(from.relativeFilePath(source));
        // QFile::copy neither creates folders nor overwrites: each folder must come before its
        // contents, and the target must start empty.
        if (it.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(source, copy))
            return false;
    }
    return true;
}

// An empty list may mean an empty table or a failed open; only error tells them apart. It is not
// cleared on success, so pass an empty string. A failure while reading still returns the records
// gathered.
QList<QVariantList> tableRecords(const QString &tablePath, QString *error)
{
    QList<QVariantList> records;
    RecordTable table;
    if (!table.openTable(tablePath)) {
        if (error)
            *error = table.lastError();
        return records;
    }
    for (table.gotoFirst(); !table.isPastEnd(); table.skipRecords()) {
        QVariantList fields;
        for (int f = 1; f <= table.fieldCount(); ++f)
            fields << table.readField(f);
        records << fields;
    }
    if (error && !table.lastError().isEmpty())
        *error = table.lastError();
    return records;
}

} // namespace tolvane::fault

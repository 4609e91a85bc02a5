#pragma once

#include "closing/ClosingJournal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane {

class PeriodSettings;
class Prompter;
class RecordTable;

// What the cashier closes: the open period of a book, over the range start..end, with the closing balances
// of the cashier report carried into the next period.
struct ClosingRequest
{
    QString runDirectory;
    QString book;
    QString period; // the open period's name
    QDate start;
    QDate end;
    QString closingCash;
    QString closingBank;
    bool multiBankAccounts = false;
};

struct ClosingOutcome
{
    // The archive is in place: the period is closed, whatever is left in `unfinished`.
    bool closed = false;
    // Why the period was not closed; it is then as it was before (or, when undoing failed too, the journal
    // finishes undoing it at the next start, as it says).
    QString failure;
    // Steps after the archive that failed; the next start does them again.
    QStringList unfinished;
    QString closedPeriodName;
    // The next period made, "" when none was.
    QString nextPeriod;
};

// The running balances of the bank accounts after the period's last record, as a comma list, one per
// opening amount of the period's accounts (the openings themselves in a period without records); "" when the
// period does not keep several accounts. Nothing, with the table's lastError, when the last record cannot be
// read: the next period must not start from balances that were never read.
std::optional<QString> closingBankBalancesOf(
    const RecordTable &live, const PeriodSettings &settings, bool multiBankAccounts);

// Why the period cannot be closed over this range, checked before the cashier is asked: a reversed range,
// an archive of the range that exists already, the settings folder missing or its new name taken, a closing
// still under way.
std::optional<QString> closingRefusal(const ClosingRequest &request);

// The closing, all or nothing: the archive staged beside its place as a copy of the live table with every
// record closed ("结账"), checked against the live table and synced; the next period (table and fresh
// settings) when the book lists no other period and none of the next start's name; the settings folder
// renamed to the closed range; then the archive takes its name, which closes the period. Only then are the
// closed range written, and the live table (closed here) removed. A failure before that undoes every step.
// The journal of the closing lets the next start finish or undo what a crash interrupted.
ClosingOutcome closePeriod(
    const ClosingRequest &request, RecordTable &live, Prompter &prompter, const ClosingObserver &observer = {});

} // namespace tolvane

/*
 * Judges a run folder after an operation on the book and the start-up that followed it. The
 * constructor reads the state of the template book, and problems() compares the run folder with
 * it, using the child's log and the messages of the start-up. The checks share one list to which
 * they append their findings, so an empty list means that the book is whole. The common rule is
 * that a step reported as done must be found in the data, while a step still in flight may be
 * there completely or not at all, but never in part.
 */
#include "BookCheck.h"

#include "FaultBook.h"
#include "FileBytes.h"
#include "FixedClock.h"
#include "ScriptedFileChooser.h"
#include "ScriptedPrompter.h"
#include "app/AppState.h"
#include "books/PeriodOpening.h"
#include "journal/JournalModel.h"
#include "platform/IniFile.h"
#include "platform/ZipArchive.h"
#include "store/ClaimAccountRecord.h"
#include "store/DateText.h"
#include "store/JournalRecord.h"
#include "store/PeriodSettings.h"
#include "store/RunPaths.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace tolvane::fault {

namespace {

// Fields count from 1, list positions from 0. A field beyond the end of a short record reads as
// empty text, because value() returns an invalid QVariant there instead of failing.
QString text(const QVariantList &record, int field)
{
    return record.value(field - 1).toString();
}

Money money(const QVariantList &record, int field)
{
    return Money::parse(text(record, field));
}

bool isBalanceField(int field)
{
    if (field == JournalField::CashBalance || field == JournalField::BankBalance)
        return true;
    for (int k = 1; k <= maxBankAccounts; ++k)
        if (field == JournalField::accountBalance(k))
            return true;
    return false;
}

// Every field but the running balances, which a change of an earlier record or of the openings moves.
bool sameEntry(const QVariantList &a, const QVariantList &b)
{
    // Records of different length are unequal at once, which also keeps the index into b within
    // its range below.
    if (a.size() != b.size())
        return false;
    for (int f = 1; f <= a.size(); ++f)
        if (!isBalanceField(f) && a.at(f - 1) != b.at(f - 1))
            return false;
    return true;
}

// The record stores this entry: its reason, kind, amounts routed by the kind, account and picture.
QString entryProblem(const QVariantList &r, const PlannedEntry &e, qint64 number)
{
    const Money a = e.amount;
    const Money none;
    // One row for each kind, by its number, with the columns cash in, cash out, bank in, bank out.
    // Kinds 4 and 5 move money between cash and bank and fill two columns: 7.00 of kind 4 is 7.00
    // cash in and 7.00 bank out. A new kind needs a row here, as the index is not checked.
    const std::array<std::array<Money, 4>, 6> routes {{{a, none, none, none}, {none, a, none, none},
        {none, none, a, none}, {none, none, none, a}, {a, none, none, a}, {none, a, a, none}}};
    const std::array<Money, 4> &route = routes[size_t(e.kind)];
    const bool routed = money(r, JournalField::CashIn) == route[0] && money(r, JournalField::CashOut) == route[1]
        && money(r, JournalField::BankIn) == route[2] && money(r, JournalField::BankOut) == route[3];
    // An entry without a bank account is stored with the number "0", not with an empty field. The
    // status must be empty, and the picture is looked for in the first voucher field.
    const bool whole = text(r, JournalField::Reason) == e.reason && text(r, JournalField::Kind).toInt() == int(e.kind)
        && text(r, JournalField::Status).isEmpty() && r.value(JournalField::voucher(1) - 1).toByteArray() == e.picture
        && text(r, JournalField::BankAccountNumber) == (e.account ? QString::number(e.account) : u"0"_qs)
        && text(r, JournalField::EntryNumber).toLongLong() == number;
    if (routed && whole)
        return QString();
    return QStringLiteral("record %1 does not hold the entry %2 whole: %3").arg(number).arg(e.reason, [&] {
        QStringList fields;
        for (int f = 1; f <= 11; ++f)
            fields << text(r, f);
        return fields.join(u'|');
    }());
}

// An entry has its amount in one column, or the same amount in two, and 0 in the others, so the
// largest of the four is the amount whatever the kind.
Money amountOf(const QVariantList &r)
{
    return std::max({money(r, JournalField::CashIn), money(r, JournalField::CashOut), money(r, JournalField::BankIn),
        money(r, JournalField::BankOut)});
}

// A deleted entry keeps its place in the table: the record stays, marked 删除, with its pictures,
// reason, amounts and account number cleared. Later records therefore keep their numbers, on which
// checkEntries relies.
bool isDeleted(const QVariantList &r)
{
    bool pictures = true;
    for (int n = 1; n <= maxVoucherPictures; ++n)
        pictures = pictures && r.value(JournalField::voucher(n) - 1).toByteArray().isEmpty();
    return pictures && text(r, JournalField::Status) == u"删除"_qs && text(r, JournalField::Reason).isEmpty()
        && amountOf(r) == Money() && text(r, JournalField::BankAccountNumber) == u"0"_qs;
}

QStringList periodTables(const RunPaths &paths)
{
    QStringList periods;
    const QStringList files = QDir(paths.bookFolder(book())).entryList({u"*.edb"_qs}, QDir::Files | QDir::Hidden);
    for (const QString &file : files) {
        const QString name = file.chopped(4);
        // The book folder can hold tables that are not periods, so the name without ".edb"
        // decides.
        if (isPeriodName(name))
            periods << name;
    }
    return periods;
}

// The running sums from the openings, as each record must store them.
void checkBalances(
    const QString &period, const QList<QVariantList> &records, const PeriodSettings &settings, QStringList &problems)
{
    // An opening that is missing from the settings counts as 0.
    Money cash = settings.money(PeriodSettings::openingCash).value_or(Money());
    Money bank = settings.money(PeriodSettings::openingBank).value_or(Money());
    const QStringList openings = settings.list(PeriodSettings::accountOpenings).value_or(QStringList());
    std::array<Money, maxBankAccounts> accounts {};
    // The length of this list also decides how many accounts are compared below; an account
    // without an opening in the settings is not checked.
    for (int k = 1; k <= openings.size(); ++k)
        accounts[k - 1] = Money::parse(openings.at(k - 1));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QVariantList &r = records.at(i);
        // The sum is moved first and compared afterwards, since a record stores the balance after
        // its own entry: opening 1000.00 and 5.00 cash in must give 1005.00 in the first record.
        cash += money(r, JournalField::CashIn) - money(r, JournalField::CashOut);
        bank += money(r, JournalField::BankIn) - money(r, JournalField::BankOut);
        bool right = money(r, JournalField::CashBalance) == cash && money(r, JournalField::BankBalance) == bank;
        for (int k = 1; k <= openings.size(); ++k) {
            accounts[k - 1] += money(r, JournalField::accountIn(k)) - money(r, JournalField::accountOut(k));
            right = right && money(r, JournalField::accountBalance(k)) == accounts[k - 1];
        }
        if (!right) {
            problems
                << QStringLiteral("%1: record %2 stores balances that are not the running sums").arg(period).arg(i + 1);
            // Each balance builds on the one before, so a single wrong record would make the
            // following ones look wrong as well. Only the first is reported.
            return;
        }
    }
}

} // namespace

BookCheck::BookCheck(Operation op, const QString &templateDirectory) : m_op(op)
{
    const RunPaths paths(templateDirectory);
    // tableRecords takes the path without ".edb", as periodDatabasePath returns it; this is why
    // other callers cut four characters off a file name.
    m_records = tableRecords(paths.periodDatabasePath(book(), period()));
    m_archive = tableRecords(paths.archivePath(book(), closedPeriodName()));
    m_settings = test::fileBytes(paths.periodSettingsPath(book(), period()));
    // The backup is unpacked here only to be read. The folder goes when the constructor ends, so
    // the records and the settings are kept in members.
    QTemporaryDir unpacked;
    ZipReader table(backupFile(templateDirectory));
    // A backup is a pair of archives: the table, and the settings under the same name with "1"
    // added.
    ZipReader settings(backupFile(templateDirectory) + u"1"_qs);
    if (table.extract(0, unpacked.filePath(u"backup.edb"_qs)))
        m_backup = tableRecords(unpacked.filePath(u"backup"_qs));
    if (settings.isOpen() && settings.extract(0, unpacked.filePath(u"peizhi.ini"_qs)))
        m_backupSettings = test::fileBytes(unpacked.filePath(u"peizhi.ini"_qs));
    // Files that the operations have no business changing. They are stored by their path relative
    // to the template, so that checkFiles can find the same file in the run folder.
    const QString files[] {paths.phraseLibraryPath(book()), paths.userStorePath(), backupFile(templateDirectory),
        backupFile(templateDirectory) + u"1"_qs, importFile(templateDirectory)};
    for (const QString &file : files)
        if (QFileInfo::exists(file))
            m_unchanged.insert(QDir(templateDirectory).relativeFilePath(file), test::fileBytes(file));
}

QStringList BookCheck::problems(const QString &run, const ChildLog &log, const QStringList &told) const
{
    QStringList problems;
    // These two phrases, "still not finished" and "cannot", mark a message as a failed recovery.
    // Other messages, such as one about work that was undone or completed, are no problem.
    for (const QString &message : told)
        if (message.contains(u"仍未完成"_qs) || message.contains(u"无法"_qs))
            problems << QStringLiteral("the start-up could not recover: ") + message;
    // The periods open first, as the cashier opens them: a table's work file goes when the table opens.
    checkPeriods(run, problems);
    checkFiles(run, problems);
    checkClaims(run, problems);
    checkOperation(run, log, problems);
    return problems;
}

void BookCheck::checkFiles(const QString &run, QStringList &problems) const
{
    for (auto it = m_unchanged.begin(); it != m_unchanged.end(); ++it)
        if (test::fileBytes(QDir(run).filePath(it.key())) != it.value())
            problems << it.key() + QStringLiteral(" changed");
    QDirIterator files(run, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = files.fileName();
        const QString relative = QDir(run).relativeFilePath(path);
        // The replaced data that a restore keeps and the folder of backups may remain, and their
        // contents are not examined.
        if (relative.contains(u"/.before-restore/"_qs) || relative.startsWith(u"备份/"_qs))
            continue;
        // Work files of an operation: the start-up removes them, and SQLite's when a table opens.
        static const QRegularExpression temporary(u"^(peizhi\\.ini|aa|system\\.dat|tolvane\\.ini)\\.[0-9a-z]{8}$"_qs);
        // Besides hidden names and SQLite's journals, this catches a settings file with eight more
        // characters, such as "peizhi.ini.0a1b2c3d". A file left behind is reported once and not
        // examined for its contents.
        if ((name.startsWith(u'.') && name != u".before-restore"_qs) || name.contains(u"-journal"_qs)
            || name.contains(u"-mj"_qs) || temporary.match(name).hasMatch()) {
            problems << QStringLiteral("left behind: ") + relative;
            continue;
        }
        if (name == u"peizhi.ini"_qs) {
            const QString problem = IniFile::readProblem(path);
            // Readable is not enough: a settings file cut short could still parse, so the start
            // date must be there too.
            if (!problem.isEmpty() || !IniFile::value(path, u"csz"_qs, PeriodSettings::startDate))
                problems << QStringLiteral("settings not whole: ") + relative + u' ' + problem;
        }
        if (name.endsWith(u".edb"_qs)) {
            QString error;
            const QList<QVariantList> records = tableRecords(path.chopped(4), &error);
            if (!error.isEmpty())
                problems << QStringLiteral("table not whole: ") + relative + u' ' + error;
            // Closing marks the records as closed, so an archive with one unmarked record was put
            // in place before the marking was complete.
            if (relative.startsWith(u"期末备份/"_qs))
                for (const QVariantList &r : records)
                    if (text(r, JournalField::Status) != u"结账"_qs)
                        problems << QStringLiteral("an archive record not closed: ") + relative;
        }
    }
}

void BookCheck::checkPeriods(const QString &run, QStringList &problems) const
{
    const RunPaths paths(run);
    for (const QString &period : periodTables(paths)) {
        test::ScriptedPrompter prompter;
        test::ScriptedFileChooser files;
        test::FixedClock clock;
        // Each period gets a state of its own, so nothing opened for one period carries over to
        // the next.
        AppState state(run, prompter, files, clock);
        if (!openPeriod(state, prompter, book(), period)) {
            problems << period + QStringLiteral(" does not open: ") + prompter.lastText();
            continue;
        }
        {
            // The block ends the life of the model before the table it works on is closed.
            JournalModel model(state.periodTable, state.currentPeriodPath);
            if (const QString problem = model.reload(); !problem.isEmpty())
                problems << period + QStringLiteral(": ") + problem;
        }
        state.periodTable.closeTable();
        state.claimsTable.closeTable();
        // Read again from the file after the period was opened and closed, so the balances are
        // judged as they stand after the opening.
        checkBalances(period, tableRecords(paths.periodDatabasePath(book(), period)),
            PeriodSettings(paths.periodSettingsPath(book(), period)), problems);
    }
}

// Follows the claims chains. A record of kind "1" to "4" heads a chain; its slots fill from the
// front, and when they are full, Next holds the number of a continuation, whose kind starts with
// "w". A Next of "0" ends the chain. The name must be the same all along, and the balance runs on
// from one record into the next.
void BookCheck::checkClaims(const QString &run, QStringList &problems) const
{
    const QList<QVariantList> records = tableRecords(RunPaths(run).claimsDatabasePath(book()));
    const qsizetype count = records.size();
    QList<int> reached(count, 0);
    QMap<QString, int> slotsByNumber; // entry number: claims entries of the journal's entries
    for (qsizetype head = 0; head < count; ++head) {
        const QString kind = text(records.at(head), ClaimField::Kind);
        if (kind.size() != 1 || kind < u"1"_qs || kind > u"4"_qs)
            continue;
        const QString name = text(records.at(head), ClaimField::Name);
        // Set once for each chain, not for each record, because the first slot of a continuation
        // goes on from the last balance of the record before it.
        double previous = 0;
        for (qsizetype at = head;;) {
            const QVariantList &r = records.at(at);
            ++reached[at];
            if (text(r, ClaimField::Name) != name || (at != head && !text(r, ClaimField::Kind).startsWith(u'w')))
                problems << QStringLiteral("claims record %1 is in the chain of %2 but not its").arg(at + 1).arg(name);
            int filled = 0;
            for (int k = 1; k <= ClaimField::SlotCount; ++k) {
                if (text(r, ClaimField::period(k)).isEmpty())
                    break;
                ++filled;
                const double balance = r.value(ClaimField::balance(k) - 1).toDouble();
                const double amount = r.value(ClaimField::amount(k) - 1).toDouble();
                // The balance may move either way: from 100 with an amount of 30, both 130 and 70
                // pass, while 110 is off by 20. The 0.02 leaves room for rounding, as the values
                // are compared as doubles.
                if (std::abs(std::abs(balance - previous) - amount) > 0.02)
                    problems << QStringLiteral("claims record %1 slot %2: the balance does not move by the amount")
                                    .arg(at + 1)
                                    .arg(k);
                previous = balance;
                const QString number = text(r, ClaimField::entryNumber(k));
                // Numbers up to bookEntries belong to the entries the book had from the start.
                // Those above were saved by the operation and are counted for the comparison at
                // the end.
                if (number.toInt() > bookEntries)
                    ++slotsByNumber[number];
            }
            // The loop above stopped at the first empty slot, so a filled one from here on lies
            // behind a gap.
            for (int k = filled + 1; k <= ClaimField::SlotCount; ++k)
                if (!text(r, ClaimField::period(k)).isEmpty())
                    problems << QStringLiteral("claims record %1 has a gap in its slots").arg(at + 1);
            const QString next = text(r, ClaimField::Next);
            if (next == u"0"_qs)
                break;
            bool ok = false;
            // Next counts records from 1, so "5" leads to index 4.
            const qsizetype to = next.toLongLong(&ok) - 1;
            // A continuation must lie further down in the table, follow a full record and not
            // belong to a chain already. As the index can only grow, the walk ends even when the
            // links are damaged.
            if (!ok || to <= at || to >= count || filled < ClaimField::SlotCount || reached.at(to) > 0) {
                problems << QStringLiteral("claims record %1 links to \"%2\", which is no continuation of it")
                                .arg(at + 1)
                                .arg(next);
                break;
            }
            at = to;
        }
    }
    // A count of 0 means a continuation that no head leads to, so its entries would be lost from
    // view.
    for (qsizetype i = 0; i < count; ++i)
        if (text(records.at(i), ClaimField::Kind).startsWith(u'w') && reached.at(i) != 1)
            problems << QStringLiteral("claims record %1 is a continuation no chain reaches once").arg(i + 1);

    if (m_op != Operation::Claims)
        return;
    // Each saved entry has its one claims entry, and no claims entry is there without its record.
    const qsizetype saved = tableRecords(RunPaths(run).periodDatabasePath(book(), period())).size() - bookEntries;
    for (int s = 1; s <= saved; ++s)
        if (slotsByNumber.value(QString::number(bookEntries + s)) != 1)
            problems << QStringLiteral("the entry %1 has %2 claims entries")
                            .arg(s)
                            .arg(slotsByNumber.value(QString::number(bookEntries + s)));
    // The loop above looks from the records to the claims. This looks the other way: a claims
    // entry whose record was not saved adds a number and makes the sizes differ.
    if (slotsByNumber.size() != saved)
        problems << QStringLiteral("%1 claims entries for %2 saved entries").arg(slotsByNumber.size()).arg(saved);
}

// Compares the records the book had at the start one by one, then those added behind them. The log
// has the last step reported as done and the one in flight, with 0 for none: a reported step must
// show its result, and one in flight may show either its result or the old record.
void BookCheck::checkEntries(const QList<QVariantList> &records, const ChildLog &log, QStringList &problems) const
{
    // Negative when records were lost, which the branches below report as well, as no operation
    // checked here may shorten the table.
    const qsizetype added = records.size() - m_records.size();
    for (qsizetype i = 0; i < std::min(records.size(), m_records.size()); ++i) {
        const qint64 number = i + 1;
        const QVariantList &now = records.at(i);
        const QVariantList &was = m_records.at(i);
        bool changedAsTold = false;
        if (m_op == Operation::Modify || m_op == Operation::Delete) {
            for (int s = 1; s <= std::max(log.lastDone, log.inFlight); ++s) {
                const bool told = s <= log.lastDone;
                if (m_op == Operation::Modify && modifiedRecord(s) == number) {
                    // A change of the amount must leave the reason as it was.
                    const bool modified = amountOf(now) == modifiedAmount(s)
                        && text(now, JournalField::Reason) == text(was, JournalField::Reason);
                    changedAsTold = modified || (!told && sameEntry(now, was));
                    if (!changedAsTold)
                        problems << QStringLiteral("record %1 is not modified as told (step %2)").arg(number).arg(s);
                }
                if (m_op == Operation::Delete && deletedRecord(s) == number) {
                    changedAsTold = isDeleted(now) || (!told && sameEntry(now, was));
                    if (!changedAsTold)
                        problems << QStringLiteral("record %1 is not deleted as told (step %2)").arg(number).arg(s);
                }
            }
        }
        if (!changedAsTold && !sameEntry(now, was))
            problems << QStringLiteral("record %1 changed").arg(number);
    }
    if (m_op == Operation::Save || m_op == Operation::Claims) {
        // With 4 steps reported and the fifth in flight, 4 or 5 new records are right, and 3 or 6
        // are not.
        if (added != log.lastDone && !(log.inFlight && added == log.lastDone + 1))
            problems << QStringLiteral("%1 entries saved where %2 were reported").arg(added).arg(log.lastDone);
        for (int s = 1; s <= added; ++s) {
            const PlannedEntry e = m_op == Operation::Save ? plannedEntry(QStringLiteral("保存"), s) : claimsEntry(s);
            if (const QString p = entryProblem(records.at(bookEntries + s - 1), e, bookEntries + s); !p.isEmpty())
                problems << p;
        }
    } else if (m_op == Operation::Import) {
        // The import is one unit: either no row is there or all of them, also when it was stopped
        // before it could report.
        if (added != 0 && added != importRows)
            problems << QStringLiteral("%1 of the %2 rows imported").arg(added).arg(importRows);
        if (log.lastDone && added != importRows)
            problems << QStringLiteral("the import was reported but %1 rows are there").arg(added);
        for (int r = 1; r <= added; ++r) {
            const QVariantList &record = records.at(bookEntries + r - 1);
            PlannedEntry e;
            // Rebuilds the entry from the row number, to match the import file. Row 6 is kind 6 %
            // 4 = 2 with 7.06 and account 1; kinds 0 and 1 are cash and have no account.
            e.kind = EntryKind(r % 4);
            e.amount = Money::fromCents(700 + r);
            e.reason = QStringLiteral("导入") + QString::number(r);
            e.account = r % 4 >= 2 ? 1 : 0;
            if (const QString p = entryProblem(record, e, bookEntries + r); !p.isEmpty())
                problems << p;
        }
    } else if (added != 0) {
        problems << QStringLiteral("%1 records appeared").arg(added);
    }
}

void BookCheck::checkOperation(const QString &run, const ChildLog &log, QStringList &problems) const
{
    const RunPaths paths(run);
    const QString live = paths.periodDatabasePath(book(), period());
    const bool liveThere = QFileInfo::exists(paths.periodDatabaseFile(book(), period()));
    const bool archiveThere = QFileInfo::exists(paths.archiveFile(book(), closedPeriodName()));
    const bool nextThere = QFileInfo::exists(paths.periodDatabaseFile(book(), nextPeriod()));
    const QString closedFolder = paths.periodFolder(book(), closedPeriodName());
    // A report binds in one direction only: once reported, the result must be there. Without a
    // report both outcomes are accepted, since the work may have been finished just before it
    // could be reported.
    switch (m_op) {
    case Operation::Closing: {
        // Tables, archive and folders must all tell the same story. A mixture, such as an archive
        // beside a table still open, fits neither state and is reported.
        const bool before = liveThere && !archiveThere && !nextThere
            && QFileInfo(paths.periodFolder(book(), period())).isDir() && !QFileInfo::exists(closedFolder);
        const bool after = !liveThere && archiveThere && nextThere
            && !QFileInfo::exists(paths.periodFolder(book(), period()))
            && PeriodSettings(paths.periodSettingsPath(book(), closedPeriodName())).text(PeriodSettings::closedRange)
                == closedPeriodName()
            && PeriodSettings(paths.periodSettingsPath(book(), nextPeriod())).text(PeriodSettings::startDate)
                == nextPeriod();
        if (!before && !after)
            problems << QStringLiteral("the closing is neither before nor after");
        if (log.lastDone && !after)
            problems << QStringLiteral("the closing was reported but the period is open");
        if (before)
            checkEntries(tableRecords(live), log, problems);
        if (after) {
            const QList<QVariantList> archive = tableRecords(paths.archivePath(book(), closedPeriodName()));
            bool same = archive.size() == m_records.size();
            // Testing the size first keeps the index within m_records. Apart from the status,
            // whole records are compared, balances and pictures included.
            for (qsizetype i = 0; same && i < archive.size(); ++i) {
                QVariantList closed = m_records.at(i);
                closed[JournalField::Status - 1] = u"结账"_qs;
                same = archive.at(i) == closed;
            }
            if (!same)
                problems << QStringLiteral("the archive does not hold the period's records");
        }
        break;
    }
    case Operation::Reverse: {
        const QString reopened = paths.periodDatabasePath(book(), closedPeriodName());
        const bool reopenedThere = QFileInfo::exists(reopened + u".edb"_qs);
        const bool before = archiveThere && !reopenedThere;
        const bool after = !archiveThere && reopenedThere;
        if (!before && !after)
            problems << QStringLiteral("the reverse closing is neither before nor after");
        if (log.lastDone && !after)
            problems << QStringLiteral("the reverse closing was reported but the period is closed");
        if (after) {
            const QList<QVariantList> records = tableRecords(reopened);
            bool same = records.size() == m_archive.size();
            for (qsizetype i = 0; same && i < records.size(); ++i) {
                QVariantList open = m_archive.at(i);
                open[JournalField::Status - 1] = QString();
                same = records.at(i) == open;
            }
            if (!same)
                problems << QStringLiteral("the reopened period does not hold the archive's records");
        }
        // Reversing reopens the closed period beside the next one, so the next period must exist
        // in both outcomes.
        if (!nextThere)
            problems << QStringLiteral("the next period is gone");
        break;
    }
    case Operation::Restore: {
        const QList<QVariantList> records = tableRecords(live);
        const QByteArray settings = test::fileBytes(paths.periodSettingsPath(book(), period()));
        // Table and settings have to come from the same side: restored records with the old
        // settings match neither pair.
        const bool before = records == m_records && settings == m_settings;
        const bool after = records == m_backup && settings == m_backupSettings;
        if (!before && !after)
            problems << QStringLiteral("the restore is neither before nor after (%1 records)").arg(records.size());
        if (log.lastDone && !after)
            problems << QStringLiteral("the restore was reported but the period is as before");
        break;
    }
    case Operation::Opening: {
        const QString stored = PeriodSettings(paths.periodSettingsPath(book(), period()))
                                   .text(PeriodSettings::openingCash)
                                   .value_or(QString());
        // With no step reported the opening is still the 1000.00 of the template. A step in flight
        // may already have stored its own value.
        const QString told = log.lastDone ? adjustedOpening(log.lastDone) : QStringLiteral("1000.00");
        if (stored != told && !(log.inFlight && stored == adjustedOpening(log.inFlight)))
            problems << QStringLiteral("the cash opening is %1 where %2 was reported").arg(stored, told);
        checkEntries(tableRecords(live), log, problems);
        break;
    }
    default:
        checkEntries(tableRecords(live), log, problems);
        break;
    }
}

} // namespace tolvane::fault

#pragma once

#include "FaultPlan.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QVariantList>

namespace tolvane::fault {

// What the child told before it was killed: the last step reported done, and the step begun after it (0
// when none was).
struct ChildLog
{
    int lastDone = 0;
    int inFlight = 0;
};

// The promises a killed operation must keep, checked on a run directory after the program's own start-up
// (its recovery, then the book's periods opened as the journal opens them) against the book it started
// from: every entry reported saved is there whole and nothing half; every stored running balance equals the
// running sum; the claims chains are whole; no table, archive, backup or settings file is half-written or
// left as a work file; the closing, reverse closing and restore are before or after, never between.
class BookCheck
{
public:
    BookCheck(Operation op, const QString &templateDirectory);

    // What is wrong, one line each; empty when every promise holds. told: the start-up's messages.
    QStringList problems(const QString &runDirectory, const ChildLog &log, const QStringList &told) const;

private:
    void checkFiles(const QString &run, QStringList &problems) const;
    void checkPeriods(const QString &run, QStringList &problems) const;
    void checkClaims(const QString &run, QStringList &problems) const;
    void checkOperation(const QString &run, const ChildLog &log, QStringList &problems) const;
    void checkEntries(const QList<QVariantList> &records, const ChildLog &log, QStringList &problems) const;

    Operation m_op;
    QList<QVariantList> m_records; // of the period as the book holds it
    QList<QVariantList> m_archive; // of the closed period, for the reverse closing
    QList<QVariantList> m_backup; // of the period in the backup pair
    QByteArray m_settings; // the period's peizhi.ini
    QByteArray m_backupSettings; // and the backup pair's
    QMap<QString, QByteArray> m_unchanged; // files no operation writes, by path in the run directory
};

} // namespace tolvane::fault

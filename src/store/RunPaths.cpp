/*
 * Builds the paths below one run directory by joining names; nothing here touches the disk or
 * checks that a path exists. Longer paths are composed from shorter ones, so moving a folder such
 * as dataFolder() moves all that is built on it. The suffix of a table file is added last, to the
 * path without it, which keeps the two forms of a table's path in step.
 */
#include "store/RunPaths.h"

#include <QDir>

#include <utility>

namespace tolvane {

namespace {

QString join(const QString &folder, const QString &name)
{
    // filePath gives back an absolute name unchanged, so the name has to be relative to end up
    // inside the folder.
    return QDir(folder).filePath(name);
}

QString withTableSuffix(const QString &path)
{
    // The suffix is appended and replaces nothing, so a dot in the name stays: "a.b" becomes
    // "a.b.edb".
    return path + QStringLiteral(".edb");
}

QString settingsFileName()
{
    return QStringLiteral("peizhi.ini");
}

} // namespace

RunPaths::RunPaths(QString runDirectory) : m_run(std::move(runDirectory)) { }

QString RunPaths::userStorePath() const
{
    return join(m_run, QStringLiteral("system.dat"));
}

QString RunPaths::programSettingsPath() const
{
    return join(m_run, QStringLiteral("tolvane.ini"));
}

QString RunPaths::cashierReportTemplatePath() const
{
    return join(m_run, QStringLiteral("cnbgd.grd"));
}

QString RunPaths::publicNoticeTemplatePath() const
{
    return join(m_run, QStringLiteral("cnbgd1.grd"));
}

QString RunPaths::searchResultPath() const
{
    return join(m_run, QStringLiteral("找到库"));
}

QString RunPaths::searchResultFile() const
{
    return withTableSuffix(searchResultPath());
}

QString RunPaths::dataFolder() const
{
    return join(m_run, QStringLiteral("data"));
}

QString RunPaths::archiveRoot() const
{
    return join(m_run, QStringLiteral("期末备份"));
}

QString RunPaths::bookFolder(const QString &book) const
{
    return join(dataFolder(), book);
}

QString RunPaths::bookSettingsPath(const QString &book) const
{
    return join(bookFolder(book), settingsFileName());
}

QString RunPaths::phraseLibraryPath(const QString &book) const
{
    return join(bookFolder(book), QStringLiteral("aa"));
}

QString RunPaths::periodDatabasePath(const QString &book, const QString &period) const
{
    return join(bookFolder(book), period);
}

QString RunPaths::periodDatabaseFile(const QString &book, const QString &period) const
{
    return withTableSuffix(periodDatabasePath(book, period));
}

// The folder has the same path as the table without its suffix: for book "A" and period "P" the
// table is data/A/P.edb and the folder data/A/P.
QString RunPaths::periodFolder(const QString &book, const QString &period) const
{
    return periodDatabasePath(book, period);
}

QString RunPaths::periodSettingsPath(const QString &book, const QString &period) const
{
    return periodSettingsPathOf(periodDatabasePath(book, period));
}

QString RunPaths::claimsFolder(const QString &book) const
{
    // The claims folder lies beside the period folders. bookNameProblem refuses names shaped like
    // a period's, which keeps the two from sharing a path.
    return join(bookFolder(book), book);
}

QString RunPaths::claimsDatabasePath(const QString &book) const
{
    return join(claimsFolder(book), book + QStringLiteral("nidode"));
}

QString RunPaths::claimsDatabaseFile(const QString &book) const
{
    return withTableSuffix(claimsDatabasePath(book));
}

// The leading dot keeps this name apart from the claims folder, because bookNameProblem refuses
// book names that begin with one. The same holds for the other dotted names below.
QString RunPaths::closingJournalFile(const QString &book) const
{
    return join(bookFolder(book), QStringLiteral(".closing-journal"));
}

QString RunPaths::reverseClosingJournalFile(const QString &book) const
{
    return join(bookFolder(book), QStringLiteral(".reverse-journal"));
}

QString RunPaths::restoreJournalFile(const QString &book) const
{
    return join(bookFolder(book), QStringLiteral(".restore-journal"));
}

QString RunPaths::beforeRestoreFolder(const QString &book) const
{
    return join(bookFolder(book), QStringLiteral(".before-restore"));
}

// Archives lie beside the data folder and not in it, so removing a book's folder leaves them in
// place.
QString RunPaths::archiveFolder(const QString &book) const
{
    return join(archiveRoot(), book);
}

QString RunPaths::archivePath(const QString &book, const QString &closedPeriodName) const
{
    return join(archiveFolder(book), closedPeriodName);
}

QString RunPaths::archiveFile(const QString &book, const QString &closedPeriodName) const
{
    return withTableSuffix(archivePath(book, closedPeriodName));
}

QString RunPaths::periodDatabaseFileOf(const QString &currentPeriodPath)
{
    return withTableSuffix(currentPeriodPath);
}

// Expects the path without ".edb": "data/A/P" gives "data/A/P/peizhi.ini", while a path with the
// suffix would lead into a folder named like the table file.
QString RunPaths::periodSettingsPathOf(const QString &currentPeriodPath)
{
    return join(currentPeriodPath, settingsFileName());
}

} // namespace tolvane

#pragma once

#include <QString>

namespace tolvane {

// Every path of the run directory's tree. Table paths ("...Path" of a table) are without ".edb", as the
// record tables take them; the matching "...File" is the ".edb" file on disk.
class RunPaths
{
public:
    explicit RunPaths(QString runDirectory);

    const QString &runDirectory() const { return m_run; }

    QString userStorePath() const; // <run>/system.dat
    QString programSettingsPath() const; // <run>/tolvane.ini
    QString cashierReportTemplatePath() const; // <run>/cnbgd.grd
    QString publicNoticeTemplatePath() const; // <run>/cnbgd1.grd
    QString searchResultPath() const; // <run>/找到库
    QString searchResultFile() const;

    QString dataFolder() const; // <run>/data
    QString archiveRoot() const; // <run>/期末备份

    QString bookFolder(const QString &book) const; // <run>/data/<book>
    QString bookSettingsPath(const QString &book) const; // <run>/data/<book>/peizhi.ini
    QString phraseLibraryPath(const QString &book) const; // <run>/data/<book>/aa
    // <run>/data/<book>/.closing-journal: there while a period-end closing of the book is not finished.
    QString closingJournalFile(const QString &book) const;
    // <run>/data/<book>/.reverse-journal: there while a reverse closing of the book is not finished.
    QString reverseClosingJournalFile(const QString &book) const;
    // <run>/data/<book>/.restore-journal: there while a restore of a period of the book is not finished.
    QString restoreJournalFile(const QString &book) const;
    // <run>/data/<book>/.before-restore: the table and settings folder that the last restore replaced.
    QString beforeRestoreFolder(const QString &book) const;

    // <run>/data/<book>/<period>: the period's table without ".edb", and also its settings folder.
    QString periodDatabasePath(const QString &book, const QString &period) const;
    QString periodDatabaseFile(const QString &book, const QString &period) const;
    QString periodFolder(const QString &book, const QString &period) const;
    QString periodSettingsPath(const QString &book, const QString &period) const;

    QString claimsFolder(const QString &book) const; // <run>/data/<book>/<book>
    QString claimsDatabasePath(const QString &book) const; // <run>/data/<book>/<book>/<book>nidode
    QString claimsDatabaseFile(const QString &book) const;

    QString archiveFolder(const QString &book) const; // <run>/期末备份/<book>
    QString archivePath(const QString &book, const QString &closedPeriodName) const;
    QString archiveFile(const QString &book, const QString &closedPeriodName) const;

    // From the open period's path alone (currentPeriodPath, without ".edb").
    static QString periodDatabaseFileOf(const QString &currentPeriodPath);
    static QString periodSettingsPathOf(const QString &currentPeriodPath);

private:
    QString m_run;
};

} // namespace tolvane

#pragma once

#include "platform/RecordTable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace tolvane {

class Prompter;
class FileChooser;
class Clock;
class Printing;

// The program-wide state: what the program keeps between windows, named as the program's documents name
// it. One instance lives for the whole run; windows and procedures receive it by reference.
class AppState : public QObject
{
    Q_OBJECT
public:
    AppState(
        QString runDirectory, Prompter &prompter, FileChooser &fileChooser, Clock &clock, QObject *parent = nullptr);
    ~AppState() override;

    const QString &runDirectory() const { return m_runDirectory; }
    // The shared seams. A window speaks through its own WindowPrompter and WindowFileChooser on them, so
    // that its message boxes and file dialogs are over it.
    Prompter &prompter() const { return *m_prompter; }
    FileChooser &fileChooser() const { return *m_fileChooser; }
    const Clock &clock() const { return *m_clock; }
    // The printing seam; until one is installed every print fails with a message that says so.
    Printing &printing() const { return *m_printing; }
    void setPrinting(Printing &printing) { m_printing = &printing; }

    // Settings of <run>/tolvane.ini, read once at start.
    QString storePassword;
    QString initialAdminPassword;

    // Sign-in and users.
    QString userStorePath;
    QStringList userNames;
    QStringList defaultUserDigests;
    QString currentUser;
    QString rememberedDigest;
    int failedSignIns = 0;

    // The book and period chooser while it is loaded (shown or hidden); the sign-in ends the program only
    // when it is not.
    QPointer<QObject> bookChooserWindow;
    bool isBookChooserLoaded() const { return !bookChooserWindow.isNull(); }
    // Shows the journal window of the period the chooser has just opened. Set by the program start: the
    // journal's window opens windows of the books, so the books cannot name it.
    std::function<void()> showJournal;

    // The open book and period.
    QString currentBookName;
    QString currentPeriodName;
    QString currentPeriodPath; // <run>/data/<book>/<PeriodName>, without ".edb"
    QString claimsDatabasePath; // <run>/data/<book>/<book>/<book>nidode, without ".edb"
    bool multiBankAccounts = false;
    RecordTable periodTable;
    RecordTable claimsTable;

    // The cashier report's counts of the period's entries by kind (0 to 5), and the bank accounts' balances
    // that the last closing carried into the next period (a comma list, "" without several accounts).
    std::array<int, 6> kindCounts {};
    QString closingBankBalances;

    // Ends the program with exit code 0: closes every table and leaves the message loop.
    void endProgram();
    bool isEnding() const { return m_ending; }

signals:
    void programEnding();

private:
    QString m_runDirectory;
    Prompter *m_prompter;
    FileChooser *m_fileChooser;
    Clock *m_clock;
    Printing *m_printing;
    bool m_ending = false;
};

} // namespace tolvane

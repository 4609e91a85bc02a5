#pragma once

#include "books/JournalLink.h"
#include "journal/JournalModel.h"
#include "platform/Prompter.h"

#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeView;

namespace tolvane {

class AppState;
class ClaimsPosting;
class JournalListModel;

// The main window while a period is open: the entry form, the instant report, the opening balances and
// one page of the journal. It renders the journal model of the open period; closing or destroying it ends
// the program. The opening adjustment and the accounts window reach it as their journal link.
class JournalWindow : public QMainWindow, public JournalLink
{
    Q_OBJECT
public:
    // The period is open in state.periodTable and named by state.currentPeriodPath.
    explicit JournalWindow(AppState &state, QWidget *parent = nullptr);
    ~JournalWindow() override;

    JournalModel &model() { return m_model; }

    // Asks which bank account a bank entry goes to, given the accounts' names and balances: the account
    // number 1..7, or nothing when the cashier cancelled. The bank account choice window unless replaced.
    using BankAccountChooser = std::function<std::optional<int>(const QStringList &names, const QStringList &balances)>;
    void setBankAccountChooser(BankAccountChooser chooser) { m_chooseBankAccount = std::move(chooser); }

    QString previousBankBalanceText() const override;
    PeriodBankTotals bankTotals() const override;
    // The one refresh of the journal: settings, balances, report, status bar, entry form, last page.
    void reloadJournal() override;
    void rebuildFromOpenings() override;

public slots:
    void onQuitMenu();
    void onOpeningAdjustMenu();
    void onReasonPhrasesMenu();
    void onAddPhraseClicked();
    void onVoucherPicturesClicked();
    void onBackupMenu();
    void onRestoreMenu();
    void onExcelImportMenu();
    void onPeriodEndClosingMenu();
    void onReverseClosingMenu();
    void onClosedPeriodsClicked();
    void onCalculatorClicked();
    void onAboutMenu();
    void onTipsMenu();
    void onNewClicked();
    void onSubjectChosen();
    void onAmountChanged();
    void onAmountLostFocus();
    void onReasonTextChanged(const QString &text);
    void onDateChanged(const QDate &date);
    void onSaveClicked();
    void onClaimEntryClicked();
    void onListRowChosen();
    void onListRowActivated();
    void onModifyClicked();
    void onDeleteClicked();
    void onFirstPageClicked();
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onLastPageClicked();
    void onJumpClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onPageSizeChanged();
    void onToolbarClicked(int index);
    void onTrayEvent(QSystemTrayIcon::ActivationReason reason);
    void onAccountsMenu();
    void onTrayQuitMenu();
    void minimizeJournalToTray();

private:
    void buildToolbar();
    void buildMenus();
    QGroupBox *buildEntryGroup();
    QGroupBox *buildReportGroup();
    QGroupBox *buildOpeningGroup();
    QWidget *buildPageBar();
    void buildStatusBar();

    void onShown();
    void onStateChanged();
    void onDestroyed();
    void placeWindow();
    void insertBankAccountColumns();
    void showInstantReport();
    void writeStatusBar();
    // The entry form as the model's draft holds it.
    void renderEntryForm();
    void setAmountText(const QString &text);
    void fillPhraseCombo(EntryKind kind);
    enum class EntryButtons { NewEntry, EntryChosen, SubtotalChosen };
    void setEntryButtons(EntryButtons state);
    // Shows what kept an entry operation from being done; false when there was nothing to show.
    bool showEntryProblem(const EntryOutcome &outcome);
    void renderPage(const JournalPage &page);
    void showPageOf(qint64 record);
    void showPageState();
    void restoreWindow();

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    JournalModel m_model;
    BankAccountChooser m_chooseBankAccount;
    std::unique_ptr<ClaimsPosting> m_claimsPosting; // the claims step of the saves, once the claims table is open
    bool m_columnsLaidOut = false; // the list's columns have had their widths
    bool m_pageSizeCheck = false;
    bool m_placed = false; // the window has had its opening place and size

    QToolBar *m_toolbar = nullptr;
    QMenu *m_maintenanceMenu = nullptr;
    QMenu *m_trayMenu = nullptr;
    QPointer<QSystemTrayIcon> m_tray;

    QComboBox *m_subjectCombo = nullptr;
    QDateEdit *m_dateBox = nullptr;
    QComboBox *m_reasonCombo = nullptr;
    QToolButton *m_phraseButton = nullptr;
    QLineEdit *m_amountBox = nullptr;
    QLineEdit *m_entryNumberBox = nullptr;
    QLineEdit *m_capitalBox = nullptr;
    QList<QLabel *> m_pictureBoxes; // 图片框1 .. 图片框10: the staged pictures
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_newButton = nullptr;

    QLineEdit *m_reportCashInBox = nullptr;
    QLineEdit *m_reportCashOutBox = nullptr;
    QLineEdit *m_reportCashBalanceBox = nullptr;
    QLineEdit *m_reportBankInBox = nullptr;
    QLineEdit *m_reportBankOutBox = nullptr;
    QLineEdit *m_reportBankBalanceBox = nullptr;
    QLineEdit *m_previousCashBalanceBox = nullptr;
    QLineEdit *m_previousBankBalanceBox = nullptr;

    JournalListModel *m_listModel = nullptr;
    QTreeView *m_journalList = nullptr;
    QPushButton *m_firstPageButton = nullptr;
    QPushButton *m_previousPageButton = nullptr;
    QPushButton *m_nextPageButton = nullptr;
    QPushButton *m_lastPageButton = nullptr;
    QLineEdit *m_jumpBox = nullptr;
    QPushButton *m_jumpButton = nullptr;
    QLabel *m_pageCountLabel = nullptr;
    QLabel *m_currentPageLabel = nullptr;
    QLineEdit *m_pageSizeBox = nullptr;
    QLabel *m_recordCountLabel = nullptr;
    QList<QLabel *> m_statusParts;
};

} // namespace tolvane

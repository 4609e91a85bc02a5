#pragma once

#include "ledger/ClaimAccounts.h"
#include "ledger/ClaimPictureStaging.h"
#include "platform/Prompter.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;

namespace tolvane {

class AppState;

// "权债资产": the claims accounts of the open book, one kind at a time, with their balances; the entries of
// the account found; adding an account, adjusting its balance, marking it deleted; printing and exporting
// both lists; the pictures of the account's entries. Modal over the journal. The work is ClaimAccounts';
// the window holds the boxes and shows the lists.
class ClaimsWindow : public QDialog
{
    Q_OBJECT
public:
    // The claims table is open in state.claimsTable.
    explicit ClaimsWindow(AppState &state, QWidget *parent = nullptr);

    // From the journal's toolbar: runs the window modally over the journal.
    static void onClaimsMenu(AppState &state, QWidget *journal);

    ClaimAccounts &accounts() { return m_accounts; }
    ClaimPictureStaging &pictureStaging() { return m_staging; }

public slots:
    void onReceivableClicked();
    void onPayableClicked();
    void onFixedAssetClicked();
    void onSpecialFundClicked();
    void onZeroBalanceToggled();
    void onFindClicked();
    void onAddClicked();
    void onAdjustClicked();
    void onDeleteClicked();
    void onVoucherPicturesClicked();
    void onToolbarClicked(int index);
    void onCloseClicked();

private:
    void buildForm();
    void onCreated();
    void onAccountChosen(const QModelIndex &index);
    void onKindCodeChanged();
    void chooseKind(const QString &kind);
    void printClaimsTables();
    void exportClaimsTables();
    // The boxes and the buttons after the accounts changed.
    void showAccountState();
    ClaimAccountBoxes typedBoxes() const;
    // The name the pictures window and the printed entries go under: the found account's (not what was typed
    // over it since), else the name box's text.
    QString shownAccountName() const;

    AppState &m_state;
    WindowPrompter m_prompter;
    ClaimPictureStaging m_staging;
    ClaimAccounts m_accounts;

    QToolBar *m_toolbar = nullptr;
    QRadioButton *m_receivableRadio = nullptr;
    QRadioButton *m_payableRadio = nullptr;
    QRadioButton *m_fixedAssetRadio = nullptr;
    QRadioButton *m_specialFundRadio = nullptr;
    QCheckBox *m_zeroBalanceBox = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_searchLabel = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLineEdit *m_balanceBox = nullptr;
    QLineEdit *m_reasonBox = nullptr;
    QLineEdit *m_remarkBox = nullptr;
    QLineEdit *m_searchBox = nullptr;
    QTableView *m_accountList = nullptr;
    QTableView *m_entryList = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_adjustButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QGroupBox *m_picturesGroup = nullptr;
    QPushButton *m_picturesButton = nullptr;
};

} // namespace tolvane

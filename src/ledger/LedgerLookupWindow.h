#pragma once

#include "ledger/LedgerListModel.h"
#include "ledger/LedgerLookup.h"
#include "platform/Prompter.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace tolvane {

class AppState;

// "台账查阅": finds entries of the open period (and, through "夸年度查", of closed periods), lists them with
// a total row, merges, filters, hides and shows ticked rows, prints and exports the list. Modal over the
// journal. The searching is LedgerLookup's; the window holds the inputs and shows the list.
class LedgerLookupWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LedgerLookupWindow(AppState &state, QWidget *parent = nullptr);

    // Opens the window modally over the journal.
    static void onLedgerLookupMenu(AppState &state, QWidget *journal);

    LedgerListModel &resultList() { return m_list; }
    // The inputs as the window holds them, and back after a search has made them ready.
    LedgerQuery query() const;
    void showQuery(const LedgerQuery &query);

private:
    void buildForm();
    void onCreated();
    void onSearchFieldChosen();
    void onFindClicked();
    void onSearchMergeClicked();
    void onFilterInListClicked();
    void onResetClicked();
    void onHideCheckedClicked();
    void onShowCheckedClicked();
    void onSearchTextChanged(const QString &text);
    void onPrintClicked();
    void onSaveClicked();
    void onCrossYearClicked();
    void onCloseClicked();
    // After a refusal for want of a field.
    void refuseInputs();

    AppState &m_state;
    WindowPrompter m_prompter;
    LedgerListModel m_list;
    LedgerLookup m_lookup;
    QComboBox *m_fieldCombo = nullptr;
    QLabel *m_labels[3] {};
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QDateEdit *m_date1 = nullptr;
    QDateEdit *m_date2 = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_filterButton = nullptr;
    QRadioButton *m_showRadio = nullptr;
    QRadioButton *m_hideRadio = nullptr;
    QTableView *m_listView = nullptr;
    QStatusBar *m_statusBar = nullptr;
};

} // namespace tolvane

#pragma once

#include "platform/Prompter.h"

#include <QDialog>

class QListWidget;

namespace tolvane {

class AppState;
class LedgerLookup;
class LedgerLookupWindow;

// "夸年度查": the archives of the book's closed periods, in the order of their start dates, to tick; the
// lookup's search runs over each ticked one and fills the lookup's list. Modal over the lookup window.
class CrossYearLookupWindow : public QDialog
{
    Q_OBJECT
public:
    CrossYearLookupWindow(AppState &state, LedgerLookup &lookup, LedgerLookupWindow &lookupWindow);

private:
    void onCreated();
    void onStartSearchClicked();

    AppState &m_state;
    WindowPrompter m_prompter;
    LedgerLookup &m_lookup;
    LedgerLookupWindow &m_lookupWindow;
    QString m_crossYearArchiveFolder;
    QListWidget *m_archiveList = nullptr;
};

} // namespace tolvane

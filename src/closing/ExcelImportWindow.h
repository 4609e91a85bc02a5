#pragma once

#include "closing/LedgerImport.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QStandardItemModel;
class QTableView;

namespace tolvane {

class AppState;

// "Excle台账导入系统格式": reads the first sheet of a spreadsheet ledger into the list, checks every row and,
// after one question, hands the rows one by one to the journal's own entry and save, all of them one change
// of the period. Run modally by the journal.
class ExcelImportWindow : public QDialog
{
    Q_OBJECT
public:
    // Enters one row as if the cashier had typed it and saved; true when it was saved.
    using EnterRow = std::function<bool(const LedgerRow &)>;
    ExcelImportWindow(AppState &state, EnterRow enterRow, QWidget *parent = nullptr);

    void onOpenWorkbookClicked();
    void onImportClicked();
    // True when a write failed and the import was undone: what the journal shows of it is to be read again.
    bool importFailed() const { return m_failed; }

private:
    void showSheet(const QList<QStringList> &rows);

    AppState &m_state;
    WindowPrompter m_prompter; // the window's messages are over it
    EnterRow m_enterRow;
    QString m_fileName;
    QList<QStringList> m_rows; // the sheet as read, the title row first
    QStandardItemModel *m_list = nullptr;
    QTableView *m_view = nullptr;
    bool m_failed = false;
};

} // namespace tolvane

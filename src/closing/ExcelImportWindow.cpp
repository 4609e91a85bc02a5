/*
 * Lets the user pick a spreadsheet ledger, shows its first sheet and enters its rows into the open
 * period. Opening a workbook fills m_rows, which showSheet copies into the list with tidied titles
 * and amounts. Importing works from m_rows and not from the list: the rows are checked, the user
 * is asked once, and enterLedgerRows passes them to the callback given to the constructor. The
 * window closes as accepted after an import and as rejected after a failed one; a failed check or
 * a declined question leaves it open.
 */
#include "closing/ExcelImportWindow.h"

#include "app/AppState.h"
#include "platform/FileChooser.h"
#include "platform/QtForms.h"
#include "platform/SpreadsheetReader.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace tolvane {

namespace {

const QString sheetCaption = QStringLiteral("Excle台账");
const QStringList fixedTitles {QStringLiteral("序号"), QStringLiteral("事    由"), QStringLiteral("现金收入"),
    QStringLiteral("现金支出"), QStringLiteral("银行收入"), QStringLiteral("银行支出")};
// One width for each of the fixed titles, in the same order.
const int fixedWidths[] = {50, 150, 120, 120, 120, 120};

} // namespace

ExcelImportWindow::ExcelImportWindow(AppState &state, EnterRow enterRow, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(state.prompter(), this), m_enterRow(std::move(enterRow))
{
    setWindowTitle(QStringLiteral("Excle台账导入系统格式"));
    m_list = new QStandardItemModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("超级列表框1"));
    m_view->setAccessibleName(QStringLiteral("台账"));
    m_view->setModel(m_list);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->hide(); // the sheet's first row is the list's row of titles
    m_view->setMinimumSize(760, 360);

    QPushButton *open = QtForms::makeButton(QStringLiteral("打开EXCEL台账"), QStringLiteral("按钮1"), this);
    QPushButton *import = QtForms::makeButton(QStringLiteral("导入系统"), QStringLiteral("按钮3"), this);
    QtForms::makeDefault(open, {open, import});
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(import);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addLayout(buttons);

    connect(open, &QPushButton::clicked, this, &ExcelImportWindow::onOpenWorkbookClicked);
    connect(import, &QPushButton::clicked, this, &ExcelImportWindow::onImportClicked);
}

void ExcelImportWindow::onOpenWorkbookClicked()
{
    WindowFileChooser files(m_state.fileChooser(), this);
    const std::optional<QString> file = files.chooseOpenFile(
        QString(), QStringLiteral("*.xls;*.xlsx|*.xls;*.xlsx"), QStringLiteral("xls"), m_state.runDirectory());
    if (!file)
        return;
    const SheetCells sheet = readFirstSheet(*file);
    if (!sheet.error.isEmpty()) {
        m_prompter.message(sheet.error, MessageFlag::Ok, sheetCaption);
        return;
    }
    if (sheet.rows.isEmpty()) {
        m_prompter.message(QStringLiteral("台账的第一张工作表是空的。"), MessageFlag::Ok, sheetCaption);
        return;
    }
    // Reached only with a sheet that has rows, so a cancelled choice, a read error or an empty
    // sheet leaves the earlier ledger in the list and ready to import.
    m_fileName = QFileInfo(*file).fileName();
    m_rows = sheet.rows;
    showSheet(m_rows);
}

// Changes only what is displayed. The list gets exactly one row for each sheet row, which lets
// onImportClicked use a sheet row number to select a list row.
void ExcelImportWindow::showSheet(const QList<QStringList> &rows)
{
    m_list->clear();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QList<QStandardItem *> items;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            QString text = rows[r][c];
            // The sheet's own titles give way to the fixed ones; columns after the sixth keep
            // theirs.
            if (r == 0 && c < fixedTitles.size())
                text = fixedTitles[c];
            // Positive amounts show as amounts; zero, negative and other texts as they are.
            const std::optional<Money> amount = Money::tryParse(text);
            // Counted from 0, these are the two cash and the two bank columns of fixedTitles.
            const bool amountColumn = c >= 2 && c <= 5;
            if (r > 0 && amountColumn && amount && *amount > Money())
                text = amount->toAmountText();
            auto *item = new QStandardItem(text);
            if (r > 0 && amountColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        m_list->appendRow(items);
    }
    // The model is as wide as its longest row, so there can be more columns than fixed widths; a
    // seventh column gets 70.
    for (int c = 0; c < m_list->columnCount(); ++c)
        m_view->setColumnWidth(c, c < int(std::size(fixedWidths)) ? fixedWidths[c] : 70);
}

void ExcelImportWindow::onImportClicked()
{
    if (m_rows.isEmpty()) // no ledger read yet
        return;
    // Checked on each click and before the question, so nothing is entered from a sheet with a
    // problem.
    const LedgerCheck check = checkLedgerSheet(m_rows);
    if (!check.problem.isEmpty()) {
        m_prompter.message(check.problem, MessageFlag::Ok, sheetCaption);
        // Row 0 is the row of titles, so only a number above 0 points to a ledger row worth
        // selecting.
        if (check.badRow > 0)
            m_view->selectRow(check.badRow);
        return;
    }
    if (m_prompter.message(ledgerImportQuestion(m_fileName, check),
            MessageFlag::OkCancel | MessageFlag::IconExclamation, QStringLiteral("导入提示"))
        != MessageAnswer::Ok)
        return;
    const LedgerImportResult result = enterLedgerRows(m_state.periodTable, m_state.claimsTable, check.rows, m_enterRow);
    if (!result.failure.isEmpty()) {
        // Set before the window closes, because the journal asks importFailed() to learn whether
        // it must read its data again.
        m_failed = true;
        m_prompter.message(m_fileName + QStringLiteral("台账没有导入，本期账目没有改动：") + result.failure,
            MessageFlag::Ok | MessageFlag::IconStop, sheetCaption);
        reject();
        return;
    }
    QString text
        = m_fileName + QStringLiteral("台账 ") + QString::number(result.saved) + QStringLiteral(" 笔，成功导入系统。");
    // Rows that were not saved are listed for the user, but the import still counts as done and
    // the window is accepted.
    if (!result.notSaved.isEmpty())
        text
            += QStringLiteral("\r\n第 ") + result.notSaved.join(QStringLiteral("、")) + QStringLiteral(" 行没有导入。");
    m_prompter.message(text, MessageFlag::Ok, sheetCaption);
    accept();
}

} // namespace tolvane

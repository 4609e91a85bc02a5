/*
 * Copies an item model cell by cell into a spreadsheet file and tells the user how it went.
 * exportListViewToExcel gets the path from a save dialog, hands the work to writeListSheet and
 * turns the outcome into a message, with no message for a cancel. The cells are gathered in one
 * writer and saveAs comes last, so a cancel or a failure on the way there returns without saving.
 */
#include "journal/ListExport.h"

#include "platform/FileChooser.h"
#include "platform/Progress.h"
#include "platform/Prompter.h"
#include "platform/SpreadsheetWriter.h"

#include <QAbstractItemModel>

namespace tolvane {

namespace {

QString cellText(const QAbstractItemModel &list, int row, int column)
{
    return list.data(list.index(row, column), Qt::DisplayRole).toString();
}

ListSheetOutcome failedWith(const QString &failure, QString *error)
{
    if (error)
        *error = failure;
    return ListSheetOutcome::Failed;
}

} // namespace

ListSheetOutcome writeListSheet(const QAbstractItemModel &list, const QString &path, Progress &progress, QString *error,
    const ListReadFailure &readFailure)
{
    // Calling an empty std::function throws, so a list given without a readFailure counts as one
    // without read failures.
    const auto readFailed = [&readFailure] { return readFailure ? readFailure() : QString(); };
    const int rows = list.rowCount();
    const int columns = list.columnCount();
    SpreadsheetWriter writer;
    progress.start(QStringLiteral("正在导出数据……"), rows);
    // The titles go with the first row, so that a list without rows gives no cells at all.
    for (int column = 0; rows > 0 && column < columns; ++column) {
        if (!writer.writeText(0, column, list.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()))
            return failedWith(writer.error(), error);
    }
    for (int row = 0; row < rows; ++row) {
        if (!progress.advance(row))
            return ListSheetOutcome::Cancelled;
        for (int column = 0; column < columns; ++column) {
            // Sheet row 0 holds the titles, so list row 0 goes to sheet row 1.
            if (!writer.writeText(row + 1, column, cellText(list, row, column)))
                return failedWith(writer.error(), error);
        }
        // Asked after the row's cells were fetched, because fetching them is what can fail; the
        // export then stops at that row.
        if (const QString failure = readFailed(); !failure.isEmpty())
            return failedWith(failure, error);
    }
    // The loop reports 0 to rows - 1; this call reports the full count and is the last chance to
    // cancel before saving.
    if (!progress.advance(rows))
        return ListSheetOutcome::Cancelled;
    if (!writer.saveAs(path))
        return failedWith(writer.error(), error);
    return ListSheetOutcome::Written;
}

void exportListViewToExcel(const QAbstractItemModel &list, Prompter &prompter, FileChooser &files, Progress &progress,
    const ListReadFailure &readFailure)
{
    const std::optional<QString> path
        = files.chooseSaveFile(QString(), QStringLiteral("EXCEL文件 (*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
    if (!path)
        return;
    QString error;
    const ListSheetOutcome outcome = writeListSheet(list, *path, progress, &error, readFailure);
    progress.finish();
    if (outcome == ListSheetOutcome::Written)
        prompter.message(QStringLiteral("数据导出成功！"), MessageFlag::IconInformation, QStringLiteral("提示"));
    else if (outcome == ListSheetOutcome::Failed)
        prompter.message(QStringLiteral("数据导出失败：") + error, MessageFlag::IconStop, QStringLiteral("错误"));
}

} // namespace tolvane

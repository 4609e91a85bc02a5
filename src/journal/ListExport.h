#pragma once

#include <QString>

#include <functional>

class QAbstractItemModel;

namespace tolvane {

class FileChooser;
class Progress;
class Prompter;

// What went wrong reading a list that reads its rows from a table as they are asked for, "" while all
// went well: a list that cannot be read is never written as if its rows were empty.
using ListReadFailure = std::function<QString()>;

// The list's column titles, with their blanks, in row 1 and each of its rows below, every cell as the list
// shows it, written as text cells into a new spreadsheet file at path. A list without rows gives a sheet
// without cells, not even the titles. Reads the list's top-level rows only. A read failure of the list
// fails the export with its text, before any file is written.
enum class ListSheetOutcome { Written, Cancelled, Failed };
ListSheetOutcome writeListSheet(const QAbstractItemModel &list, const QString &path, Progress &progress,
    QString *error = nullptr, const ListReadFailure &readFailure = {});

// Asks for the file (a save dialog offering "EXCEL文件 (*.xlsx)"), writes the list into it (writeListSheet)
// and says so: "数据导出成功！" once the file is complete, or "数据导出失败：" and the reason. A cancelled
// dialog or export shows nothing and leaves no file. For every list of the program: the journal, the
// ledger lookup, the claims tables.
void exportListViewToExcel(const QAbstractItemModel &list, Prompter &prompter, FileChooser &files, Progress &progress,
    const ListReadFailure &readFailure = {});

} // namespace tolvane

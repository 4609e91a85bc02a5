#pragma once

namespace tolvane {

class FileChooser;
class JournalModel;
class Progress;
class Prompter;

// The journal's "导出Excel": every record of the period, as one page holding them all would show it with its
// one subtotal row, exported as a list (exportListViewToExcel). The page the journal shows and its rows per
// page stay as they were.
void exportJournalList(JournalModel &journal, Prompter &prompter, FileChooser &files, Progress &progress);

} // namespace tolvane

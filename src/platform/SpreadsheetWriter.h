#pragma once

#include <QString>

#include <memory>

namespace tolvane {

// A new spreadsheet file in the .xlsx form (Office Open XML, which every spreadsheet program opens) with one
// sheet of text cells, written row by row. Every cell is a text cell: a text that looks like a number or a
// formula ("=1+1") stays that text. The rows are kept in a temporary folder, not in memory, so that the
// cost follows the cells and not the size of the list.
class SpreadsheetWriter
{
public:
    SpreadsheetWriter();
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter &) = delete;
    SpreadsheetWriter &operator=(const SpreadsheetWriter &) = delete;

    // The cell's text (row and column from 0: "A1" is 0, 0). Rows come in order and the cells of a row from
    // left to right; an empty text leaves the cell empty. False, with error(), when the sheet cannot hold it
    // (beyond its rows or columns, a text over 32 767 characters) or the writer failed before.
    bool writeText(int row, int column, const QString &text);
    // Writes the file at path whole: through a new file beside it that is renamed into place, so that a
    // failure leaves no half-written file and an existing file as it was. Once only. False, with error().
    bool saveAs(const QString &path);
    // What failed, in the user's words.
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tolvane

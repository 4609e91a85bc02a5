// The spreadsheet import's reader of workbooks of today (.xlsx), fed any bytes.
#include "FuzzSupport.h"
#include "platform/SpreadsheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::startProcess();
    const QString path = tolvane::fuzz::writeInput(QStringLiteral("input.xlsx"), tolvane::fuzz::bytesOf(data, size));
    const tolvane::SheetCells sheet = tolvane::readFirstSheet(path);
    // A refusal holds no rows; a sheet read has rows of one width.
    if (!sheet.error.isEmpty() && !sheet.rows.isEmpty())
        __builtin_trap();
    for (const QStringList &row : sheet.rows)
        if (row.size() != sheet.rows.first().size())
            __builtin_trap();
    return 0;
}

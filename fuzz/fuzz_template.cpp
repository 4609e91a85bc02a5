// The report templates' reader (.grd), fed any text; a template read is walked as the painter walks it.
#include "FuzzSupport.h"
#include "platform/GridReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::startProcess();
    tolvane::GridReport grid;
    QString error;
    if (!grid.loadGridTemplateText(tolvane::fuzz::bytesOf(data, size), QStringLiteral("fuzz.grd"), &error)) {
        // A refusal must carry a message and leave the grid with no rows or columns.
        if (error.isEmpty() || grid.gridRowCount() != 0 || grid.gridColumnCount() != 0)
            __builtin_trap();
        return 0;
    }
    qint64 length = 0;
    // Both loops run from 0 to one past the count, so with 3 rows r takes 0 to 4 and the accessors
    // also meet an index beyond the grid.
    for (int r = 0; r <= grid.gridRowCount() + 1; ++r) {
        length += grid.rowHeight(r);
        for (int c = 0; c <= grid.gridColumnCount() + 1; ++c) {
            length += grid.cellText(r, c).size() + grid.columnWidth(c);
            if (const std::optional<tolvane::GridBlock> merge = grid.mergeAt(r, c))
                length += merge->lastRow() + merge->lastColumn();
        }
    }
    if (const std::optional<tolvane::GridRowRange> headings = grid.headingRows())
        length += headings->last();
    // Returning a value that depends on the sum keeps the reads above from being optimized away;
    // it is 0 for every sum but -1.
    return length == -1;
}

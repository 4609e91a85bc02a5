// The spreadsheet import's reader of workbooks of today (.xlsx), fed any bytes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::readWorkbook(QStringLiteral("input.xlsx"), data, size);
    return 0;
}

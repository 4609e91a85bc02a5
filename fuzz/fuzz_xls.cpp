// The spreadsheet import's reader of old-style (.xls) workbooks, fed any bytes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tolvane::fuzz::readWorkbook(QStringLiteral("input.xls"), data, size);
    return 0;
}

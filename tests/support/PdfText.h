#pragma once

#include <QString>

namespace tolvane::test {

// What a printed PDF file holds, read back with the poppler tools (pdftotext, pdfinfo): the text of one page
// (from 1) or of all pages (0) in its printed layout, the number of pages, and whether a page is landscape.
// Each fails the test function (QFAIL-style, returning an empty or zero value) when the tool cannot read it.
QString pdfText(const QString &path, int page = 0);
int pdfPageCount(const QString &path);
bool pdfPageIsLandscape(const QString &path, int page);

} // namespace tolvane::test

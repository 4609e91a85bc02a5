/*
 * Answers which books and periods exist by reading the data folder anew on every call, with
 * nothing cached. listBooks() filters folders through bookExists(), which may in turn call
 * listPeriods(). Period tables are recognised by file name and are not opened.
 */
#include "books/BookCatalog.h"

#include "store/DateText.h"
#include "store/NameCheck.h"
#include "store/RunPaths.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <tuple>

namespace tolvane {

namespace {

const QString tableSuffix = QStringLiteral(".edb");

// Where a period sorts: by its start; a closed range after the open period of the same start.
std::tuple<QDate, QDate, QString> periodSortKey(const QString &period)
{
    if (const std::optional<QDate> start = parseDateText(period))
        return {*start, QDate(), period};
    // A null QDate is less than any valid one, which puts the open period first. A period open
    // from 1 March gives (1 March, null) and the range 1 to 31 March gives (1 March, 31 March), so
    // the open one precedes it.
    if (const std::optional<DateRange> range = parseClosedPeriodName(period))
        return {range->first, range->second, period};
    // A name that parses as neither gets two null dates and so sorts before all dated periods.
    return {QDate(), QDate(), period};
}

} // namespace

QStringList listBooks(const QString &runDirectory)
{
    const QDir data(RunPaths(runDirectory).dataFolder());
    QStringList books;
    for (const QString &name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (bookExists(runDirectory, name))
            books << name;
    }
    // Chinese collation, so that names sort as the cashier reads them whatever the system's language;
    // equal-collating names keep a fixed order.
    QCollator collator {QLocale(QLocale::Chinese, QLocale::China)};
    std::sort(books.begin(), books.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return books;
}

bool bookExists(const QString &runDirectory, const QString &book)
{
    // Checked before any path is built from the name.
    if (bookNameProblem(book))
        return false;
    const RunPaths paths(runDirectory);
    return QFileInfo(paths.claimsFolder(book)).isDir() || !listPeriods(runDirectory, book).isEmpty();
}

QStringList listPeriods(const QString &runDirectory, const QString &book)
{
    // The chooser passes an empty name when no book is current.
    if (book.isEmpty())
        return {};
    const QDir folder(RunPaths(runDirectory).bookFolder(book));
    QStringList periods;
    const QStringList files
        = folder.entryList({QStringLiteral("*") + tableSuffix}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    for (const QString &file : files) {
        // Cuts exactly the suffix the filter matched, so "x.edb" becomes "x"; a file ending in
        // ".EDB" does not get this far.
        const QString name = file.chopped(tableSuffix.size());
        if (isPeriodName(name))
            periods << name;
    }
    std::sort(periods.begin(), periods.end(),
        [](const QString &a, const QString &b) { return periodSortKey(a) < periodSortKey(b); });
    return periods;
}

} // namespace tolvane

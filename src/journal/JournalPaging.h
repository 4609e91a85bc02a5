#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tolvane {

// Which navigation buttons a page view leaves enabled.
struct PageButtons
{
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;

    friend bool operator==(const PageButtons &, const PageButtons &) = default;
};

// The records a page view shows: rowCount records from firstRecord on.
struct PageRange
{
    qint64 firstRecord = 1;
    qint64 rowCount = 0;

    friend bool operator==(const PageRange &, const PageRange &) = default;
};

// The paging of the journal list: N records per page, the page shown, its counters and the state of the
// four navigation buttons. Pure arithmetic; the journal model reads the records of the range it gives.
// Every view begins at a page boundary, so list row r of the shown page is record
// (journalCurrentPage - 1) * N + r + 1.
class JournalPaging
{
public:
    static constexpr int defaultPageSize = 20;
    static constexpr int maxPageSize = 9999;

    int journalPageSize() const { return m_pageSize; }
    qint64 journalRecordCount() const { return m_recordCount; }
    qint64 journalPageStart() const { return m_pageStart; }
    qint64 journalPageCount() const { return m_pageCount; }
    qint64 journalCurrentPage() const { return m_currentPage; }
    const PageButtons &buttons() const { return m_buttons; }

    // A whole number from 1 to maxPageSize, blanks aside; nothing otherwise.
    static std::optional<int> parsePageSize(QStringView text);
    // Refuses sizes outside 1..maxPageSize and keeps the previous one.
    bool setPageSize(int size);
    // The number of records as the last reload found it; takes effect with the next view.
    void setRecordCount(qint64 count);

    // The records of page p (1..journalPageCount) as the page views show them; no view changes.
    PageRange rangeOfPage(qint64 page) const;

    PageRange lastPage();
    PageRange firstPage();
    PageRange nextPage();
    PageRange previousPage();

    struct Jump
    {
        std::optional<PageRange> shown; // nothing: refused, and nothing changed
        QString refusal; // the message for a refused page number
    };
    // The page whose number the cashier typed: a whole number from 1 to the page count.
    Jump jumpTo(const QString &typed);

    // The counters under the list.
    QString pageCountText() const; // "共 3 页"
    QString currentPageText() const; // "当前第：3 页"
    QString recordCountText() const; // "共有 45 笔"

private:
    PageRange startingAt(qint64 start);
    PageRange rangeFrom(qint64 start) const;
    void enableAll();
    void updatePageCounters();

    int m_pageSize = defaultPageSize;
    qint64 m_recordCount = 0;
    qint64 m_pageStart = 1;
    qint64 m_pageCount = 0;
    qint64 m_currentPage = 1;
    PageButtons m_buttons;
};

} // namespace tolvane

#include "journal/JournalPaging.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

namespace {

constexpr double tolerance = 0.0000001;

// A text read as a number: leading blanks skipped, the number at its start; no number reads 0.
double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype end = i;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && text[end].isDigit())
            ++end;
    }
    bool ok = false;
    const double value = text.mid(i, end - i).toDouble(&ok);
    return ok ? value : 0.0;
}

// C++ division truncates toward zero and its remainder takes the dividend's sign, as the counters need.
qint64 pageCountOf(qint64 records, qint64 pageSize)
{
    return records / pageSize + (records % pageSize != 0 ? 1 : 0);
}

std::optional<qint64> wholeNumber(QStringView text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<int> JournalPaging::parsePageSize(QStringView text)
{
    const std::optional<qint64> size = wholeNumber(text);
    if (!size || *size < 1 || *size > maxPageSize)
        return std::nullopt;
    return int(*size);
}

bool JournalPaging::setPageSize(int size)
{
    if (size < 1 || size > maxPageSize)
        return false;
    m_pageSize = size;
    m_pageCount = pageCountOf(m_recordCount, m_pageSize);
    return true;
}

// The page count follows the record count at once: a jump right after a save or a reload must not be
// measured against the pages of the previous view.
void JournalPaging::setRecordCount(qint64 count)
{
    m_recordCount = std::max<qint64>(count, 0);
    m_pageCount = pageCountOf(m_recordCount, m_pageSize);
}

PageRange JournalPaging::rangeOfPage(qint64 page) const
{
    return rangeFrom((page - 1) * m_pageSize + 1);
}

PageRange JournalPaging::lastPage()
{
    const qint64 n = m_pageSize;
    const qint64 c = m_recordCount;
    const qint64 q = c / n;
    const qint64 r = c % n;
    PageRange range;
    if (r != 0) {
        range = {q * n + 1, r};
    } else if (c > 0) {
        range = {(q - 1) * n + 1, n};
    } else {
        range = {1 - n, 0}; // the empty period: the counters still read page 1 for the usual sizes
    }
    m_pageStart = range.firstRecord;
    m_buttons.last = false;
    m_buttons.next = false;
    m_buttons.first = m_buttons.previous = n < c;
    updatePageCounters();
    return range;
}

PageRange JournalPaging::firstPage()
{
    enableAll();
    const PageRange range = startingAt(1);
    m_buttons.first = m_buttons.previous = false;
    if (m_recordCount < m_pageSize)
        m_buttons = PageButtons();
    updatePageCounters();
    return range;
}

PageRange JournalPaging::nextPage()
{
    const qint64 start = m_pageStart + m_pageSize;
    if (start + m_pageSize > m_recordCount)
        return lastPage();
    enableAll();
    const PageRange range = startingAt(start);
    if (m_pageStart > m_recordCount - m_pageSize)
        m_buttons.last = m_buttons.next = false;
    updatePageCounters();
    return range;
}

PageRange JournalPaging::previousPage()
{
    const qint64 start = m_pageStart - m_pageSize;
    if (start < 1) // only when the buttons were not followed: show the first page rather than none
        return firstPage();
    enableAll();
    const PageRange range = startingAt(start);
    if (m_pageStart == 1)
        m_buttons.first = m_buttons.previous = false;
    updatePageCounters();
    return range;
}

JournalPaging::Jump JournalPaging::jumpTo(const QString &typed)
{
    const QString notThere = QStringLiteral("第") + typed + QStringLiteral("页不存在。");
    const double x = leadingNumber(typed);
    if (x < -tolerance)
        return {std::nullopt, notThere};
    if (std::abs(x) <= tolerance)
        return {std::nullopt, QStringLiteral("第0页不存在。")};
    // Only whole page numbers: a fraction would start a page between two page boundaries.
    const std::optional<qint64> page = wholeNumber(typed);
    if (!page || *page > m_pageCount)
        return {std::nullopt, notThere};
    if (*page == m_pageCount)
        return {lastPage(), QString()};
    enableAll();
    const PageRange range = startingAt((*page - 1) * m_pageSize + 1);
    if (m_pageStart > m_recordCount - m_pageSize)
        m_buttons.last = m_buttons.next = false;
    if (m_pageStart == 1)
        m_buttons.first = m_buttons.previous = false;
    updatePageCounters();
    return {range, QString()};
}

QString JournalPaging::pageCountText() const
{
    return QStringLiteral("共 ") + QString::number(m_pageCount) + QStringLiteral(" 页");
}

QString JournalPaging::currentPageText() const
{
    return QStringLiteral("当前第：") + QString::number(m_currentPage) + QStringLiteral(" 页");
}

QString JournalPaging::recordCountText() const
{
    return QStringLiteral("共有 ") + QString::number(m_recordCount) + QStringLiteral(" 笔");
}

PageRange JournalPaging::startingAt(qint64 start)
{
    m_pageStart = start;
    return rangeFrom(start);
}

PageRange JournalPaging::rangeFrom(qint64 start) const
{
    const qint64 available = start >= 1 ? m_recordCount - start + 1 : 0;
    return {start, std::clamp<qint64>(available, 0, m_pageSize)};
}

void JournalPaging::enableAll()
{
    m_buttons = {true, true, true, true};
}

void JournalPaging::updatePageCounters()
{
    m_pageCount = pageCountOf(m_recordCount, m_pageSize);
    const qint64 n = m_pageSize;
    m_currentPage = m_pageStart / n + (m_pageStart % n != 0 ? 1 : 0);
}

} // namespace tolvane

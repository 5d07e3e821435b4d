#pragma once
// A ceiling on the pages a test's paging loop reads. A reader whose page key goes wrong (a page that
// starts again where an earlier one started, or one that reads nothing and never reaches the end)
// then fails the test at the ceiling, naming the loop, instead of spinning until the shard's time
// runs out.
//
//     PageCeiling pages(all.size());
//     while (pages.more(!reader.atEnd()))
//         reader.readMore(page);
#include <QtGlobal>
#include <gtest/gtest.h>

#include <source_location>

namespace hv::test {

class PageCeiling {
public:
    // At most rows + 2 pages: every page that is not the last reads at least one row.
    explicit PageCeiling(qint64 rows, std::source_location where = std::source_location::current())
        : m_ceiling(rows + 2), m_where(where) {}

    // False when the loop is done (notDone false); true while another page may be read; false after
    // recording the failure once the ceiling is reached.
    bool more(bool notDone) {
        if (!notDone)
            return false;
        if (m_read < m_ceiling) {
            ++m_read;
            return true;
        }
        if (!m_told)
            ADD_FAILURE_AT(m_where.file_name(), int(m_where.line()))
                << "the paging loop read " << m_read << " pages and was not at its end";
        m_told = true;
        return false;
    }
    qint64 pagesRead() const { return m_read; }

private:
    qint64 m_ceiling = 0;
    qint64 m_read = 0;
    bool m_told = false;
    std::source_location m_where;
};

}  // namespace hv::test

#pragma once
// What the paged book readers share: the rows read so far, the place the next page starts (after
// the date, voucher, side and line of the last row read), the end of the read, and the texts of
// the rows held once each.
#include "books/BookList.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <limits>

namespace hv {

// Where the next page of a book starts: after this date, voucher, side and line (a NULL voucher or
// side sorts first, so the first page starts before every row).
struct BookPageKey {
    QString date;
    double voucher = -9e18;
    QString side;
    qint64 line = std::numeric_limits<qint64>::min();
};

// The distinct texts of a book's rows, each held once: a ledger of 100,000 lines repeats a few
// thousand names and remarks, and a row keeps a shared copy instead of one of its own.
class BookTexts {
public:
    QString operator()(QString text) {
        if (text.isEmpty())
            return QString();
        const auto known = m_texts.constFind(text);
        if (known != m_texts.cend())
            return *known;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

// A book read in pages in its order: each page of rows is appended by readPage, which reads after
// key() and moves it to its last row. A page that brings fewer rows than asked (or a read of every
// remaining row) ends the read.
template <class Row>
class PagedBookReader : public TextRowSource {
public:
    qsizetype count() const override { return m_rows.size(); }
    QString text(qsizetype row, int column) const override { return m_rows.at(row).text(column); }
    bool atEnd() const override { return m_atEnd; }
    qsizetype readMore(qsizetype rows) override {
        if (m_atEnd)
            return 0;
        const qsizetype before = m_rows.size();
        readPage(rows);
        const qsizetype added = m_rows.size() - before;
        if (rows < 0 || added < rows)
            m_atEnd = true;
        return added;
    }

protected:
    // Appends up to `rows` rows after the key (every remaining row when rows < 0) and moves the key
    // to the last of them. Throws DbError.
    virtual void readPage(qsizetype rows) = 0;

    QVector<Row> m_rows;
    bool m_atEnd = false;
    BookPageKey m_key;
    BookTexts m_texts;
};

}  // namespace hv

#pragma once
// What the paged book readers share: the rows read so far, the place the next page starts (after
// the cells of the last row read in the book's order), the end of the read, and the texts of the
// rows held once each.
#include "books/BookList.h"
#include "platform/SqlRows.h"

#include <QSet>
#include <QString>
#include <QVector>
#include <initializer_list>

namespace hv {

// Where the next page of a book starts: after the line read last, in the terms the book is
// ordered by. The cells of that line are kept as stored (NULL, a whole number, a real, a text or a
// blob) and bound as they are, so that the test compares them as the book's ORDER BY does: NULL
// first, then the numbers by value, the texts by the term's collation, the blobs last. (A voucher
// key that is a text, taken for the number 0, would start every later page before that line again.)
class BookPageKey {
public:
    // Whether a line has been read; until then every line comes after the key.
    bool isSet() const { return !m_cells.isEmpty(); }
    // The cell of the term at `term` of the line read last.
    const QVariant& cell(qsizetype term) const { return m_cells.at(term); }
    // The query's current line becomes the key: its cells in `columns`, in the order of the terms.
    void take(const SqlRows& q, std::initializer_list<int> columns) {
        m_cells.clear();
        for (int c : columns)
            m_cells.push_back(q.stored(c));
    }
    void set(QVector<QVariant> cells) { m_cells = std::move(cells); }
    // The condition that a line comes after the key in the order of `terms` (the ORDER BY's terms,
    // each a column with the COLLATE the order gives it), its cells appended to `params` in the
    // order they stand; "1" while no line has been read. The terms are compared without their
    // columns' affinity, as the order compares the stored cells.
    QString after(const QStringList& terms, QVariantList& params) const;

private:
    QVector<QVariant> m_cells;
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

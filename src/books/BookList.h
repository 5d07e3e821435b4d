#pragma once
// What the book windows share: a paged reader's lines as typed list rows, the set-up of a book
// list (its rows as texts, TypedListModel's text rows), the bold book caption, and the error box
// around a handler.
#include "app/TypedListModel.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

class QLabel;
class QTreeView;
class QWidget;

namespace hv {

// A paged book reader's lines as the typed list reads them: the count of the whole period (from the
// reader's summing statement), the lines read on as the list asks, each turned into its typed row.
// A failing read shows the standard error box and ends the list there. The reader needs atEnd()
// and readMore(rows), and gives its lines read so far through `lines`.
template <class Reader, class Line>
class BookReaderRows : public TypedRowSource {
public:
    using Lines = const QVector<Line>& (Reader::*)() const;
    using RowOf = TypedRow (*)(const Line&);
    BookReaderRows(std::unique_ptr<Reader> reader, qint64 total, Lines lines, RowOf rowOf)
        : m_reader(std::move(reader)), m_total(total), m_lines(lines), m_rowOf(rowOf) {}
    int count() override { return int(std::clamp<qint64>(m_total, 0, std::numeric_limits<int>::max())); }
    QVector<TypedRow> fetch(int first, int count) override;

private:
    std::unique_ptr<Reader> m_reader;
    qint64 m_total;
    Lines m_lines;
    RowOf m_rowOf;
};

// Makes a report-style list of the view over the model: no tree decoration, whole-row
// selection, read-only, the columns' widths (a width of 0 hides the column).
void setupBookList(QTreeView* view, TypedListModel* model);
// The row of the view's current index; -1 when there is none.
int currentBookRow(const QTreeView* view);
// The large bold caption of a book window.
QLabel* bookCaption(const QString& text, QWidget* parent);
// Runs a handler; an exception it throws is shown in the standard error box.
void runBookHandler(const std::function<void()>& handler);
// Enter in a book's From picker moves the focus to its To picker, Enter in the To picker to
// `after`; true when `key` on `watched` was such an Enter.
bool pickerEnter(QObject* watched, int key, QWidget* fromPicker, QWidget* toPicker, QWidget* after);

template <class Reader, class Line>
QVector<TypedRow> BookReaderRows<Reader, Line>::fetch(int first, int count) {
    const qsizetype wanted = qsizetype(first) + count;
    bool read = false;
    runBookHandler([&] {
        // The list asks for the rows after those it holds; the reader reads on in its order.
        while ((m_reader.get()->*m_lines)().size() < wanted && !m_reader->atEnd())
            m_reader->readMore(wanted - (m_reader.get()->*m_lines)().size());
        read = true;
    });
    QVector<TypedRow> out;
    if (!read)
        return out;
    const QVector<Line>& lines = (m_reader.get()->*m_lines)();
    const qsizetype end = std::min<qsizetype>(lines.size(), wanted);
    for (qsizetype i = first; i < end; ++i)
        out.push_back(m_rowOf(lines[i]));
    return out;
}

}  // namespace hv

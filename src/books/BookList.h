#pragma once
// What the book windows share: a list model over rows of cell texts (a book of a year may hold
// hundreds of thousands of lines, so the lists keep no widget item per cell), the list's columns
// from a table, the bold book caption, and the error box around a handler.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QLabel;
class QTreeView;
class QWidget;

namespace hv {

// A list column: header, width in twips (0 hides it), alignment.
struct BookColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};

// The rows of a book list: cell texts by row and column, aligned as their columns, with an
// optional text colour per cell. Read-only for the view.
class BookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    BookListModel(const BookColumn* columns, int count, QObject* parent = nullptr);
    // Replaces every row; colours maps (row, column) to the text colour of that cell.
    void setRows(QVector<QStringList> rows, QHash<QPair<int, int>, QColor> colours = {});
    void clear() { setRows({}); }
    const QVector<QStringList>& rows() const { return m_rows; }
    // The text of a cell; empty outside the rows or columns.
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QVector<Qt::Alignment> m_align;
    QVector<QStringList> m_rows;
    QHash<QPair<int, int>, QColor> m_colours;
};

// Makes a report-style list of the view over the model: no tree decoration, whole-row
// selection, read-only, the columns' widths (a width of 0 hides the column).
void setupBookList(QTreeView* view, BookListModel* model, const BookColumn* columns, int count);
// The row of the view's current index; -1 when there is none.
int currentBookRow(const QTreeView* view);
// The large bold caption of a book window.
QLabel* bookCaption(const QString& text, QWidget* parent);
// Runs a handler; an exception it throws is shown in the standard error box.
void runBookHandler(const std::function<void()>& handler);

}  // namespace hv

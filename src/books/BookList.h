#pragma once
// What the book windows share: their lists' columns from a table, list rows read back as texts,
// the bold book caption, and the error box around a handler.
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace hv {

// A list column: header, width in twips (0 hides it), alignment.
struct BookColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};

// Sets the list's columns (report view: no tree decoration, whole-row selection, read-only).
void setupBookColumns(QTreeWidget* list, const BookColumn* columns, int count);
// A list row from its cell texts, aligned as its columns.
QTreeWidgetItem* bookItem(const QStringList& cells, const BookColumn* columns, int count);
// The cell texts of every row of a list, first to last.
QVector<QStringList> bookListRows(const QTreeWidget* list);
// The large bold caption of a book window.
QLabel* bookCaption(const QString& text, QWidget* parent);
// Runs a handler; an exception it throws is shown in the standard error box.
void runBookHandler(const std::function<void()>& handler);

}  // namespace hv

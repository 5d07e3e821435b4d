/*
 * Helpers for the book windows: they apply column widths to a list, read its current row, build
 * the caption, guard handlers and move the focus between pickers.
 */
#include "books/BookList.h"

#include "app/Helpers.h"
#include "app/TypedListModel.h"
#include "platform/Msg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace hv {

void setupBookList(QTreeView* view, TypedListModel* model) {
    setUpRowList(view, model);
    const QVector<TypedColumn>& columns = model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].twips == 0)
            view->setColumnHidden(i, true);
        else
            view->setColumnWidth(i, pxFromTwips(columns[i].twips));
    }
}

int currentBookRow(const QTreeView* view) {
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QLabel* bookCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    return label;
}

// Only std::exception is caught. After the box the call returns normally, so a caller that must
// know whether the handler finished sets a flag as its last step, as BookReaderRows::fetch does.
void runBookHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

bool pickerEnter(QObject* watched, int key, QWidget* fromPicker, QWidget* toPicker, QWidget* after) {
    // Return is the main key and Enter the keypad one. Other keys give false and leave the focus
    // alone.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == fromPicker) {
        toPicker->setFocus();
        return true;
    }
    if (watched == toPicker) {
        after->setFocus();
        return true;
    }
    return false;
}

}  // namespace hv

#include "books/BookList.h"

#include "app/Helpers.h"
#include "platform/Msg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace hv {

void setupBookColumns(QTreeWidget* list, const BookColumn* columns, int count) {
    list->setColumnCount(count);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(false);
    QStringList headers;
    for (int i = 0; i < count; ++i)
        headers << QString::fromUtf8(columns[i].header);
    list->setHeaderLabels(headers);
    for (int i = 0; i < count; ++i) {
        if (columns[i].twips == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, pxFromTwips(columns[i].twips));
        list->headerItem()->setTextAlignment(i, columns[i].align | Qt::AlignVCenter);
    }
}

QTreeWidgetItem* bookItem(const QStringList& cells, const BookColumn* columns, int count) {
    auto* it = new QTreeWidgetItem(cells);
    for (int i = 0; i < count; ++i)
        it->setTextAlignment(i, columns[i].align | Qt::AlignVCenter);
    return it;
}

QVector<QStringList> bookListRows(const QTreeWidget* list) {
    QVector<QStringList> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << it->text(c);
        rows.push_back(cells);
    }
    return rows;
}

QLabel* bookCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    label->setFont(f);
    return label;
}

void runBookHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv

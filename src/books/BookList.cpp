#include "books/BookList.h"

#include "app/Helpers.h"
#include "platform/Msg.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>

namespace hv {

BookListModel::BookListModel(const BookColumn* columns, int count, QObject* parent) : QAbstractTableModel(parent) {
    for (int i = 0; i < count; ++i) {
        m_headers << QString::fromUtf8(columns[i].header);
        m_align << columns[i].align;
    }
}

void BookListModel::setRows(QVector<QStringList> rows, QHash<QPair<int, int>, QColor> colours) {
    beginResetModel();
    m_rows = std::move(rows);
    m_colours = std::move(colours);
    endResetModel();
}

QString BookListModel::cell(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return QString();
    const QStringList& r = m_rows[row];
    return column >= 0 && column < r.size() ? r[column] : QString();
}

int BookListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int BookListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant BookListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_align.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::ForegroundRole: {
        const auto it = m_colours.constFind({index.row(), index.column()});
        return it == m_colours.cend() ? QVariant() : QVariant(*it);
    }
    default:
        return {};
    }
}

QVariant BookListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_align[section] | Qt::AlignVCenter);
    return {};
}

void setupBookList(QTreeView* view, BookListModel* model, const BookColumn* columns, int count) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    for (int i = 0; i < count; ++i) {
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

void runBookHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Msg::error(e);
    }
}

}  // namespace hv

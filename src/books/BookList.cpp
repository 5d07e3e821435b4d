#include "books/BookList.h"

#include "app/Helpers.h"
#include "app/TypedListModel.h"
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
    m_source.reset();
    m_shown = 0;
    m_rows = std::move(rows);
    m_colours = std::move(colours);
    endResetModel();
}

void BookListModel::setSource(std::shared_ptr<BookRowSource> source) {
    beginResetModel();
    m_rows.clear();
    m_colours.clear();
    m_source = std::move(source);
    m_shown = m_source ? m_source->count() : 0;
    m_readFailed = false;
    endResetModel();
}

QString BookListModel::cell(int row, int column) const {
    if (m_source) {
        if (row < 0 || row >= m_shown || column < 0 || column >= m_headers.size())
            return QString();
        return m_source->text(row, column);
    }
    if (row < 0 || row >= m_rows.size())
        return QString();
    const QStringList& r = m_rows[row];
    return column >= 0 && column < r.size() ? r[column] : QString();
}

void BookListModel::readOn(qsizetype rows) {
    if (!m_source || m_source->atEnd())
        return;
    // The source reads first; the model shows the new rows between the begin and the end of
    // their insertion, as views expect.
    m_source->readMore(rows);
    const qsizetype now = m_source->count();
    if (now <= m_shown)
        return;
    beginInsertRows(QModelIndex(), int(m_shown), int(now - 1));
    m_shown = now;
    endInsertRows();
}

void BookListModel::readAll() { readOn(-1); }

bool BookListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_source && !m_readFailed && !m_source->atEnd();
}

void BookListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    try {
        readOn(kPageRows);
    } catch (const std::exception& e) {
        m_readFailed = true;
        Msg::error(e);
    }
}

int BookListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(m_source ? m_shown : m_rows.size());
}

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
    setUpRowList(view, model);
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

bool pickerEnter(QObject* watched, int key, QWidget* fromPicker, QWidget* toPicker, QWidget* after) {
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

/*
 * Fills a list with a tick box on every row, reads its texts back and ticks all rows at once, and
 * lays out the total boxes and search panel that go with such a list. The column descriptions
 * given to setUpCaseBookList are needed again by fillCaseBookList for the alignment.
 */
#include "lending/CaseBookList.h"

#include <QLabel>

#include "app/Helpers.h"

#include <QHeaderView>

#include <algorithm>
#include <climits>

namespace hv {

void setUpCaseBookList(QTreeWidget* list, const QVector<CaseBookListColumn>& columns) {
    setUpListColumns(list, columns);
    // At least wide enough for five digits in the list's own font plus 36 pixels, so a larger font
    // widens the column.
    list->setColumnWidth(0, std::max(pxFromTwips(300), list->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36));
}

void fillCaseBookList(QTreeWidget* list, const QVector<CaseBookListColumn>& columns, const QVector<QStringList>& rows,
                      QProgressBar* progress) {
    list->clear();
    // With no rows the maximum is left alone, as a QProgressBar with a range of 0 to 0 shows a
    // busy bar.
    if (!rows.isEmpty())
        progress->setMaximum(int(std::min<qsizetype>(rows.size(), INT_MAX)));
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    qint64 done = 0;
    const int n = int(columns.size());
    for (const QStringList& cells : rows) {
        auto* it = new QTreeWidgetItem(cells);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // The flag alone draws no box; the item needs a check state for one to appear.
        it->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < n; ++i)
            it->setTextAlignment(i, columns.at(i).align | Qt::AlignVCenter);
        items << it;
        // The bar moves every thousand rows: each step it shows costs a repaint.
        if (++done % 1024 == 0)
            progress->setValue(int(std::min<qint64>(done, INT_MAX)));
    }
    // Shows the rest after the last full step: 2500 rows move the bar at 1024 and 2048, then here
    // to 2500.
    progress->setValue(int(std::min<qint64>(done, INT_MAX)));
    // Adding all items in one call spares the view an update for every row.
    list->addTopLevelItems(items);
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
    progress->hide();
}

// Returns the texts only, not the ticks; a row filled with fewer cells than the list has columns
// comes back padded with empty ones.
QVector<QStringList> caseBookListRows(const QTreeWidget* list) {
    QVector<QStringList> out;
    const int n = list->topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << it->text(c);
        out << cells;
    }
    return out;
}

// Each row whose tick changes makes the list emit itemChanged, so a connected slot runs once per
// such row.
void tickCaseBookList(QTreeWidget* list, bool ticked) {
    const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, state);
}

QString caseBookSearchCaption() {
    return QString(36, QLatin1Char(' ')) + QStringLiteral("SEARCH OPTIONS") + QString(27, QLatin1Char(' ')) +
           QStringLiteral("X") + QString(8, QLatin1Char(' '));
}

// A width limit of 0 or less is left unset. Click focus lets the user select and copy a figure
// while Tab passes the box by.
void setUpTotalBox(QLineEdit* box, int maxTwips, int minTwips) {
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (minTwips > 0)
        box->setMinimumWidth(pxFromTwips(minTwips));
    if (maxTwips > 0)
        box->setMaximumWidth(pxFromTwips(maxTwips));
    box->setFocusPolicy(Qt::ClickFocus);
}

int layTotalBoxes(QGridLayout* grid, QWidget* frame, std::initializer_list<QPair<const char*, QLineEdit*>> boxes,
                  int maxTwips, int minTwips, int firstColumn) {
    int col = firstColumn;
    for (const auto& [caption, box] : boxes) {
        setUpTotalBox(box, maxTwips, minTwips);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), frame), 0, col);
        grid->addWidget(box, 1, col);
        ++col;
    }
    // The next free column, so another call can continue the row: three boxes from column 2 return
    // 5.
    return col;
}

void placeSearchPanel(QWidget* window, QWidget* panel, const QWidget* above) {
    // Sized first, because the position depends on the panel's width.
    panel->adjustSize();
    QPoint at(window->width() - panel->width() - 8, above->geometry().bottom() + 4);
    // Keeps the panel inside the window: at 800 wide a 795 panel would start at -3 and is moved to
    // 0. A panel wider than the window also starts at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - panel->width())));
    panel->move(at);
    panel->raise();
}

}  // namespace hv

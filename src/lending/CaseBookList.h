#pragma once
// The list and search frame the books of new and of old cases share: the list's columns (header,
// width in twips, alignment; width 0 hides the column), its filling with one ticked-off row per
// case behind a progress bar, and the caption bar of the search frame.
#include "app/Helpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPair>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVector>
#include <initializer_list>

namespace hv {

using CaseBookListColumn = ListColumn;

// Sets up the list: its columns, single row selection, no editing; the first column wide enough
// for the row's tick beside the case's id.
void setUpCaseBookList(QTreeWidget* list, const QVector<CaseBookListColumn>& columns);

// Empties the list and adds one unticked row per case (its cells in column order), the first
// row current, advancing the progress bar per row; the bar is hidden at the end.
void fillCaseBookList(QTreeWidget* list, const QVector<CaseBookListColumn>& columns, const QVector<QStringList>& rows,
                      QProgressBar* progress);

// The cells of every row of the list, in list order.
QVector<QStringList> caseBookListRows(const QTreeWidget* list);

// Ticks or clears every row.
void tickCaseBookList(QTreeWidget* list, bool ticked);

// A total box under a list: read-only, right-aligned, taking the focus on a click only, at most
// maxTwips wide and at least minTwips (either bound left out when 0).
void setUpTotalBox(QLineEdit* box, int maxTwips, int minTwips = 0);

// The row of total boxes under a list: each set up as setUpTotalBox says, under its caption in
// `frame`, laid into the grid's first two rows from firstColumn on. Returns the first column left
// free.
int layTotalBoxes(QGridLayout* grid, QWidget* frame, std::initializer_list<QPair<const char*, QLineEdit*>> boxes,
                  int maxTwips, int minTwips = 0, int firstColumn = 0);

// A window's search panel when it is shown: sized to its contents and laid over the list at the
// window's right edge, just below `above`, kept inside the window and on top.
void placeSearchPanel(QWidget* window, QWidget* panel, const QWidget* above);

// The caption bar of a book's search frame.
QString caseBookSearchCaption();

}  // namespace hv

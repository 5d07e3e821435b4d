#pragma once
// The list and search frame the books of new and of old cases share: the list's columns (header,
// width in twips, alignment; width 0 hides the column), its filling with one ticked-off row per
// case behind a progress bar, and the caption bar of the search frame.
#include "app/Helpers.h"

#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVector>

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

// The caption bar of a book's search frame.
QString caseBookSearchCaption();

}  // namespace hv

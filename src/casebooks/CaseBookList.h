#pragma once
// What the books and registers of cases share beside the period-list frame: the total boxes under
// a list, the search panel laid over it, and the caption bar of the search frame.
#include "app/Helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QString>
#include <initializer_list>

namespace hv {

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

// A caption bar of a book's frames: the book's blue with white bold text.
void paintCaseBookCaptionBar(QLabel* label);

}  // namespace hv

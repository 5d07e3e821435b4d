/*
 * Gives the case books a common look: it sets up and lays out the total boxes, paints the caption
 * bar and positions the search panel over the list. The functions keep no state and work on
 * widgets the caller owns.
 */
#include "casebooks/CaseBookList.h"

#include <QLabel>

#include "app/Helpers.h"

#include <QHeaderView>

#include <algorithm>

namespace hv {

// The X is plain text within the label, pushed right by blanks, not a button of its own.
QString caseBookSearchCaption() {
    return QString(36, QLatin1Char(' ')) + QStringLiteral("SEARCH OPTIONS") + QString(27, QLatin1Char(' ')) +
           QStringLiteral("X") + QString(8, QLatin1Char(' '));
}

void paintCaseBookCaptionBar(QLabel* label) {
    // Without this the label would not paint the palette's Window colour as its background.
    label->setAutoFillBackground(true);
    QPalette cp = label->palette();
    cp.setColor(QPalette::Window, QColor(39, 135, 182));
    cp.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(cp);
    QFont cf = label->font();
    cf.setBold(true);
    label->setFont(cf);
}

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
    // Three boxes from column 0 take columns 0 to 2, and 3 is returned.
    int col = firstColumn;
    for (const auto& [caption, box] : boxes) {
        setUpTotalBox(box, maxTwips, minTwips);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), frame), 0, col);
        grid->addWidget(box, 1, col);
        ++col;
    }
    return col;
}

// The panel must be a child of the window, and `above` a direct child too, since its geometry is
// used as window coordinates.
void placeSearchPanel(QWidget* window, QWidget* panel, const QWidget* above) {
    panel->adjustSize();
    QPoint at(window->width() - panel->width() - 8, above->geometry().bottom() + 4);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A 300
    // wide panel in a 200 wide window lands at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - panel->width())));
    panel->move(at);
    panel->raise();
}

}  // namespace hv

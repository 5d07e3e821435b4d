/*
 * Builds the controls of a window with a period, a list and totals from a PeriodListShape, lays
 * them out and wires up their common behaviour. The constructor does this in one pass and ends
 * with bind, which hands the finished controls to the pointers the caller supplied. The later
 * calls work on those same controls: they add to the period row, set the tab order, fill dates,
 * follow the list's data and export it. Controls the shape leaves out are tested for null
 * throughout, and the buttons and totals lists run parallel to the shape's own lists, so their
 * order must be kept.
 */
#include "reports/PeriodListFrame.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/Helpers.h"
#include "platform/Format.h"

namespace hv {

// The window is the QObject parent of this object and, directly or through the frames, of the
// controls, so Qt deletes them all together with it.
PeriodListFrame::PeriodListFrame(QWidget* w, const PeriodListShape& shape, const FrameParts& parts)
    : QObject(w), window(w), m_shape(shape) {
    // ---- top bar ----
    frame = named(new QFrame(w), shape.frameName);
    frame->setFrameShape(QFrame::StyledPanel);
    header = named(new QLabel(shape.header, frame), shape.headerName);
    setHeaderFont(header);
    // One statement a control, so that they are made (and take the focus chain) in this order.
    if (shape.hasFrom) {
        fromCaption = new QLabel(shape.fromCaption, frame);
        if (shape.fromCaptionName)
            fromCaption->setObjectName(QString::fromLatin1(shape.fromCaptionName));
        fromBox = named(new QLineEdit(frame), shape.fromBoxName);
        fromPicker = named(new DateBox(frame), shape.fromPickerName);
    }
    toCaption = new QLabel(shape.toCaption, frame);
    if (shape.toCaptionName)
        toCaption->setObjectName(QString::fromLatin1(shape.toCaptionName));
    toBox = named(new QLineEdit(frame), shape.toBoxName);
    toPicker = named(new DateBox(frame), shape.toPickerName);
    for (QLineEdit* box : dateBoxes()) {
        // A width given in the shape is only an upper limit. Without one the box gets a fixed
        // width, measured from a sample date in its own font plus 12 pixels.
        if (shape.dateBoxTwips > 0)
            box->setMaximumWidth(pxFromTwips(shape.dateBoxTwips));
        else
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    }
    for (QDateEdit* picker : pickers()) {
        // Keeps the pickers out of the focus chain, so Tab goes from one typed box to the next.
        picker->setFocusPolicy(Qt::NoFocus);
        picker->setCalendarPopup(shape.calendarPopup);
    }
    // The list and the box for searching are made together or not at all, which is why later code
    // tests searchList alone before using both.
    if (!shape.search.isEmpty()) {
        searchList = named(new QComboBox(frame), shape.searchListName);
        searchList->addItems(shape.search);
        searchList->setCurrentIndex(0);
        if (shape.searchListTwips > 0)
            searchList->setMinimumWidth(pxFromTwips(shape.searchListTwips));
        searchBox = named(new QLineEdit(frame), shape.searchBoxName);
        if (shape.searchBoxTwips > 0)
            searchBox->setMinimumWidth(pxFromTwips(shape.searchBoxTwips));
    }
    // Appended in the shape's order, which bind relies on when it pairs them by index. A closing
    // button needs a caption that points to a text, even an empty one, because its first character
    // is read below.
    for (const FrameButton& b : shape.buttons) {
        auto* button = named(new QPushButton(QString::fromUtf8(b.caption), frame), b.name);
        button->setMinimumWidth(pxFromTwips(shape.buttonTwips));
        buttons << button;
        if (b.closes)
            connect(button, &QPushButton::clicked, w, &QWidget::close);
        // A closing button without a caption shows the close sign.
        if (b.closes && !*b.caption) {
            button->setIcon(button->style()->standardIcon(QStyle::SP_DialogCloseButton));
            button->setToolTip(QStringLiteral("Close"));
        }
    }

    auto* bar = new QVBoxLayout(frame);
    bar->setContentsMargins(6, 4, 6, 4);
    headerRow = new QHBoxLayout;
    periodRow = new QHBoxLayout;
    bar->addLayout(headerRow);
    bar->addLayout(periodRow);
    headerRow->addWidget(header);
    headerRow->addStretch(1);
    if (shape.hasFrom) {
        for (QWidget* c : std::initializer_list<QWidget*>{fromCaption, fromBox, fromPicker})
            periodRow->addWidget(c);
        periodRow->addSpacing(8);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{toCaption, toBox, toPicker})
        periodRow->addWidget(c);
    // The place right after the "to" picker, taken before search controls, buttons or a stretch
    // are added. It is 7 with a "from" date (three widgets, a spacing, three widgets) and 3
    // without.
    m_periodInsertAt = periodRow->count();
    const auto addButtons = [this](QHBoxLayout* row) {
        for (QPushButton* b : buttons)
            row->addWidget(b);
    };
    // The two arrangements swap places: here the search goes beside the header and the buttons end
    // the period row; otherwise the buttons go beside the header and the period row ends in a
    // stretch. appendToPeriodRow depends on which item comes last.
    if (shape.arrangement == TopBarArrangement::SearchBesideHeader) {
        if (searchList) {
            headerRow->addWidget(searchList);
            headerRow->addWidget(searchBox);
        }
        periodRow->addStretch(1);
        addButtons(periodRow);
    } else {
        addButtons(headerRow);
        if (searchList) {
            periodRow->addSpacing(16);
            periodRow->addWidget(searchList);
            periodRow->addWidget(searchBox);
        }
        periodRow->addStretch(1);
    }

    // ---- the list ----
    if (shape.hasList) {
        list = named(new QTreeView(w), shape.listName);
        // The list is the model's parent, so the model is deleted with it.
        model = new TypedListModel(shape.columns, list);
        setUpTypedList(list, model);
        // Comes after setUpTypedList so that this setting has the last word.
        list->setSortingEnabled(false);
        PaintListViewStripes(list, kWhite, kRestColor);
    }

    // ---- totals bar ----
    root = new QVBoxLayout(w);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(frame);
    // The list alone gets a stretch factor, so it takes the spare height between the two bars.
    if (list)
        root->addWidget(list, 1);
    if (!shape.totals.isEmpty()) {
        totalsFrame = named(new QFrame(w), shape.totalsName);
        totalsFrame->setFrameShape(QFrame::StyledPanel);
        totalsGrid = new QGridLayout(totalsFrame);
        // Each total fills one column, with its caption in row 0 and its box in row 1. After the
        // loop col is the first free column, which receives the stretch and so keeps the totals at
        // the left.
        int col = 0;
        for (const FrameTotal& t : shape.totals) {
            auto* box = named(new QLineEdit(totalsFrame), t.name);
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (shape.totalMinTwips > 0)
                box->setMinimumWidth(pxFromTwips(shape.totalMinTwips));
            if (shape.totalMaxTwips > 0)
                box->setMaximumWidth(pxFromTwips(shape.totalMaxTwips));
            // The text can still be clicked and selected for copying, but Tab passes the box by.
            box->setFocusPolicy(Qt::ClickFocus);
            totalsGrid->addWidget(new QLabel(QString::fromUtf8(t.caption), totalsFrame), 0, col);
            totalsGrid->addWidget(box, 1, col);
            totals << box;
            ++col;
        }
        totalsGrid->setColumnStretch(col, 1);
        root->addWidget(totalsFrame);
    }

    // ---- what every such window does alike ----
    m_enterTarget = button("cmdOK");
    if (!m_enterTarget && !buttons.isEmpty())
        m_enterTarget = buttons.first();
    // The third argument links the boxes in a chain: from "from" to "to", and from there to the
    // Enter target.
    if (fromBox)
        CompleteTypedDate(fromBox, fromPicker, toBox, shape.yearRule);
    CompleteTypedDate(toBox, toPicker, m_enterTarget, shape.yearRule);
    QVector<std::pair<QLineEdit*, DateBox*>> boxes{{toBox, toPicker}};
    if (fromBox)
        boxes.prepend({fromBox, fromPicker});
    for (auto [box, picker] : boxes) {
        // OnChange follows every change of the picker's date, including one made by code, while
        // OnLeaving waits until editing ends. The last branch needs the calendar popup: without it
        // calendarWidget() gives null and nothing is connected.
        if (shape.pickerToBox == PeriodListShape::PickerToBox::OnChange) {
            connect(picker, &QDateEdit::dateChanged, this, [box](const QDate& d) { box->setText(formatDate(d)); });
        } else if (shape.pickerToBox == PeriodListShape::PickerToBox::OnLeaving) {
            connect(picker, &QDateEdit::editingFinished, this,
                    [box, picker] { box->setText(formatDate(picker->date())); });
        } else if (shape.pickerToBox == PeriodListShape::PickerToBox::Never) {
            // Only the automatic copying is left out; showPickerDates still writes the boxes in
            // this mode.
            continue;
        } else if (QCalendarWidget* cal = picker->calendarWidget()) {
            // Closing the calendar writes the picked day into the box.
            auto picked = [box, picker] { box->setText(formatDate(picker->date())); };
            // Queued so that the picker has taken over the clicked day before its date is read.
            // Listening to the click rather than to dateChanged also fills the box when the day
            // already set is picked again, as that changes no date.
            connect(cal, &QCalendarWidget::clicked, this, picked, Qt::QueuedConnection);
            connect(cal, &QCalendarWidget::activated, this, picked, Qt::QueuedConnection);
        }
    }
    for (QWidget* c : dateBoxes())
        c->installEventFilter(this);
    if (list) {
        list->installEventFilter(this);
        connect(list, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { emit activated(i.row()); });
    }
    // Has to come last, since it copies the pointers as they stand at this moment.
    bind(parts);
}

QVector<QLineEdit*> PeriodListFrame::dateBoxes() const {
    return fromBox ? QVector<QLineEdit*>{fromBox, toBox} : QVector<QLineEdit*>{toBox};
}

QList<QDateEdit*> PeriodListFrame::pickers() const {
    return fromPicker ? QList<QDateEdit*>{fromPicker, toPicker} : QList<QDateEdit*>{toPicker};
}

// Parts the caller did not ask for have a null member and are skipped. For a control the shape
// leaves out, the caller's pointer is set to that null, so it can be tested.
void PeriodListFrame::bind(const FrameParts& p) const {
    const auto put = [](auto** member, auto* part) {
        if (member)
            *member = part;
    };
    put(p.frame, frame);
    put(p.header, header);
    put(p.fromCaption, fromCaption);
    put(p.fromBox, fromBox);
    put(p.fromPicker, fromPicker);
    put(p.toCaption, toCaption);
    put(p.toBox, toBox);
    put(p.toPicker, toPicker);
    put(p.searchList, searchList);
    put(p.searchBox, searchBox);
    put(p.list, list);
    put(p.model, model);
    put(p.totalsFrame, totalsFrame);
    // Bounded by both lists, because the shape's entry and the control made from it are matched by
    // index alone.
    for (qsizetype i = 0; i < m_shape.buttons.size() && i < buttons.size(); ++i)
        put(m_shape.buttons[i].member, buttons[i]);
    for (qsizetype i = 0; i < m_shape.totals.size() && i < totals.size(); ++i)
        put(m_shape.totals[i].member, totals[i]);
}

// Updates the stored target and the link of the "to" box together, so the two cannot drift apart.
void PeriodListFrame::setEnterTarget(QWidget* target) {
    m_enterTarget = target;
    setTypedDateNext(toBox, target);
}

// Searches by object name and gives null when none matches; the constructor uses that for its
// fallback from cmdOK.
QPushButton* PeriodListFrame::button(const char* name) const {
    const QString n = QString::fromLatin1(name);
    for (QPushButton* b : buttons)
        if (b->objectName() == n)
            return b;
    return nullptr;
}

QLineEdit* PeriodListFrame::total(const char* name) const {
    const QString n = QString::fromLatin1(name);
    for (QLineEdit* t : totals)
        if (t->objectName() == n)
            return t;
    return nullptr;
}

// The insert position moves past everything added, so repeated calls keep their order. Starting at
// 7 with a spacing, the gap goes to 7, the control to 8 and the next call begins at 9.
void PeriodListFrame::insertIntoPeriodRow(QWidget* control, int spacingBefore) {
    if (spacingBefore > 0) {
        periodRow->insertSpacing(m_periodInsertAt, spacingBefore);
        ++m_periodInsertAt;
    }
    periodRow->insertWidget(m_periodInsertAt, control);
    ++m_periodInsertAt;
}

void PeriodListFrame::appendToPeriodRow(QWidget* control, int spacingBefore) {
    // The row ends in a stretch when the buttons sit beside the header.
    const bool stretchLast = m_shape.arrangement == TopBarArrangement::ButtonsBesideHeader;
    // With 10 items the control goes to index 9, in front of the closing stretch, or to 10 where
    // the row ends in the buttons.
    int at = stretchLast ? periodRow->count() - 1 : periodRow->count();
    if (spacingBefore > 0)
        periodRow->insertSpacing(at++, spacingBefore);
    periodRow->insertWidget(at, control);
}

void PeriodListFrame::moveTotalsRight(int columns) {
    if (!totalsGrid || columns <= 0)
        return;
    const int count = int(totals.size());
    // Runs from right to left so that no total lands on one still waiting to move: three totals
    // shifted by one go 2 to 3, 1 to 2, then 0 to 1. It expects them in the columns the
    // constructor gave them, starting at 0, so it is meant for one call per frame.
    for (int col = count - 1; col >= 0; --col) {
        for (int row : {0, 1}) {
            QWidget* w = totalsGrid->itemAtPosition(row, col)->widget();
            totalsGrid->removeWidget(w);
            totalsGrid->addWidget(w, row, col + columns);
        }
    }
    // Clears the stretch the constructor set on the first free column. After the move that column
    // can hold a total, which would otherwise be spread wide.
    totalsGrid->setColumnStretch(count, 0);
}

QVector<SheetTotal> PeriodListFrame::sheetTotals() const {
    QVector<SheetTotal> out;
    for (qsizetype i = 0; i < m_shape.totals.size() && i < totals.size(); ++i) {
        const FrameTotal& t = m_shape.totals.at(i);
        // The text is read from the box at the time of the call, so an export carries the totals
        // as they are shown then.
        out << shownTotal(QString::fromUtf8(t.caption), totals.at(i)->text(), t.kind);
    }
    return out;
}

QString PeriodListFrame::exportList(const QString& baseName) const {
    return ExportListViewToExcel(model, baseName, sheetTotals());
}

void PeriodListFrame::listFilled(const QStringList& kinds, int keyColumn, std::function<void()> again) {
    listFilled(DataEvents::Reach{kinds}, keyColumn, std::move(again));
}

void PeriodListFrame::listFilled(const DataEvents::Reach& reach, int keyColumn, std::function<void()> again) {
    // Made at the first fill and kept for later ones, so listEmptied has nothing to stop before
    // that.
    if (!m_follow)
        m_follow = new ListFollow(window);
    m_follow->filled(reach, std::move(again), {{list, keyColumn}});
}

void PeriodListFrame::listEmptied() {
    if (m_follow)
        m_follow->stop();
}

bool PeriodListFrame::datepickaa() {
    // In a window without a "from" date the "to" picker takes its place as the one that can start
    // at the year's beginning.
    QDateEdit* first = fromPicker ? fromPicker : toPicker;
    // The hv:: is needed because the member of the same name hides the free function; the same
    // holds in maxdaterecord.
    return hv::datepickaa(pickers(), m_shape.dates.fromAtYearStart ? first : nullptr);
}

void PeriodListFrame::maxdaterecord() {
    DateTargets targets;
    // toOnly removes the "from" picker from this list only; the "from" box is still passed on
    // below together with its picker.
    if (!m_shape.dates.toOnly && fromPicker)
        targets.pickers << fromPicker;
    targets.pickers << toPicker;
    if (fromBox)
        targets.boxes << QPair<QLineEdit*, QDateEdit*>{fromBox, fromPicker};
    targets.boxes << QPair<QLineEdit*, QDateEdit*>{toBox, toPicker};
    // Without voucher kinds in the shape the general search is used, otherwise the one limited to
    // those kinds.
    if (m_shape.dates.kinds.isEmpty())
        hv::maxdaterecord(targets, m_shape.dates.onEmpty, m_shape.dates.onError);
    else
        maxtypedaterecord(m_shape.dates.kinds, targets, m_shape.dates.onEmpty, m_shape.dates.onError);
}

void PeriodListFrame::showPickerDates() {
    // The "from" box and its picker are created together, so testing the box covers both.
    if (fromBox)
        fromBox->setText(formatDate(fromPicker->date()));
    toBox->setText(formatDate(toPicker->date()));
}

int PeriodListFrame::currentRow() const { return list ? currentTypedRow(list) : -1; }

void PeriodListFrame::selectFirstRow() {
    // The model exists only together with the list, so one test serves for both. An empty list
    // keeps its current state.
    if (model && model->rowCount() > 0)
        list->setCurrentIndex(model->index(0, 0));
}

// The chain runs through the date boxes, the caller's first group, the search controls, the
// caller's second group, the buttons and finally the list.
void PeriodListFrame::setTabOrder(const QList<QWidget*>& beforeSearch, const QList<QWidget*>& afterSearch) {
    QList<QWidget*> order;
    for (QLineEdit* box : dateBoxes())
        order << box;
    order << beforeSearch;
    if (searchList)
        order << searchList << searchBox;
    order << afterSearch;
    for (QPushButton* b : buttons)
        order << b;
    if (list)
        order << list;
    // Qt links two widgets per call, so the pairs are set from front to back, each starting where
    // the last one ended.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

bool PeriodListFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == fromBox || watched == toBox)) {
        // The event is not consumed, so the box still handles the focus itself once its text is
        // selected.
        SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress && watched == list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit activated(currentRow());
            // Consumes the key so that the tree view does not act on Enter as well. Enter and a
            // double click thus reach the window through the same activated signal.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace hv

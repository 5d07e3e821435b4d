#pragma once
// The frame of a report or register of the "period, search, list, totals" shape, built once for
// every such window: the top bar (header, From/To typed date boxes with their pickers, the search
// pair, the buttons), the list (a QTreeView over a TypedListModel), and the totals bar. The window
// gives the names and captions of its own controls in a PeriodListShape, takes the parts into its
// members, adds only what is its own (a switch, an extra button, a panel) to the rows the frame
// hands out, and connects its buttons to its own handlers.
//
// The frame wires what every such window does alike:
//   - Enter in the From box completes the typed date (app/TypedDate, by shape.yearRule) and moves
//     to the To box; Enter in the To box completes it and moves to the button named "cmdOK" (else
//     the first button; setEnterTarget names another control);
//   - a picker's date shows in its box "dd-MM-yyyy" (when: shape.pickerToBox); a date box selects
//     its text on focus;
//   - Enter on the list and a double-click on a row emit activated(row);
//   - the Close button closes the window.
// Esc, the window's own keys and the buttons' handlers stay with the window.
//
// The default dates: datepickaa() limits the pickers to the financial year (the From picker at its
// start when shape.dates.fromAtYearStart), maxdaterecord() sets the latest voucher date (over
// shape.dates.kinds, or every kind) into the To picker, and the From picker too unless
// shape.dates.toOnly; both boxes then show their pickers' dates.
//
// Use (in the window's constructor):
//   PeriodListShape shape;
//   shape.header = QStringLiteral("CASE REPORT");
//   shape.search = caseReportSearchChoices();
//   shape.buttons = {{"&OK", "cmdOK"}, {"&Print", "cmdPrint"}, {"&Excel", "cmdExport"},
//                   {"&Close", "cmdClose", true}};
//   shape.columns = kColumns;
//   shape.totals = {{"Total Case", "txtV4"}, {"Total Amount", "txtV1"}};
//   frame = new PeriodListFrame(this, shape, {.frame = &Frame1, .header = &lblHeader, …, .list = &lv1,
//                                             .model = &lv1Rows});
// A button or total given a member in the shape ({"&OK", "cmdOK", false, &cmdOK}) is written into
// it; the other parts go into the members the FrameParts name (see bind()).
//
// A window of one date (an as-on date) sets shape.hasFrom false: the frame then makes no From
// caption, box or picker, and its To parts are the window's date.
//
// A window whose body is its own (side panels, several lists) sets shape.hasList false: the frame
// then makes no list and no model, and the window adds its body to root under the top bar.
//
// A list of entries follows the saves made elsewhere: each fill tells the frame how it was asked
// (listFilled), and when an entry of the kinds it lists, or one it holds, is saved, replaced or
// removed anywhere (the posting writer's notice after its commit), the frame reads the list again
// by that same fill, its current row kept on its entry and its scroll where it stood (the
// window's ListFollow).
#include "app/DataEvents.h"
#include "app/ListFollow.h"
#include "app/SheetCells.h"
#include "app/TypedDate.h"
#include "app/TypedListModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QVBoxLayout;
class QWidget;

namespace hv {

// A button of the top bar: caption, objectName, whether it closes the window, and the window's
// member that takes it (none: reach it by button(name)).
struct FrameButton {
    const char* caption;
    const char* name;
    bool closes = false;
    QPushButton** member = nullptr;
};

// A total box under the list: its caption, objectName, the window's member that takes it, and
// what its figure is (money, or a count: CellKind::Integer) when the list goes into a workbook.
struct FrameTotal {
    const char* caption;
    const char* name;
    QLineEdit** member = nullptr;
    CellKind kind = CellKind::Amount00;
};

// The window's members that take the frame's parts; each member given is written, the others
// are left alone. Buttons and totals name their members in the shape.
struct FrameParts {
    QFrame** frame = nullptr;
    QLabel** header = nullptr;
    QLabel** fromCaption = nullptr;
    QLineEdit** fromBox = nullptr;
    DateBox** fromPicker = nullptr;
    QLabel** toCaption = nullptr;
    QLineEdit** toBox = nullptr;
    DateBox** toPicker = nullptr;
    QComboBox** searchList = nullptr;
    QLineEdit** searchBox = nullptr;
    QTreeView** list = nullptr;
    TypedListModel** model = nullptr;
    QFrame** totalsFrame = nullptr;
};

// Where the top bar's parts sit: two rows, the header on the first.
enum class TopBarArrangement {
    // Header, search pair; below: the period, then the buttons at the right.
    SearchBesideHeader,
    // Header, buttons at the right; below: the period, then the search pair.
    ButtonsBesideHeader,
};

// What the window's default dates are.
struct PeriodDefaults {
    bool fromAtYearStart = false;   // datepickaa puts the From picker (without one, the To
                                    // picker) at the year's start
    bool toOnly = false;            // maxdaterecord sets the To picker only
    QStringList kinds;              // the voucher kinds of the latest date (none: every kind)
    OnEmpty onEmpty = OnEmpty::Today;
    OnEmpty onError = OnEmpty::Keep;
};

struct PeriodListShape {
    const char* frameName = "Frame1";   // the top bar
    QString header;                     // the header's text ("CASE REPORT")
    const char* headerName = "lblHeader";
    bool hasFrom = true;                // false: one date only (the To parts), no From parts
    QString fromCaption = QStringLiteral("From");
    const char* fromCaptionName = "lblFrom";
    const char* fromBoxName = "txtFromDate";
    const char* fromPickerName = "dtpFromDate";
    QString toCaption = QStringLiteral("To");
    const char* toCaptionName = "lblTo";
    const char* toBoxName = "txtToDate";
    const char* toPickerName = "dtpToDate";
    bool calendarPopup = false;         // the pickers drop down a calendar
    YearRule yearRule = YearRule::ShortText;  // how Enter completes a date typed without its year
    // When a picker's date shows in its box.
    enum class PickerToBox {
        OnChange,         // whenever it changes
        OnCalendarPick,   // when a day is chosen in its calendar
        OnLeaving,        // when the picker's editing ends
        Never,            // only when the window writes it
    } pickerToBox = PickerToBox::OnChange;
    int dateBoxTwips = 0;               // the boxes' greatest width (0: just wide for a date)
    QStringList search;                 // the search choices; none: no search pair
    const char* searchListName = "cboSearch";
    const char* searchBoxName = "txtSearch";
    int searchListTwips = 0;            // minimum widths (0: as laid out)
    int searchBoxTwips = 0;
    QVector<FrameButton> buttons;
    int buttonTwips = 1000;             // each button's minimum width
    TopBarArrangement arrangement = TopBarArrangement::SearchBesideHeader;
    bool hasList = true;                // false: the window lays out its own body (no list, no model)
    const char* listName = "lv1";
    QVector<TypedColumn> columns;
    const char* totalsName = "Frame2";  // the totals bar (none when totals is empty)
    QVector<FrameTotal> totals;
    int totalMaxTwips = 2400;
    int totalMinTwips = 0;
    PeriodDefaults dates;
};

class PeriodListFrame : public QObject {
    Q_OBJECT
public:
    // Builds the parts inside window and lays them out in a new vertical layout of the window:
    // the top bar, the list (taking the height left), the totals bar.
    PeriodListFrame(QWidget* window, const PeriodListShape& shape, const FrameParts& parts = {});

    // Writes the parts into the members parts names, and every button and total into the member
    // its shape entry names.
    void bind(const FrameParts& parts) const;
    // Where Enter in the To box moves once the date is good (the window's own control).
    void setEnterTarget(QWidget* target);

    // The button of that objectName; nullptr when the shape gave none.
    QPushButton* button(const char* name) const;
    // The total box of that objectName; nullptr when the shape gave none.
    QLineEdit* total(const char* name) const;

    // The pickers' limits and first dates, as the shape's dates say (see above); datepickaa is
    // false when the year could not be read (the pickers then keep their limits).
    bool datepickaa();
    void maxdaterecord();
    // Both boxes show their pickers' dates.
    void showPickerDates();

    // The row of the list's current index; -1 when there is none (or no list).
    int currentRow() const;
    // Makes the first row current (nothing for an empty list).
    void selectFirstRow();

    // The tab order: the date boxes, `beforeSearch` (the window's controls, in order), the search
    // pair, `afterSearch`, the buttons, the list (when the frame has one).
    void setTabOrder(const QList<QWidget*>& beforeSearch = {}, const QList<QWidget*>& afterSearch = {});

    QWidget* window = nullptr;
    QFrame* frame = nullptr;
    QLabel* header = nullptr;
    QLabel* fromCaption = nullptr;
    QLineEdit* fromBox = nullptr;
    DateBox* fromPicker = nullptr;
    QLabel* toCaption = nullptr;
    QLineEdit* toBox = nullptr;
    DateBox* toPicker = nullptr;
    QComboBox* searchList = nullptr;
    QLineEdit* searchBox = nullptr;
    QVector<QPushButton*> buttons;
    QTreeView* list = nullptr;
    TypedListModel* model = nullptr;
    QFrame* totalsFrame = nullptr;
    QVector<QLineEdit*> totals;

    // The window's own controls go into these: the header row (after the header, before what the
    // arrangement puts there), the period row (after the To picker), the window's layout
    // (root: top bar at 0, the list at 1, the totals bar at 2; without a list, the totals bar at 1).
    QHBoxLayout* headerRow = nullptr;
    QHBoxLayout* periodRow = nullptr;
    QGridLayout* totalsGrid = nullptr;
    QVBoxLayout* root = nullptr;
    // Where in periodRow the window's controls go (after the period, before the search pair or
    // the buttons): insertIntoPeriodRow keeps them in the order given.
    void insertIntoPeriodRow(QWidget* control, int spacingBefore = 8);
    // Adds a control at the end of the period row's controls (after the search pair when the
    // buttons sit beside the header; after the buttons otherwise).
    void appendToPeriodRow(QWidget* control, int spacingBefore = 8);
    // Moves the totals (each caption over its box) `columns` columns to the right in totalsGrid,
    // leaving its first columns to the window's own controls; the totals bar then has no stretching
    // column of its own.
    void moveTotalsRight(int columns);

    // The totals as their boxes show them, for the list's workbook: each caption with its figure,
    // money read by the amount rule and a count as a whole number (a box that reads as neither
    // keeps its text).
    QVector<SheetTotal> sheetTotals() const;
    // The list, every row of it, into a new workbook with the totals under it
    // (ExportListViewToExcel); the file's path. Throws XlsxError.
    QString exportList(const QString& baseName) const;

    // The list has just been filled by `again`, the fill with its values as they were asked (the
    // period, the searches and the kind as they stood, not as the boxes stand later), listing
    // entries of `kinds` whose voucher keys stand in the model's `keyColumn`. From now on a save
    // elsewhere that touches the list (DataEvents::touches) runs `again` once its transaction has
    // committed (once the window is shown again, when it is hidden: app/ListFollow); `again`
    // tells the frame of its fill in turn.
    void listFilled(const QStringList& kinds, int keyColumn, std::function<void()> again);
    // The same for a list of that reach (its accounts, every kind, its groups shown).
    void listFilled(const DataEvents::Reach& reach, int keyColumn, std::function<void()> again);
    // The list holds nothing to follow any more (its fill emptied it).
    void listEmptied();

signals:
    // Enter on the list or a double-click on a row: the row (-1 when no row is current).
    void activated(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVector<QLineEdit*> dateBoxes() const;
    QList<QDateEdit*> pickers() const;
    PeriodListShape m_shape;
    ListFollow* m_follow = nullptr;
    int m_periodInsertAt = 0;
    QPointer<QWidget> m_enterTarget;
};

}  // namespace hv

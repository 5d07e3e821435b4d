#pragma once
// Typed dates: a text box in which the user types a date ("7.4", "18-2", "18-02-2025", or the
// digits alone of "01062026" and "250426") paired
// with a date picker that holds the date the window works with, and the routines that give a
// window's pickers their limits and their first date. Every window uses these with its own
// parameters instead of keeping a copy of its own.
#include "platform/Clock.h"

#include <QDate>
#include <QDateEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <tuple>

class QLineEdit;
class QEvent;
class QKeyEvent;

class QLabel;

namespace hv {

// The typed-date rule, the same in every date box a user types into (a typed date box paired
// with its picker, or a DateBox typed into): the text typed is completed by the box's year rule
// when the user leaves it, by Enter, by Tab or Shift+Tab, or by a click elsewhere (or an access
// key). A date is written back "dd-MM-yyyy" and its picker holds it; a text that is no date, or a
// date the picker cannot hold, gets "Date not valid!!!" once (a real date outside the picker's
// range with the reason and the dates it takes, dateOutsideText), the click or key that would have
// left goes no further, and the focus stays in the box with the text as typed, to be selected
// (Ctrl+A, Home, End, Shift+Home) and typed over. A box never shows a date its picker does not
// hold. Only Enter moves on to the box's next control; Tab goes on in the tab order, and a click
// goes where it points. When the window itself moves the focus away (another window opened from
// it, the window closing) a good date is taken without a word and a text that is no date waits as
// typed; a message or a menu over the window leaves the text as it is.
enum class DateExit { Enter, Tab, Leave };

// A date picker shown "dd-MM-yyyy" that refuses a date outside its range and keeps its own
// (a plain QDateEdit would move the date to the nearest limit instead).
//
// A date is typed into it as into a typed date box, wherever its cursor stands: the digits and
// "-", ".", "/" typed make a text ("7.4", "18-2", "18-02-2025", "01062026"), which is completed by the
// typed-date rule (YearRule::ShortText, the financial years of the login state, the box's range)
// when it is left, or when another key that steps the date (Up, Down) is pressed. While the
// text waits, Ctrl+A, Home, End, the arrows and Shift with them select within it, and a key
// typed replaces what is selected; Backspace and Delete take characters back, and Esc drops the
// text and shows the date again.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // Takes the date when it is valid and lies within the range; otherwise keeps its date and
    // returns false.
    bool setDate(const QDate& date);
    // True while a typed text waits to be completed.
    bool isTyping() const { return m_typing; }
    // Completes the typed text (true when there is none). False, after the message, for a text
    // that is no date: the text stays as typed.
    bool finishTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showTyped(int cursor);
    void dropTyping();
    // The typed text has come to `date`: the picker holds it, and the typing ends.
    void takeTyped(const QDate& date);
    bool m_typing = false;
    QString m_typed;
};

// The same refusal for any date picker.
bool setPickerDate(QDateEdit* picker, const QDate& date);

// How a day and month typed without a year get their year. Under every rule a full date (one
// typed with a year, short or not) is taken as typed when it lies within the picker's limits (the
// financial year, as datepickaa sets them) and is no date otherwise: a date outside the year is
// refused, never moved into it. A year of one or two digits is the financial year's start or end
// year when either ends in those digits, else the year ending in them nearest to the financial
// year, the earlier of two as near (in 2024-25 "15-05-27" is 15-05-2027 and "1-1-5" 01-01-2005;
// in 2030-31 "15-04-30" is 15-04-2030 and "1-1-31" 01-01-2031). A date typed as digits alone is
// the same date typed with separators: "01062026" is 01-06-2026 and "250426" 25-04-26; digits of
// another count ("0106", "1062026") are no date.
enum class YearRule {
    // FyStartYear when that date lies within the picker's limits, FyEndYear otherwise; when the
    // picker refuses that date, the day and month move into the year of the picker's date. A
    // date the picker refuses either way is no date: the box and the picker never show
    // different dates.
    ShortText,
    // FyStartYear, or FyEndYear when the day and month in FyStartYear make no date or lie
    // outside the picker's limits.
    ReplaceYear,
    // The current calendar year when that date lies within the picker's limits; otherwise
    // FyStartYear, or FyEndYear when only that year holds the day and month (29-02 typed while
    // the calendar year is a common one).
    FromBox,
    // As ReplaceYear (the To picker carries the same limits as the From picker).
    ToBox,
};

// What Enter in a typed date box comes to.
struct TypedDateResult {
    bool valid = false;   // false: "Date not valid!!!", the box keeps its text
    QString boxText;      // the box's new text ("dd-MM-yyyy")
    QDate date;           // the completed date offered to the picker
    QDate pickerDate;     // the date the picker holds afterwards
    QDate outside;        // when refused: the real date the text gives, which lies outside the limits
};

// The completion rule without widgets: the typed text, the picker's limits and current date,
// the financial year's start and end years and today's date.
TypedDateResult completeTypedDate(const QString& typed, YearRule rule, const QDate& minimum, const QDate& maximum,
                                  const QDate& pickerDate, int fyStartYear, int fyEndYear,
                                  const QDate& today = clockToday());

// A date typed into a date cell of a list (a clearing date, an instalment's due date), read as a
// date box reads it (completeTypedDate, the short-text rule, the login's financial year), blanks
// around it aside: "18-11-2024", "18/11/24", "18.11.2024", the digits alone of "18112024" and
// "181124", and a day and month alone ("18-11", "1.6") in the financial year's year; a short year
// is read as the boxes read it. A real date is taken also outside the financial year: a cell's
// own limits (a carried cheque cleared within this year, a clearing not before its entry) are its
// window's to tell. An invalid date for a text that gives no date ("310226": no such day, "1811").
QDate typedCellDate(const QString& text);

// The refusal of a text that gives no date: "Date not valid!!!". A refusal of a real date begins
// with it and goes on with the reason.
QString notADateText();
// The refusal of a date outside a box's limits: "Date not valid!!!", then the date and the dates
// the box takes, named as the financial year when they are the open year's.
QString dateOutsideText(const QDate& date, const QDate& minimum, const QDate& maximum);

// True when a key may reach a typed date box: digits, "-", ".", "/", Backspace, Esc, Enter and
// keys that type nothing (arrows, Home, Delete, Tab), and Ctrl+A and Ctrl+C, which select and
// copy the text. Letters, blanks and other Ctrl combinations such as Ctrl+V are dropped.
bool isTypedDateKey(const QKeyEvent* event);

// What a typed date box takes besides the rule.
struct TypedDateOptions {
    // An empty box is let go without a word (a date that may be left out); Enter in it moves on.
    bool emptyAllowed = false;
    // A date typed without a year takes the years of the picker's earliest and latest dates in
    // place of the login state's financial year (a window whose pickers may reach another year).
    bool yearsOfPickerLimits = false;
};

// Makes box a typed date box for picker, under the typed-date rule above. Keys are filtered as
// isTypedDateKey says. Enter completes the date by the rule (years from the login state): a text
// that is no date gives "Date not valid!!!" and the focus stays in the box with the text as typed;
// a good date is written back "dd-MM-yyyy", handed to the picker, the focus moves to next (when
// given) and followUp runs (weekday label, list reload ...). Tab and a click elsewhere complete
// a text the user typed the same way, followUp included, and go on as they would.
void CompleteTypedDate(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule = YearRule::ShortText,
                       std::function<void()> followUp = {}, TypedDateOptions options = {});
// The control Enter in a typed date box moves to, named after the box was made one.
void setTypedDateNext(QLineEdit* box, QWidget* next);
// The picker of a typed date box, or nullptr for any other widget.
QDateEdit* typedDatePicker(const QWidget* box);
// Runs the Enter step on the box's current text, as pressing Enter does. False for a bad date.
bool runTypedDate(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule = YearRule::ShortText,
                  const std::function<void()>& followUp = {});
// Completes what the user typed into w (a typed date box, a DateBox typed into) as leaving it
// the given way does. True when w may be left: nothing typed waits, or the date was taken. False
// after the message for a text that is no date; the focus is then in w. Every other widget may
// be left.
bool settleTypedDate(QWidget* w, DateExit how);
// The typed-date rule's part of an event the application sees before any window does (installed
// with the program's keys, app/WindowKeys.h): Tab and Shift+Tab out of a box, a click elsewhere
// and the focus taken away by a click or an access key. True when the event is spent: a text
// that is no date keeps the box.
bool typedDateExitEvent(QObject* watched, QEvent* event);

// ---- the window's default dates ----

// What a window does when a look-up finds no date, or cannot be run.
enum class OnEmpty { Today, Keep };

// The pickers a default-date routine sets, and the typed boxes that then show their picker's
// date "dd-MM-yyyy" (a box may show a picker the routine did not set).
struct DateTargets {
    QList<QDateEdit*> pickers;
    QList<QPair<QLineEdit*, QDateEdit*>> boxes;
};

// Limits the pickers to FinancialYear.StartDate .. EndDate of the open company (the last row
// wins). A picker whose date lies outside the new limits moves inside them. With setToStart,
// that picker also takes StartDate. False when the year could not be read; the pickers then
// keep their limits.
bool datepickaa(const QList<QDateEdit*>& pickers, QDateEdit* setToStart = nullptr);

// The latest Voucher.EntryDate of the open company, over all kinds or over the given kinds;
// nullopt when there is none. Throws DbError.
std::optional<QDate> latestVoucherDate(const QStringList& kinds = {});

// The targets' pickers take the latest voucher date of all kinds (a date outside a picker's
// limits is refused); onEmpty when there is no voucher, onError when the look-up fails; then the
// boxes show their pickers' dates.
void maxdaterecord(const DateTargets& targets, OnEmpty onEmpty = OnEmpty::Today, OnEmpty onError = OnEmpty::Keep);
// The same over the vouchers of the window's own kinds.
void maxtypedaterecord(const QStringList& kinds, const DateTargets& targets, OnEmpty onEmpty = OnEmpty::Today,
                       OnEmpty onError = OnEmpty::Keep);

// The company's choice of first date (the options' firstDateChoice).
enum class DefaultDate { None, MaxDate, LastVoucherDate, CurrentDate };
// "Show Max Date", "Show Last Voucher Date", "Show Current Date"; None for any other value, no
// row or a failed read.
DefaultDate defaultDateOption();
// Sets the first date by the options' firstDateChoice: maxdaterecord, maxtypedaterecord over ownKinds, or today
// into the pickers with the boxes showing it; nothing for any other value.
void datepicker(const DateTargets& targets, const QStringList& ownKinds = {}, OnEmpty onEmpty = OnEmpty::Today);

// The From and To boxes of a report's period, made in `parent` in this order: a caption, the
// typed box (txtFromDate / txtToDate) and its picker (dtpFromDate / dtpToDate) for each end. The
// pickers take no focus: the typed boxes do. A caption is named only when a name is given.
// Taken apart with std::tie into the window's members.
using PeriodBoxes = std::tuple<QLabel*, QLineEdit*, DateBox*, QLabel*, QLineEdit*, DateBox*>;
PeriodBoxes makePeriodBoxes(QWidget* parent, const QString& fromText, const char* fromName, const QString& toText,
                            const char* toName);

}  // namespace hv

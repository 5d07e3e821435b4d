#include "app/TypedDate.h"
#include "app/BoxWidths.h"

#include "app/LoginState.h"
#include "app/WindowKeys.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>

namespace hv {

namespace {

const QDate kZeroDate(1899, 12, 30);  // the original's empty date, never a good one


struct DayMonth {
    int day = 0;
    int month = 0;
    std::optional<int> year;
};

// The year a short year (one or two digits, "5" as "05") stands for: the financial year's start or
// end year when either ends in those digits, else the year ending in them nearest to the financial
// year (the earlier of two as near).
int fullYearOf(int shortYear, int fyStartYear, int fyEndYear) {
    if (fyStartYear % 100 == shortYear)
        return fyStartYear;
    if (fyEndYear % 100 == shortYear)
        return fyEndYear;
    const int inCentury = fyStartYear - fyStartYear % 100 + shortYear;
    int best = 0;
    int bestDistance = 0;
    for (int year : {inCentury - 100, inCentury, inCentury + 100}) {
        const int distance = year < fyStartYear ? fyStartYear - year : year > fyEndYear ? year - fyEndYear : 0;
        if (best == 0 || distance < bestDistance) {  // ascending years: a tie keeps the earlier
            best = year;
            bestDistance = distance;
        }
    }
    return best;
}

// The parts of a date typed as digits alone, as offices type them: "ddmmyyyy" and "ddmmyy"
// ("01062026", "250426"); empty for any other text.
QStringList digitDateParts(const QString& text) {
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = digitsOnly.match(text);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2), m.captured(3)};
}

// Day first: "d-m", "d-m-y", "d/m/y" with one- or two-digit day and month and a year of one,
// two or four digits (a short year is read in the financial year, as fullYearOf says), or the
// digits alone of "ddmmyyyy" and "ddmmyy".
std::optional<DayMonth> readDayMonth(const QString& text, int fyStartYear, int fyEndYear) {
    static const QRegularExpression sep(QStringLiteral("[-/]"));
    QStringList parts = digitDateParts(text);
    if (parts.isEmpty())
        parts = text.split(sep);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (const QString& p : parts)
        if (!digits.match(p).hasMatch())
            return std::nullopt;
    if (parts[0].size() > 2 || parts[1].size() > 2)
        return std::nullopt;
    DayMonth dm;
    dm.day = parts[0].toInt();
    dm.month = parts[1].toInt();
    if (parts.size() == 3) {
        const QString& y = parts[2];
        if (y.size() == 4)
            dm.year = y.toInt();
        else if (y.size() <= 2)
            dm.year = fullYearOf(y.toInt(), fyStartYear, fyEndYear);
        else
            return std::nullopt;
    }
    return dm;
}

// "dd-MM-yyyy" of the three numbers, also when they make no date.
QString dmyText(int day, int month, int year) {
    return QStringLiteral("%1-%2-%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

int yearOf(const QString& yyyy, int fallback) {
    bool ok = false;
    const int y = yyyy.toInt(&ok);
    return ok && y > 0 ? y : fallback;
}

void showPickerDates(const DateTargets& t) {
    for (const auto& [box, picker] : t.boxes)
        if (box && picker)
            box->setText(formatDate(picker->date()));
}

void setPickers(const DateTargets& t, const QDate& d) {
    for (QDateEdit* p : t.pickers)
        if (p)
            setPickerDate(p, d);
}

// The common body of maxdaterecord and maxtypedaterecord.
void setLatestDate(const QStringList& kinds, const DateTargets& targets, OnEmpty onEmpty, OnEmpty onError) {
    try {
        auto latest = latestVoucherDate(kinds);
        if (latest)
            setPickers(targets, *latest);
        else if (onEmpty == OnEmpty::Today)
            setPickers(targets, clockToday());
    } catch (const DbError&) {
        if (onError == OnEmpty::Today)
            setPickers(targets, clockToday());
    }
    showPickerDates(targets);
}

// The years a date typed without a year is completed with.
struct TypedYears {
    int start = 0;
    int end = 0;
};

TypedYears loginYears() {
    const LoginState& ls = login();
    const int start = yearOf(ls.FyStartYear(), clockToday().year());
    return {start, yearOf(ls.FyEndYear(), start + 1)};
}

// What a typed text comes to: the box's new text and the date its picker then holds; nothing for
// a text that is no date, or a date the picker cannot hold (the box would show another date than
// its picker). A refusal's message goes into refusal when it is given.
std::optional<std::pair<QString, QDate>> typedDateIn(const QString& text, const QDateEdit* picker, YearRule rule,
                                                     TypedYears years, QString* refusal = nullptr) {
    const QDate low = picker->minimumDate();
    const QDate high = picker->maximumDate();
    const TypedDateResult r =
        completeTypedDate(text, rule, low, high, picker->date(), years.start, years.end, clockToday());
    const QDate held = r.pickerDate;
    if (!r.valid || !held.isValid() || held < low || held > high || formatDate(held) != r.boxText) {
        if (refusal) {
            // A real date the picker cannot hold is told as lying outside its dates.
            QDate outside = r.outside;
            if (r.valid && r.date.isValid() && (r.date < low || r.date > high))
                outside = r.date;
            *refusal = outside.isValid() ? dateOutsideText(outside, low, high) : notADateText();
        }
        return std::nullopt;
    }
    return std::pair{r.boxText, held};
}

// Writes what a typed text came to back into the box and hands its date to the picker.
void showTypedDate(QLineEdit* box, QDateEdit* picker, const std::pair<QString, QDate>& taken) {
    box->setText(taken.first);
    if (taken.second != picker->date())
        setPickerDate(picker, taken.second);
}

// The Enter step of a typed date box, and the common part of every way of leaving it: a date is
// written back and handed to the picker, the focus moves to next (when given) and followUp runs;
// a text that is no date gets the message and the box keeps the focus.
bool takeTypedText(QLineEdit* box, QDateEdit* picker, YearRule rule, TypedYears years, QWidget* next,
                   const std::function<void()>& followUp) {
    QString refusal;
    const auto taken = typedDateIn(box->text(), picker, rule, years, &refusal);
    if (!taken) {
        Msg::info(refusal);
        box->setFocus();
        return false;
    }
    showTypedDate(box, picker, *taken);
    if (next)
        next->setFocus();
    if (followUp)
        followUp();
    return true;
}

const QString kLinkName = QStringLiteral("TypedDateLink");

// What makes a line edit a typed date box: its picker, the control Enter moves to, the year rule
// and the window's follow-up. A child of the box, found by its name.
class TypedDateLink : public QObject {
public:
    TypedDateLink(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule, std::function<void()> followUp,
                  TypedDateOptions options)
        : QObject(box), m_box(box), m_picker(picker), m_next(next), m_rule(rule), m_followUp(std::move(followUp)),
          m_options(options) {
        setObjectName(kLinkName);
    }
    static TypedDateLink* of(const QObject* w) {
        if (!qobject_cast<const QLineEdit*>(w))
            return nullptr;
        return dynamic_cast<TypedDateLink*>(w->findChild<QObject*>(kLinkName, Qt::FindDirectChildrenOnly));
    }
    QDateEdit* picker() const { return m_picker; }
    void setNext(QWidget* next) { m_next = next; }
    // True while the box holds a text the user typed that is not the date its picker holds.
    bool pending() const {
        return m_box && m_picker && m_box->isModified() && m_box->text() != formatDate(m_picker->date());
    }
    bool settle(DateExit how) {
        if (!m_box || !m_picker)
            return true;
        if (how != DateExit::Enter && !pending())
            return true;
        QWidget* next = how == DateExit::Enter ? m_next.data() : nullptr;
        if (m_options.emptyAllowed && m_box->text().trimmed().isEmpty()) {
            if (next)
                next->setFocus();
            return true;
        }
        return takeTypedText(m_box, m_picker, m_rule, years(), next, m_followUp);
    }
    // The window's own move of the focus away from the box: a good date is taken without a word,
    // a text that is no date waits as typed.
    void takeQuietly() {
        if (!pending() || (m_options.emptyAllowed && m_box->text().trimmed().isEmpty()))
            return;
        const auto taken = typedDateIn(m_box->text(), m_picker, m_rule, years());
        if (!taken)
            return;
        showTypedDate(m_box, m_picker, *taken);
        if (m_followUp)
            m_followUp();
    }

protected:
    TypedYears years() const {
        if (m_options.yearsOfPickerLimits)
            return {m_picker->minimumDate().year(), m_picker->maximumDate().year()};
        return loginYears();
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            settle(DateExit::Enter);
            return true;
        }
        return !isTypedDateKey(key);
    }

private:
    QPointer<QLineEdit> m_box;
    QPointer<QDateEdit> m_picker;
    QPointer<QWidget> m_next;
    YearRule m_rule;
    std::function<void()> m_followUp;
    TypedDateOptions m_options;
};

// True while w holds a typed text that leaving it would complete.
bool pendingTypedDate(const QWidget* w) {
    if (const TypedDateLink* link = TypedDateLink::of(w))
        return link->pending();
    const auto* date = qobject_cast<const DateBox*>(w);
    return date && date->isTyping();
}

// A click that a box refused: the widget the click gave the focus to before the box took it
// back (its press goes no further), and the receiver of a refused press (its release goes no
// further either).
QPointer<QWidget> g_refusedClickTaker;
QPointer<QObject> g_spentPress;

// The widget a press at position in the top-level window handle lands on.
QWidget* pressedWidget(QObject* watched, const QMouseEvent* mouse) {
    if (auto* w = qobject_cast<QWidget*>(watched))
        return w;
    auto* handle = qobject_cast<QWindow*>(watched);
    if (!handle)
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == handle) {
            QWidget* child = top->childAt(mouse->position().toPoint());
            return child ? child : top;
        }
    return nullptr;
}

// A press elsewhere leaves the focused box: true when it is spent (a text that is no date).
bool pressLeavesBox(QObject* watched, const QMouseEvent* mouse) {
    if (auto* w = qobject_cast<QWidget*>(watched); w && g_refusedClickTaker) {
        // the press whose focus the box took back
        const bool same = w == g_refusedClickTaker || g_refusedClickTaker->isAncestorOf(w);
        g_refusedClickTaker = nullptr;
        if (same) {
            g_spentPress = watched;
            return true;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || QApplication::activePopupWidget() || !pendingTypedDate(focus))
        return false;
    QWidget* target = pressedWidget(watched, mouse);
    // In the box itself, on a window that holds it (its frame, title bar, background) or in
    // another window: the box is not left.
    if (!target || target == focus || focus->isAncestorOf(target) || target->isAncestorOf(focus) ||
        target->window() != focus->window())
        return false;
    if (settleTypedDate(focus, DateExit::Leave))
        return false;
    g_spentPress = watched;
    return true;
}

}  // namespace

// ---- DateBox ----

DateBox::DateBox(QWidget* parent) : QDateEdit(clockToday(), parent) {
    setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    setCalendarPopup(true);
    // (Enter and Tab complete a typed text before the window's own steps see them)
    installApplicationKeys();
    // a date taken from the calendar or the arrows ends the typing
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        m_typing = false;
        m_typed.clear();
    });
}

bool DateBox::setDate(const QDate& date) {
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return false;
    QDateEdit::setDate(date);
    return true;
}

void DateBox::showTyped(int cursor) {
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);  // the text is the box's own until it is completed
    edit->setText(m_typed);
    edit->setCursorPosition(cursor);
}

void DateBox::dropTyping() {
    m_typing = false;
    m_typed.clear();
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->setText(textFromDateTime(dateTime()));
}

bool DateBox::finishTyping() {
    if (!m_typing)
        return true;
    QString refusal;
    const auto taken = typedDateIn(m_typed, this, YearRule::ShortText, loginYears(), &refusal);
    if (!taken) {
        Msg::info(refusal);
        showTyped(int(m_typed.size()));
        return false;
    }
    takeTyped(taken->second);
    return true;
}

void DateBox::takeTyped(const QDate& typed) {
    if (typed == date())
        dropTyping();
    else
        setDate(typed);
}

namespace {

// The keys that move the caret or select within a typed text, or copy it: they leave the text
// as typed.
bool selectsWithinText(const QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy))
        return true;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

// A key that only holds a modifier down for the next one.
bool modifierOnly(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DateBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event->text();
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    const bool typedChar = mods == Qt::NoModifier && (c.isDigit() || c == QLatin1Char('-') ||
                                                       c == QLatin1Char('.') || c == QLatin1Char('/'));
    QLineEdit* edit = lineEdit();
    // Where the typed text is changed: the selection, or the caret.
    const int from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int to = edit->hasSelectedText() ? edit->selectionEnd() : from;
    if (typedChar && c.unicode() < 128) {
        if (m_typing) {
            m_typed.replace(from, to - from, c);
            showTyped(from + 1);
        } else {
            m_typing = true;  // the first key replaces the date shown
            m_typed = c;
            showTyped(1);
        }
        event->accept();
        return;
    }
    if (m_typing) {
        if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && mods == Qt::NoModifier) {
            int at = from;
            if (to > from)
                m_typed.remove(from, to - from);
            else if (event->key() == Qt::Key_Backspace && from > 0)
                m_typed.remove(--at, 1);
            else if (event->key() == Qt::Key_Delete)
                m_typed.remove(from, 1);
            if (m_typed.isEmpty())
                dropTyping();
            else
                showTyped(at);
            event->accept();
            return;
        }
        if (modifierOnly(event)) {
            event->accept();  // Shift or Ctrl held for the key that follows
            return;
        }
        if (selectsWithinText(event)) {
            // (the picker must not take the caret's moves for a choice of its date's parts)
            const QSignalBlocker quiet(edit);
            static_cast<QObject*>(edit)->event(event);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            dropTyping();
        } else if (mods == Qt::NoModifier && c.isPrint()) {
            event->accept();  // letters and blanks make no date
            return;
        } else if (!finishTyping()) {
            event->accept();
            return;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (m_typing)
        showTyped(int(m_typed.size()));  // the picker shows its date again on some focus reasons
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    // A click or an access key that leaves met the typed text before (typedDateExitEvent); here
    // the window's own moves of the focus take a good date, and a text that is no date waits as
    // typed.
    const Qt::FocusReason reason = event->reason();
    if (m_typing && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        if (const auto taken = typedDateIn(m_typed, this, YearRule::ShortText, loginYears()))
            takeTyped(taken->second);
    }
    QDateEdit::focusOutEvent(event);
    if (m_typing)
        showTyped(int(m_typed.size()));  // a message or a menu over the window: the text waits as typed
}

bool setPickerDate(QDateEdit* picker, const QDate& date) {
    if (!picker || !date.isValid() || date < picker->minimumDate() || date > picker->maximumDate())
        return false;
    picker->setDate(date);
    return true;
}

// ---- typed dates ----

TypedDateResult completeTypedDate(const QString& typed, YearRule rule, const QDate& minimum, const QDate& maximum,
                                  const QDate& pickerDate, int fyStartYear, int fyEndYear, const QDate& today) {
    TypedDateResult r;
    QString text = typed;
    text.replace(QLatin1Char('.'), QLatin1Char('-'));
    const auto dm = readDayMonth(text, fyStartYear, fyEndYear);
    if (!dm)
        return r;

    auto inRange = [&](const QDate& d) { return d.isValid() && d >= minimum && d <= maximum; };
    // The day and month in the start year when that lies within the limits, else in the end year.
    auto inFinancialYear = [&](int day, int month) {
        QDate start(fyStartYear, month, day);
        return inRange(start) ? start : QDate(fyEndYear, month, day);
    };
    if (dm->year) {
        // A full date is taken as typed, however short its year ("1-1-5" is 01-01-2005), and only
        // within the limits: a date outside the year is refused, never moved into it.
        const QDate withYear(*dm->year, dm->month, dm->day);
        if (!withYear.isValid() || withYear == kZeroDate || !inRange(withYear)) {
            if (withYear.isValid() && withYear != kZeroDate)
                r.outside = withYear;
            return r;
        }
        r.valid = true;
        r.date = withYear;
        r.boxText = formatDate(withYear);
        r.pickerDate = withYear;
        return r;
    }

    // A day and month without a year: the rule gives the year.
    QDate pick = pickerDate;
    switch (rule) {
    case YearRule::ShortText: {
        const QDate date = inFinancialYear(dm->day, dm->month);
        if (!date.isValid() || date == kZeroDate)
            return r;
        r.date = date;
        if (inRange(date))
            pick = date;
        // the typed day and month in the year of the date the picker now holds
        const int year = pick.isValid() ? pick.year() : date.year();
        const QDate again(year, date.month(), date.day());
        if (inRange(again))
            pick = again;
        else if (!inRange(date)) {
            // the picker takes neither: refused, so box and picker never differ
            TypedDateResult refused;
            refused.outside = date;
            return refused;
        }
        r.boxText = dmyText(date.day(), date.month(), year);
        break;
    }
    case YearRule::ReplaceYear:
    case YearRule::ToBox: {
        const QDate date = inFinancialYear(dm->day, dm->month);
        if (!date.isValid())
            return r;
        r.date = date;
        r.boxText = formatDate(date);
        if (inRange(date))
            pick = date;
        break;
    }
    case YearRule::FromBox: {
        // The date is read in the current calendar year; a day and month that year lacks (29-02 in
        // a common year) count as a date outside the limits and take the financial year's year
        // below.
        const QDate typedDate(today.year(), dm->month, dm->day);
        // Outside the limits: the start year, or the end year when only that one holds the day
        // and month (29 February of a financial year ending in a leap year).
        int year = fyStartYear;
        if (inRange(typedDate))
            year = typedDate.year();
        else if (!QDate(fyStartYear, dm->month, dm->day).isValid() && QDate(fyEndYear, dm->month, dm->day).isValid())
            year = fyEndYear;
        if (!QDate(year, dm->month, dm->day).isValid())
            return r;
        r.date = QDate(year, dm->month, dm->day);
        r.boxText = dmyText(dm->day, dm->month, year);
        if (inRange(r.date))
            pick = r.date;
        break;
    }
    }
    r.valid = true;
    r.pickerDate = pick;
    return r;
}

QDate typedCellDate(const QString& text) {
    // A day and month alone take their year, and a short year its century, in the open financial
    // year, as in a date box limited to it; a full date outside it is still the date it names.
    const TypedYears years = loginYears();
    const LoginState& ls = login();
    QDate low = ls.FyStart;
    QDate high = ls.FyEnd;
    if (!low.isValid() || !high.isValid() || high < low) {
        low = QDate(years.start, 4, 1);
        high = QDate(years.end, 3, 31);
    }
    const TypedDateResult r = completeTypedDate(text.trimmed(), YearRule::ShortText, low, high, QDate(), years.start,
                                                years.end, clockToday());
    return r.valid ? r.date : r.outside;
}

QString notADateText() { return QStringLiteral("Date not valid!!!"); }

QString dateOutsideText(const QDate& date, const QDate& minimum, const QDate& maximum) {
    const LoginState& ls = login();
    const bool financialYear = minimum == ls.FyStart && maximum == ls.FyEnd;
    return notADateText() + QStringLiteral("\n\n") + formatDate(date) +
           (financialYear ? QStringLiteral(" lies outside the financial year ")
                          : QStringLiteral(" lies outside the dates this box takes, ")) +
           formatDate(minimum) + QStringLiteral(" To ") + formatDate(maximum) + QLatin1Char('.');
}

bool isTypedDateKey(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy))
        return true;  // they change nothing typed
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))
        return false;
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return false;  // control characters
    const QString text = e->text();
    if (text.isEmpty())
        return true;  // a key that types nothing: arrows, Home, End, function keys
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char('/');
}

bool runTypedDate(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule,
                  const std::function<void()>& followUp) {
    return takeTypedText(box, picker, rule, loginYears(), next, followUp);
}

void CompleteTypedDate(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule,
                       std::function<void()> followUp, TypedDateOptions options) {
    markBoxValue(box, BoxValue::Date);
    installApplicationKeys();  // Tab and a click elsewhere meet the typed text there
    box->installEventFilter(new TypedDateLink(box, picker, next, rule, std::move(followUp), options));
}

void setTypedDateNext(QLineEdit* box, QWidget* next) {
    if (TypedDateLink* link = TypedDateLink::of(box))
        link->setNext(next);
}

QDateEdit* typedDatePicker(const QWidget* box) {
    const TypedDateLink* link = TypedDateLink::of(box);
    return link ? link->picker() : nullptr;
}

bool settleTypedDate(QWidget* w, DateExit how) {
    if (TypedDateLink* link = TypedDateLink::of(w))
        return link->settle(how);
    if (auto* date = qobject_cast<DateBox*>(w))
        return date->finishTyping();
    return true;
}

bool typedDateExitEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !pendingTypedDate(w))
            return false;
        if (!settleTypedDate(w, DateExit::Tab))
            return true;
        // a follow-up that moved the focus has chosen where it goes
        return QApplication::focusWidget() != w;
    }
    case QEvent::FocusOut: {
        const auto* focus = static_cast<const QFocusEvent*>(event);
        const Qt::FocusReason reason = focus->reason();
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !pendingTypedDate(w))
            return false;
        if (reason == Qt::OtherFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            if (TypedDateLink* link = TypedDateLink::of(w))
                link->takeQuietly();  // (a date box takes it as its focus leaves)
            return false;
        }
        if (reason != Qt::MouseFocusReason && reason != Qt::ShortcutFocusReason)
            return false;
        QPointer<QWidget> taker = QApplication::focusWidget();
        if (settleTypedDate(w, DateExit::Leave))
            return false;
        // The box was never left: the focus goes back to it, and the click that took it goes no
        // further (met as it arrives, at once after this).
        if (QApplication::focusWidget() != w)
            w->setFocus(Qt::MouseFocusReason);
        if (reason == Qt::MouseFocusReason && taker && taker != w) {
            g_refusedClickTaker = taker;
            QTimer::singleShot(0, qApp, [] { g_refusedClickTaker = nullptr; });
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        g_spentPress = nullptr;
        return event->spontaneous() && pressLeavesBox(watched, static_cast<const QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        if (g_spentPress && watched == g_spentPress) {
            g_spentPress = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---- default dates ----

bool datepickaa(const QList<QDateEdit*>& pickers, QDateEdit* setToStart) {
    QDate start, end;
    try {
        for (const QVariantMap& row : rows(companyDb(), QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"))) {
            start = dateFromIso(row.value(QStringLiteral("StartDate")));
            end = dateFromIso(row.value(QStringLiteral("EndDate")));
        }
    } catch (const DbError&) {
        return false;
    }
    if (!start.isValid() || !end.isValid() || end < start)
        return false;
    for (QDateEdit* p : pickers)
        if (p)
            p->setDateRange(start, end);
    if (setToStart)
        setPickerDate(setToStart, start);
    return true;
}

std::optional<QDate> latestVoucherDate(const QStringList& kinds) {
    // Over every kind: the latest date of each kind, read from the end of that kind's part of the
    // index by kind and date (the kinds found one after the other through the same index), and of
    // the vouchers without a kind; not a pass over every voucher of the company.
    QString sql = QStringLiteral(
        "WITH RECURSIVE kind(k) AS (SELECT (SELECT MIN(TransactionType) FROM Voucher) UNION ALL "
        "SELECT (SELECT MIN(TransactionType) FROM Voucher WHERE TransactionType > k) FROM kind WHERE k IS NOT NULL) "
        "SELECT MAX(d) FROM (SELECT (SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType = k) AS d FROM kind "
        "WHERE k IS NOT NULL UNION ALL SELECT MAX(EntryDate) FROM Voucher WHERE TransactionType IS NULL)");
    QVariantList params;
    if (!kinds.isEmpty()) {
        sql = QStringLiteral("SELECT MAX(EntryDate) FROM Voucher");
        QStringList marks;
        for (const QString& k : kinds) {
            marks << QStringLiteral("?");
            params << k;
        }
        sql += QStringLiteral(" WHERE TransactionType IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    const QDate d = dateFromIso(scalar(companyDb(), sql, params));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void maxdaterecord(const DateTargets& targets, OnEmpty onEmpty, OnEmpty onError) {
    setLatestDate({}, targets, onEmpty, onError);
}

void maxtypedaterecord(const QStringList& kinds, const DateTargets& targets, OnEmpty onEmpty, OnEmpty onError) {
    setLatestDate(kinds, targets, onEmpty, onError);
}

DefaultDate defaultDateOption() {
    const QString choice = companyOptions().firstDateChoice;
    if (choice == QLatin1String("Show Max Date"))
        return DefaultDate::MaxDate;
    if (choice == QLatin1String("Show Last Voucher Date"))
        return DefaultDate::LastVoucherDate;
    if (choice == QLatin1String("Show Current Date"))
        return DefaultDate::CurrentDate;
    return DefaultDate::None;
}

void datepicker(const DateTargets& targets, const QStringList& ownKinds, OnEmpty onEmpty) {
    switch (defaultDateOption()) {
    case DefaultDate::MaxDate:
        maxdaterecord(targets, onEmpty);
        break;
    case DefaultDate::LastVoucherDate:
        maxtypedaterecord(ownKinds, targets, onEmpty);
        break;
    case DefaultDate::CurrentDate:
        setPickers(targets, clockToday());
        showPickerDates(targets);
        break;
    case DefaultDate::None:
        break;
    }
}

PeriodBoxes makePeriodBoxes(QWidget* parent, const QString& fromText, const char* fromName, const QString& toText,
                            const char* toName) {
    const auto caption = [parent](const QString& text, const char* name) {
        auto* label = new QLabel(text, parent);
        if (name)
            label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    const auto typed = [parent](const char* name) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        markBoxValue(box, BoxValue::Date);
        return box;
    };
    const auto picker = [parent](const char* name) {
        auto* p = new DateBox(parent);
        p->setObjectName(QString::fromLatin1(name));
        p->setFocusPolicy(Qt::NoFocus);
        return p;
    };
    // One statement a box, so that they are made (and take the focus chain) in this order.
    QLabel* fromCaption = caption(fromText, fromName);
    QLineEdit* from = typed("txtFromDate");
    DateBox* fromPicker = picker("dtpFromDate");
    QLabel* toCaption = caption(toText, toName);
    QLineEdit* to = typed("txtToDate");
    DateBox* toPicker = picker("dtpToDate");
    return {fromCaption, from, fromPicker, toCaption, to, toPicker};
}

}  // namespace hv

#include "app/TypedDate.h"
#include "app/BoxWidths.h"

#include "app/LoginState.h"
#include "app/WindowKeys.h"
#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/Msg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace hv {

namespace {

const QDate kZeroDate(1899, 12, 30);  // the original's empty date, never a good one


struct DayMonth {
    int day = 0;
    int month = 0;
    std::optional<int> year;
};

// Day first: "d-m", "d-m-y", "d/m/y" with one- or two-digit day and month and a year of one,
// two or four digits (two digits: 00-29 are 2000-2029, 30-99 are 1930-1999).
std::optional<DayMonth> readDayMonth(const QString& text) {
    static const QRegularExpression sep(QStringLiteral("[-/]"));
    const QStringList parts = text.split(sep);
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
            dm.year = y.toInt() < 30 ? 2000 + y.toInt() : 1900 + y.toInt();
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

class TypedDateFilter : public QObject {
public:
    TypedDateFilter(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule, std::function<void()> followUp)
        : QObject(box), m_box(box), m_picker(picker), m_next(next), m_rule(rule), m_followUp(std::move(followUp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_box && m_picker)
                runTypedDate(m_box, m_picker, m_next, m_rule, m_followUp);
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
};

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

void DateBox::showTyped() {
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);  // the text is the box's own until it is completed
    edit->setText(m_typed);
    edit->setCursorPosition(int(m_typed.size()));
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
    const LoginState& ls = login();
    const int thisYear = clockToday().year();
    const int fyStart = yearOf(ls.FyStartYear(), thisYear);
    const int fyEnd = yearOf(ls.FyEndYear(), fyStart + 1);
    const TypedDateResult r = completeTypedDate(m_typed, YearRule::ShortText, minimumDate(), maximumDate(), date(),
                                                fyStart, fyEnd, clockToday());
    if (!r.valid || !r.pickerDate.isValid()) {
        Msg::info(QStringLiteral("Date not valid!!!"));
        showTyped();
        return false;
    }
    if (r.pickerDate == date())
        dropTyping();
    else
        setDate(r.pickerDate);
    return true;
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = event->text();
    const QChar c = text.isEmpty() ? QChar() : text.at(0);
    const bool typedChar = mods == Qt::NoModifier && (c.isDigit() || c == QLatin1Char('-') ||
                                                       c == QLatin1Char('.') || c == QLatin1Char('/'));
    if (typedChar && c.unicode() < 128) {
        if (!m_typing)
            m_typed.clear();
        m_typing = true;
        m_typed += c;
        showTyped();
        event->accept();
        return;
    }
    if (m_typing) {
        if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
            m_typed.chop(1);
            if (m_typed.isEmpty())
                dropTyping();
            else
                showTyped();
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

void DateBox::focusOutEvent(QFocusEvent* event) {
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (m_typing && leaving && !finishTyping())
        dropTyping();
    QDateEdit::focusOutEvent(event);
    if (m_typing)
        showTyped();  // a message or a menu over the window: the text waits as typed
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
    const auto dm = readDayMonth(text);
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
        if (!withYear.isValid() || withYear == kZeroDate || !inRange(withYear))
            return r;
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
        else if (!inRange(date))
            return TypedDateResult();  // the picker takes neither: refused, so box and picker never differ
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
    const LoginState& ls = login();
    const int thisYear = clockToday().year();
    const int fyStart = yearOf(ls.FyStartYear(), thisYear);
    const int fyEnd = yearOf(ls.FyEndYear(), fyStart + 1);
    const TypedDateResult r = completeTypedDate(box->text(), rule, picker->minimumDate(), picker->maximumDate(),
                                                picker->date(), fyStart, fyEnd, clockToday());
    if (!r.valid) {
        Msg::info(QStringLiteral("Date not valid!!!"));
        box->setFocus();
        return false;
    }
    box->setText(r.boxText);
    if (r.pickerDate != picker->date())
        setPickerDate(picker, r.pickerDate);
    if (next)
        next->setFocus();
    if (followUp)
        followUp();
    return true;
}

void CompleteTypedDate(QLineEdit* box, QDateEdit* picker, QWidget* next, YearRule rule,
                       std::function<void()> followUp) {
    markBoxValue(box, BoxValue::Date);
    box->installEventFilter(new TypedDateFilter(box, picker, next, rule, std::move(followUp)));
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

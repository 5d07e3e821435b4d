// Typed date boxes, the refusing date picker and the default-date routines, on the fixture's
// company (financial year 01-04-2024 to 31-03-2025).
#include "platform/Clock.h"
#include "app/TypedDate.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace hv;

namespace {

const QDate kFyStart(2024, 4, 1);
const QDate kFyEnd(2025, 3, 31);

struct RuleCase {
    const char* typed;
    YearRule rule;
    QDate picker;  // what the picker holds before Enter
    const char* box;  // nullptr: "Date not valid!!!"
    QDate pickerAfter;
};

TEST(CompleteTypedDateRule, TableOfCases) {
    const QDate jan10(2025, 1, 10);
    const QDate today(2026, 6, 15);  // the current calendar year of FromBox texts without a year
    const RuleCase cases[] = {
        // short-text rule
        {"7.4", YearRule::ShortText, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"5.4", YearRule::ShortText, jan10, "05-04-2024", QDate(2024, 4, 5)},
        {"18-2", YearRule::ShortText, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"15/2", YearRule::ShortText, jan10, "15-02-2025", QDate(2025, 2, 15)},
        {"31-03", YearRule::ShortText, jan10, "31-03-2025", QDate(2025, 3, 31)},
        {"31-02", YearRule::ShortText, jan10, nullptr, {}},
        {"18-02-2030", YearRule::ShortText, jan10, nullptr, {}},  // a full date outside the year: refused
        {"18-06-2030", YearRule::ShortText, jan10, nullptr, {}},
        {"1-1-5", YearRule::ShortText, jan10, nullptr, {}},  // 2005, never moved into the year
        {"18.02.2025", YearRule::ShortText, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"1-5-24", YearRule::ShortText, jan10, "01-05-2024", QDate(2024, 5, 1)},
        {"30-12-1899", YearRule::ShortText, jan10, nullptr, {}},
        {"7", YearRule::ShortText, jan10, nullptr, {}},
        {"", YearRule::ShortText, jan10, nullptr, {}},
        {"7--4", YearRule::ShortText, jan10, nullptr, {}},
        {"45-13-2024", YearRule::ShortText, jan10, nullptr, {}},
        // digits alone, as offices type them: ddmmyyyy and ddmmyy are the same dates with separators
        {"18022025", YearRule::ShortText, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"070424", YearRule::ShortText, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"01062024", YearRule::ShortText, jan10, "01-06-2024", QDate(2024, 6, 1)},
        {"18022030", YearRule::ShortText, jan10, nullptr, {}},  // outside the year: refused as with separators
        {"31022025", YearRule::ShortText, jan10, nullptr, {}},  // no such day
        {"0704", YearRule::ShortText, jan10, nullptr, {}},      // four digits: neither form
        {"7042024", YearRule::ShortText, jan10, nullptr, {}},   // seven digits
        {"07042024", YearRule::ReplaceYear, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"180225", YearRule::ToBox, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"18022025", YearRule::FromBox, jan10, "18-02-2025", QDate(2025, 2, 18)},
        // year-replacing rule
        {"7.4", YearRule::ReplaceYear, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"18-2", YearRule::ReplaceYear, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"31-02", YearRule::ReplaceYear, jan10, nullptr, {}},
        {"18-02-2030", YearRule::ReplaceYear, jan10, nullptr, {}},
        {"07-04-2031", YearRule::ReplaceYear, jan10, nullptr, {}},
        {"07-04-2024", YearRule::ReplaceYear, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"29-02-2023", YearRule::ReplaceYear, jan10, nullptr, {}},
        // To box: a day and month take the financial year's year
        {"7.4", YearRule::ToBox, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"18-2-2019", YearRule::ToBox, jan10, nullptr, {}},
        {"31-02", YearRule::ToBox, jan10, nullptr, {}},
        // From box: a day and month within the limits in the calendar year keep it, any other
        // takes the start year
        {"18-02-2025", YearRule::FromBox, jan10, "18-02-2025", QDate(2025, 2, 18)},
        {"7.4", YearRule::FromBox, jan10, "07-04-2024", QDate(2024, 4, 7)},
        {"18-2", YearRule::FromBox, jan10, "18-02-2024", jan10},  // outside: the box shows it, the picker keeps its date
        {"18-02-2030", YearRule::FromBox, jan10, nullptr, {}},
        {"31-02", YearRule::FromBox, jan10, nullptr, {}},
    };
    for (const auto& c : cases) {
        const TypedDateResult r =
            completeTypedDate(QString::fromLatin1(c.typed), c.rule, kFyStart, kFyEnd, c.picker, 2024, 2025, today);
        const std::string label = std::string(c.typed) + " rule " + std::to_string(int(c.rule));
        if (!c.box) {
            EXPECT_FALSE(r.valid) << label;
            continue;
        }
        ASSERT_TRUE(r.valid) << label;
        EXPECT_EQ(r.boxText, QString::fromLatin1(c.box)) << label;
        EXPECT_EQ(r.pickerDate, c.pickerAfter) << label;
    }
}

// A full date (typed with a year, two or four digits) is taken as typed within the financial year
// and refused outside it, before its start or after its end, whatever the rule; a day and month
// without a year are still completed by the rule. Nothing is ever moved into the year.
TEST(CompleteTypedDateRule, FullDateOutsideTheYearIsRefused) {
    const QDate jan10(2025, 1, 10);
    const QDate today(2024, 6, 15);
    struct Case {
        const char* typed;
        const char* box;  // nullptr: "Date not valid!!!"
    };
    const Case fullDates[] = {
        {"15-05-2024", "15-05-2024"}, {"15-05-24", "15-05-2024"}, {"15.5.24", "15-05-2024"},
        {"31-03-2025", "31-03-2025"}, {"1-4-24", "01-04-2024"},   {"01/04/2024", "01-04-2024"},
        {"15-05-2025", nullptr},      {"15-05-25", nullptr},      {"15-05-2027", nullptr},
        {"01-04-2025", nullptr},      {"31-03-2024", nullptr},    {"31-03-24", nullptr},
        {"15-05-2023", nullptr},      {"15-05-23", nullptr},      {"1-1-5", nullptr},
    };
    for (YearRule rule : {YearRule::ShortText, YearRule::ReplaceYear, YearRule::FromBox, YearRule::ToBox}) {
        for (const Case& c : fullDates) {
            const std::string label = std::string(c.typed) + " rule " + std::to_string(int(rule));
            const TypedDateResult r =
                completeTypedDate(QString::fromLatin1(c.typed), rule, kFyStart, kFyEnd, jan10, 2024, 2025, today);
            if (!c.box) {
                EXPECT_FALSE(r.valid) << label << " gave " << r.boxText.toStdString();
                // the refusal knows the date it read, to tell it lies outside the year
                EXPECT_TRUE(r.outside.isValid()) << label;
                EXPECT_TRUE(r.outside < kFyStart || r.outside > kFyEnd) << label;
                continue;
            }
            ASSERT_TRUE(r.valid) << label;
            EXPECT_FALSE(r.outside.isValid()) << label;
            EXPECT_EQ(r.boxText, QString::fromLatin1(c.box)) << label;
            EXPECT_EQ(formatDate(r.pickerDate), QString::fromLatin1(c.box)) << label;
        }
        // A text that is no date is not one outside the year.
        for (const char* none : {"31-02-2025", "30-12-1899", "45-13-2024", "7"})
            EXPECT_FALSE(completeTypedDate(QString::fromLatin1(none), rule, kFyStart, kFyEnd, jan10, 2024, 2025, today)
                             .outside.isValid())
                << none;
        // a short text without a year is still completed into the year
        const TypedDateResult shortText =
            completeTypedDate(QStringLiteral("15-5"), rule, kFyStart, kFyEnd, jan10, 2024, 2025, today);
        ASSERT_TRUE(shortText.valid) << int(rule);
        EXPECT_EQ(shortText.boxText, QStringLiteral("15-05-2024")) << int(rule);
        const TypedDateResult early =
            completeTypedDate(QStringLiteral("15.2"), rule, kFyStart, kFyEnd, jan10, 2024, 2025, today);
        ASSERT_TRUE(early.valid) << int(rule);
        EXPECT_EQ(early.pickerDate, rule == YearRule::FromBox ? jan10 : QDate(2025, 2, 15)) << int(rule);
    }
}

// The cases where the rules went wrong: a leap day the calendar year lacks, a date the picker
// refuses, a one-digit year; with the limits, the financial year and "today" given to each case.
TEST(CompleteTypedDateRule, LeapDaysShortYearsAndRefusedDates) {
    struct Case {
        const char* typed;
        YearRule rule;
        QDate minimum, maximum, picker;
        int fyStart, fyEnd;
        QDate today;
        const char* box;  // nullptr: "Date not valid!!!"
        QDate pickerAfter;
    };
    // a financial year that holds 29 February, seen while the clock's year is a common year
    const QDate lo(2023, 4, 1), hi(2024, 3, 31), in(2023, 10, 2), common(2025, 6, 15), leap(2024, 1, 5);
    const QDate wideLo(2000, 1, 1), wideHi(2030, 12, 31);
    const Case cases[] = {
        {"29-02", YearRule::FromBox, lo, hi, in, 2023, 2024, common, "29-02-2024", QDate(2024, 2, 29)},
        {"29.2", YearRule::FromBox, lo, hi, in, 2023, 2024, common, "29-02-2024", QDate(2024, 2, 29)},
        {"29-02", YearRule::FromBox, lo, hi, in, 2023, 2024, leap, "29-02-2024", QDate(2024, 2, 29)},
        {"29-02-2024", YearRule::FromBox, lo, hi, in, 2023, 2024, common, "29-02-2024", QDate(2024, 2, 29)},
        {"29-02-2023", YearRule::FromBox, lo, hi, in, 2023, 2024, common, nullptr, {}},
        {"30-02", YearRule::FromBox, lo, hi, in, 2023, 2024, common, nullptr, {}},
        {"15-06", YearRule::FromBox, lo, hi, in, 2023, 2024, common, "15-06-2023", QDate(2023, 6, 15)},
        {"15-01-2024", YearRule::FromBox, lo, hi, in, 2023, 2024, common, "15-01-2024", QDate(2024, 1, 15)},
        // the short-text rule on the same year
        {"29-02", YearRule::ShortText, lo, hi, in, 2023, 2024, common, "29-02-2024", QDate(2024, 2, 29)},
        {"29-02-2028", YearRule::ShortText, lo, hi, in, 2023, 2024, common, nullptr, {}},  // 29-02-2023 is no date
        {"15-06-2030", YearRule::ShortText, lo, hi, in, 2023, 2024, common, nullptr, {}},
        {"15-06-2030", YearRule::ShortText, lo, hi, QDate(2024, 2, 1), 2023, 2024, common, nullptr, {}},
        // a typed year, however short, stays
        {"1-1-5", YearRule::ShortText, wideLo, wideHi, QDate(2024, 6, 1), 2024, 2025, common, "01-01-2005",
         QDate(2005, 1, 1)},
        {"1-1-05", YearRule::ShortText, wideLo, wideHi, QDate(2024, 6, 1), 2024, 2025, common, "01-01-2005",
         QDate(2005, 1, 1)},
        {"1-1", YearRule::ShortText, wideLo, wideHi, QDate(2024, 6, 1), 2024, 2025, common, "01-01-2024",
         QDate(2024, 1, 1)},
        {"9-9-9", YearRule::ShortText, wideLo, wideHi, QDate(2024, 6, 1), 2024, 2025, common, "09-09-2009",
         QDate(2009, 9, 9)},
    };
    for (const auto& c : cases) {
        const TypedDateResult r = completeTypedDate(QString::fromLatin1(c.typed), c.rule, c.minimum, c.maximum,
                                                    c.picker, c.fyStart, c.fyEnd, c.today);
        const std::string label = std::string(c.typed) + " rule " + std::to_string(int(c.rule));
        if (!c.box) {
            EXPECT_FALSE(r.valid) << label << " gave " << r.boxText.toStdString();
            continue;
        }
        ASSERT_TRUE(r.valid) << label;
        EXPECT_EQ(r.boxText, QString::fromLatin1(c.box)) << label;
        EXPECT_EQ(r.pickerDate, c.pickerAfter) << label;
        // what the box shows is what the picker holds
        if (c.rule == YearRule::ShortText) {
            EXPECT_EQ(r.boxText, formatDate(r.pickerDate)) << label;
        }
    }
}

// A year of one or two digits is the financial year's start or end year when either ends in those
// digits, else the year ending in them nearest to the financial year (the earlier of two as near);
// no fixed pivot decides the century.
TEST(CompleteTypedDateRule, ShortYearsAreReadInTheFinancialYear) {
    struct Case {
        const char* typed;
        int fyStart, fyEnd;
        const char* box;  // nullptr: "Date not valid!!!" (a year outside the wide limits)
    };
    const QDate wideLo(1900, 1, 1), wideHi(2199, 12, 31);
    const Case cases[] = {
        {"15-04-30", 2030, 2031, "15-04-2030"},  // the start year
        {"1-1-31", 2030, 2031, "01-01-2031"},    // the end year
        {"31-3-31", 2030, 2031, "31-03-2031"},
        {"1-1-29", 2030, 2031, "01-01-2029"},    // nearest: a year before the start
        {"1-1-80", 2030, 2031, "01-01-2080"},    // 2080 is 49 years off, 1980 50
        {"1-1-81", 2030, 2031, "01-01-1981"},    // 49 years back against 50 years on
        {"1-1-74", 2024, 2024, "01-01-1974"},    // a calendar financial year: 50 years either way, the earlier
        {"1-1-73", 2024, 2024, "01-01-2073"},
        {"1-1-99", 1999, 2000, "01-01-1999"},    // a year across a century
        {"1-1-00", 1999, 2000, "01-01-2000"},
        {"1-1-5", 2024, 2025, "01-01-2005"},     // one digit reads as two
        {"15-05-27", 2024, 2025, "15-05-2027"},
        {"1-1-74", 2024, 2025, "01-01-2074"},    // 49 years on against 51 years back
        {"1-1-75", 2024, 2025, "01-01-1975"},    // 49 years back against 50 years on
        {"1-1-98", 2098, 2099, "01-01-2098"},
        {"1-1-10", 2098, 2099, "01-01-2110"},    // 11 years on against 88 years back
        {"1-1-30", 2024, 2025, "01-01-2030"},    // no longer 1930
    };
    const QDate today(2026, 6, 15);
    for (const Case& c : cases) {
        const std::string label = std::string(c.typed) + " in " + std::to_string(c.fyStart);
        const TypedDateResult r = completeTypedDate(QString::fromLatin1(c.typed), YearRule::ShortText, wideLo, wideHi,
                                                    QDate(c.fyStart, 6, 1), c.fyStart, c.fyEnd, today);
        ASSERT_TRUE(r.valid) << label;
        EXPECT_EQ(r.boxText, QString::fromLatin1(c.box)) << label;
        EXPECT_EQ(formatDate(r.pickerDate), QString::fromLatin1(c.box)) << label;
    }
    // within the financial year's own limits, under every rule
    const QDate lo(2030, 4, 1), hi(2031, 3, 31);
    for (YearRule rule : {YearRule::ShortText, YearRule::ReplaceYear, YearRule::FromBox, YearRule::ToBox}) {
        for (const char* typed : {"15-04-30", "1-1-31", "1.4.30", "31/3/31"}) {
            const TypedDateResult r =
                completeTypedDate(QString::fromLatin1(typed), rule, lo, hi, QDate(2030, 6, 1), 2030, 2031, today);
            EXPECT_TRUE(r.valid) << typed << " rule " << int(rule);
        }
        EXPECT_FALSE(completeTypedDate(QStringLiteral("31-3-30"), rule, lo, hi, QDate(2030, 6, 1), 2030, 2031, today)
                         .valid)
            << int(rule);
    }
}

TEST(DateBox, RefusesADateOutsideItsRange) {
    DateBox box;
    box.setDateRange(kFyStart, kFyEnd);
    ASSERT_TRUE(box.setDate(QDate(2025, 1, 10)));
    EXPECT_EQ(box.displayFormat(), QStringLiteral("dd-MM-yyyy"));
    EXPECT_FALSE(box.setDate(QDate(2025, 4, 1)));
    EXPECT_FALSE(box.setDate(QDate(2024, 3, 31)));
    EXPECT_FALSE(box.setDate(QDate()));
    EXPECT_EQ(box.date(), QDate(2025, 1, 10));
    EXPECT_TRUE(box.setDate(kFyEnd));
    EXPECT_EQ(box.date(), kFyEnd);

    QDateEdit plain;
    plain.setDateRange(kFyStart, kFyEnd);
    plain.setDate(QDate(2025, 1, 10));
    EXPECT_FALSE(setPickerDate(&plain, QDate(2030, 1, 1)));
    EXPECT_EQ(plain.date(), QDate(2025, 1, 10));
}

// A window with a typed date box, its picker and the control Enter moves to.
class TypedDateWindowTest : public hv::test::CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("txtDate"));
        picker = new DateBox(&window);
        picker->setObjectName(QStringLiteral("dtpDate"));
        next = new QPushButton(QStringLiteral("OK"), &window);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(picker), static_cast<QWidget*>(next)})
            layout->addWidget(w);
        ASSERT_TRUE(datepickaa({picker}));
        picker->setDate(QDate(2025, 1, 10));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    void type(const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QWidget window;
    QLineEdit* box = nullptr;
    DateBox* picker = nullptr;
    QPushButton* next = nullptr;
};

TEST_F(TypedDateWindowTest, EnterCompletesTheDateAndMovesOn) {
    int followUps = 0;
    CompleteTypedDate(box, picker, next, YearRule::ShortText, [&] { ++followUps; });
    type(QStringLiteral("18.2"));
    EXPECT_EQ(box->text(), QStringLiteral("18-02-2025"));
    EXPECT_EQ(picker->date(), QDate(2025, 2, 18));
    EXPECT_EQ(followUps, 1);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(TypedDateWindowTest, ABadDateKeepsTheFocusAndTheText) {
    CompleteTypedDate(box, picker, next);
    type(QStringLiteral("31-02"));
    ASSERT_EQ(msg->records().size(), 1u);
    EXPECT_EQ(msg->lastText(), QStringLiteral("Date not valid!!!"));
    EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
    EXPECT_EQ(box->text(), QStringLiteral("31-02"));
    EXPECT_EQ(picker->date(), QDate(2025, 1, 10));
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(TypedDateWindowTest, OnlyDateKeysReachTheBox) {
    CompleteTypedDate(box, picker, next);
    QTest::keyClicks(box, QStringLiteral("1a2 B-3./x4"));
    EXPECT_EQ(box->text(), QStringLiteral("12-3./4"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12-3./"));
    QApplication::clipboard()->setText(QStringLiteral("ABC"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("12-3./"));
    QTest::keyClick(box, Qt::Key_Left);  // moving the caret still works
    EXPECT_EQ(box->cursorPosition(), 5);
}

// Ctrl+A selects the whole date, also under a window whose menu gives Ctrl+A another job; the
// next digit then replaces it. Ctrl+C copies it.
TEST_F(TypedDateWindowTest, CtrlASelectsTheDateAndCtrlCCopiesIt) {
    CompleteTypedDate(box, picker, next);
    int menuShortcut = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), &window);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&menuShortcut] { ++menuShortcut; });
    box->setText(QStringLiteral("12-05-2025"));
    box->setCursorPosition(3);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("12-05-2025"));
    EXPECT_EQ(menuShortcut, 0);
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12-05-2025"));
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));
}

TEST_F(TypedDateWindowTest, YearReplacingBox) {
    CompleteTypedDate(box, picker, next, YearRule::ReplaceYear);
    type(QStringLiteral("18-2"));
    EXPECT_EQ(box->text(), QStringLiteral("18-02-2025"));
    EXPECT_EQ(picker->date(), QDate(2025, 2, 18));
    EXPECT_TRUE(msg->records().empty());
}

// A full date outside the financial year was moved into it ("15-05-2027" became 15-05-2026):
// it is refused with the date message, which says that the date lies outside the year and which
// year that is; the box keeps the text and the picker its date.
TEST_F(TypedDateWindowTest, FullDateOutsideTheYearIsRefusedNotMoved) {
    CompleteTypedDate(box, picker, next);
    struct Case {
        QString typed;
        const char* date;
    };
    for (const Case& c : {Case{"15-05-2025", "15-05-2025"}, Case{"15-05-25", "15-05-2025"},
                          Case{"15-03-2024", "15-03-2024"}, Case{"01-01-2020", "01-01-2020"}}) {
        msg->clear();
        box->setFocus();
        type(c.typed);
        ASSERT_EQ(msg->records().size(), 1u) << c.typed.toStdString();
        EXPECT_EQ(msg->lastText(), QStringLiteral("Date not valid!!!\n\n") + QString::fromLatin1(c.date) +
                                       QStringLiteral(" lies outside the financial year 01-04-2024 To 31-03-2025."));
        EXPECT_EQ(msg->records().back().icon, MsgIcon::Information);
        EXPECT_EQ(box->text(), c.typed);
        EXPECT_EQ(picker->date(), QDate(2025, 1, 10));
        EXPECT_TRUE(box->hasFocus());
    }
    msg->clear();
    type(QStringLiteral("15-05-24"));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(box->text(), QStringLiteral("15-05-2024"));
    EXPECT_EQ(picker->date(), QDate(2024, 5, 15));
}

// A picker typed into gives the same refusal; a box whose picker reaches past the year (a period
// that may begin in the year before) names the dates it takes, not the financial year.
TEST_F(TypedDateWindowTest, ADateOutsideTheBoxsDatesNamesThem) {
    picker->setFocus();
    QTest::keyClicks(picker, QStringLiteral("01-01-2020"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral(
                                "Date not valid!!!\n\n01-01-2020 lies outside the financial year 01-04-2024 To 31-03-2025.")});
    EXPECT_EQ(picker->date(), QDate(2025, 1, 10));
    EXPECT_TRUE(picker->isTyping());
    QTest::keyClick(picker, Qt::Key_Escape);

    CompleteTypedDate(box, picker, next);
    picker->setDateRange(QDate(2023, 4, 1), kFyEnd);
    msg->clear();
    box->setFocus();
    type(QStringLiteral("01-01-2020"));
    EXPECT_EQ(msg->texts(), QStringList{QStringLiteral("Date not valid!!!\n\n01-01-2020 lies outside the dates this box "
                                                       "takes, 01-04-2023 To 31-03-2025.")});
    EXPECT_TRUE(box->hasFocus());
    msg->clear();
    type(QStringLiteral("01-01-2024"));
    EXPECT_TRUE(msg->records().empty());
    EXPECT_EQ(picker->date(), QDate(2024, 1, 1));
}

TEST_F(TypedDateWindowTest, PickersAreLimitedToTheFinancialYear) {
    EXPECT_EQ(picker->minimumDate(), kFyStart);
    EXPECT_EQ(picker->maximumDate(), kFyEnd);
    DateBox from, to;
    from.setDate(QDate(2020, 1, 1));
    ASSERT_TRUE(datepickaa({&from, &to}, &from));
    EXPECT_EQ(from.date(), kFyStart);
    EXPECT_EQ(to.maximumDate(), kFyEnd);

    exec(db(), QStringLiteral("DROP TABLE FinancialYear"));
    DateBox other;
    EXPECT_FALSE(datepickaa({&other}));
    EXPECT_TRUE(msg->records().empty());  // passed over silently
}

void addVoucher(const QSqlDatabase& db, int id, const QString& kind, const QDate& date) {
    insertRow(db, QStringLiteral("Voucher"),
              {{QStringLiteral("VoucherID"), id}, {QStringLiteral("TransactionType"), kind},
               {QStringLiteral("EntryDate"), isoDate(date)}});
}

TEST_F(TypedDateWindowTest, LatestVoucherDates) {
    DateTargets targets{{picker}, {{box, picker}}};

    // no voucher: today or the picker's own date
    picker->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
    picker->setDate(QDate(2025, 1, 10));
    maxdaterecord(targets, OnEmpty::Keep);
    EXPECT_EQ(picker->date(), QDate(2025, 1, 10));
    EXPECT_EQ(box->text(), QStringLiteral("10-01-2025"));
    maxdaterecord(targets, OnEmpty::Today);
    EXPECT_EQ(picker->date(), clockToday());
    ASSERT_TRUE(datepickaa({picker}));

    addVoucher(db(), 1, QStringLiteral("Journal"), QDate(2024, 6, 5));
    addVoucher(db(), 2, QStringLiteral("Quick Payment"), QDate(2024, 11, 20));
    addVoucher(db(), 3, QStringLiteral("Draw Receipt"), QDate(2024, 9, 1));
    EXPECT_EQ(latestVoucherDate(), QDate(2024, 11, 20));
    EXPECT_EQ(latestVoucherDate({QStringLiteral("Journal"), QStringLiteral("Draw Receipt")}), QDate(2024, 9, 1));
    EXPECT_FALSE(latestVoucherDate({QStringLiteral("Winner Entry")}).has_value());

    maxdaterecord(targets);
    EXPECT_EQ(picker->date(), QDate(2024, 11, 20));
    EXPECT_EQ(box->text(), QStringLiteral("20-11-2024"));
    maxtypedaterecord({QStringLiteral("Journal")}, targets);
    EXPECT_EQ(picker->date(), QDate(2024, 6, 5));
    maxtypedaterecord({QStringLiteral("Winner Entry")}, targets, OnEmpty::Keep);
    EXPECT_EQ(picker->date(), QDate(2024, 6, 5));

    // a latest date outside the picker's limits is refused
    addVoucher(db(), 4, QStringLiteral("Journal"), QDate(2025, 7, 1));
    maxdaterecord(targets);
    EXPECT_EQ(picker->date(), QDate(2024, 6, 5));
}

// The latest voucher over every kind is the latest of all of them, whichever kind holds it: one
// without a kind, the same kind written in other letter case, and dates spread over many kinds.
TEST_F(TypedDateWindowTest, LatestVoucherDateOverEveryKind) {
    EXPECT_FALSE(latestVoucherDate().has_value());
    const struct {
        int id;
        const char* kind;  // nullptr: no kind
        QDate date;
        QDate latest;      // latestVoucherDate() once it is stored
    } vouchers[] = {
        {1, "Quick Receipt", QDate(2024, 6, 5), QDate(2024, 6, 5)},
        {2, "Journal", QDate(2024, 5, 1), QDate(2024, 6, 5)},
        {3, nullptr, QDate(2024, 8, 9), QDate(2024, 8, 9)},
        {4, "journal", QDate(2024, 9, 30), QDate(2024, 9, 30)},
        {5, "", QDate(2024, 10, 2), QDate(2024, 10, 2)},
        {6, "Bank Entry", QDate(2024, 7, 1), QDate(2024, 10, 2)},
        {7, "Quick Receipt", QDate(2025, 1, 3), QDate(2025, 1, 3)},
    };
    for (const auto& v : vouchers) {
        exec(db(), "INSERT INTO Voucher (VoucherID, TransactionType, EntryDate) VALUES (?, ?, ?)",
             {v.id, v.kind ? QVariant(QString::fromUtf8(v.kind)) : QVariant(), isoDate(v.date)});
        EXPECT_EQ(latestVoucherDate(), v.latest) << v.id;
    }
    exec(db(), "DELETE FROM Voucher WHERE VoucherID = 7");
    EXPECT_EQ(latestVoucherDate(), QDate(2024, 10, 2));
}

TEST_F(TypedDateWindowTest, DefaultDateByOption) {
    DateTargets targets{{picker}, {{box, picker}}};
    addVoucher(db(), 1, QStringLiteral("Journal"), QDate(2024, 6, 5));
    addVoucher(db(), 2, QStringLiteral("Quick Payment"), QDate(2024, 11, 20));
    picker->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));

    struct Case {
        const char* option;
        DefaultDate choice;
        QDate expected;  // invalid: nothing set
    };
    const Case cases[] = {
        {"Show Max Date", DefaultDate::MaxDate, QDate(2024, 11, 20)},
        {"Show Last Voucher Date", DefaultDate::LastVoucherDate, QDate(2024, 6, 5)},
        {"Show Current Date", DefaultDate::CurrentDate, clockToday()},
        {"show max date", DefaultDate::None, QDate()},
        {"", DefaultDate::None, QDate()},
    };
    for (const auto& c : cases) {
        exec(db(), QStringLiteral("UPDATE Options SET OT15 = ?"), {QString::fromLatin1(c.option)});
        refreshCompanyOptions();
        EXPECT_EQ(defaultDateOption(), c.choice) << c.option;
        picker->setDate(QDate(2001, 1, 1));
        box->clear();
        datepicker(targets, {QStringLiteral("Journal")});
        if (c.expected.isValid()) {
            EXPECT_EQ(picker->date(), c.expected) << c.option;
            EXPECT_EQ(box->text(), formatDate(c.expected)) << c.option;
        } else {
            EXPECT_EQ(picker->date(), QDate(2001, 1, 1)) << c.option;
            EXPECT_TRUE(box->text().isEmpty()) << c.option;
        }
    }
}

}  // namespace

namespace {
class TypedCellDateTest : public hv::test::CompanyTest {};
}  // namespace

// A date cell of a list reads what is typed as a date box of the open year does (01-04-2024 to
// 31-03-2025): the forms with separators, the digits alone, a short year read in the financial
// year, a day and month in the financial year's year, and the same refusals of a text that names
// no day. A full date outside the year is still the date it names: the cell's window judges it.
TEST_F(TypedCellDateTest, ACellReadsADateAsADateBoxDoes) {
    struct Case {
        const char* typed;
        QDate date;  // invalid: no date
    };
    const Case cases[] = {
        {"18-11-2024", QDate(2024, 11, 18)}, {"18112024", QDate(2024, 11, 18)}, {"181124", QDate(2024, 11, 18)},
        {" 18/11/24 ", QDate(2024, 11, 18)}, {"18.11.2024", QDate(2024, 11, 18)}, {"1-6-2026", QDate(2026, 6, 1)},
        {"01062026", QDate(2026, 6, 1)},    {"010626", QDate(2026, 6, 1)},       {"1/6/26", QDate(2026, 6, 1)},
        {"1.6.2026", QDate(2026, 6, 1)},    {"1.6", QDate(2024, 6, 1)},          {"18-2", QDate(2025, 2, 18)},
        {"31.3", QDate(2025, 3, 31)},       {"1-1-5", QDate(2005, 1, 1)},        {"150530", QDate(2030, 5, 15)},
        {"29-02-2024", QDate(2024, 2, 29)}, {"311124", {}},                      {"310226", {}},
        {"31-11-2024", {}},                 {"29-02", {}},                       {"1811", {}},
        {"1811202", {}},                    {"18--11", {}},                      {"30-12-1899", {}},
        {"", {}},                           {"18-11-2024x", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typedCellDate(QString::fromLatin1(c.typed)), c.date) << c.typed;
}

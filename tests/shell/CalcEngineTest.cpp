// The calculator: expressions and their values, errors, and the window's keys.
#include "platform/Clock.h"
#include "shell/CalcEngine.h"
#include "shell/frmCalculator.h"
#include "platform/Format.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

TEST(CalcEngineTest, ExpressionsAndTheirValues) {
    const std::pair<const char*, const char*> cases[] = {
        {"2+3*4", "14"},
        {"10/4", "2.5"},
        {"2^10", "1024"},
        {"7 Mod 3", "1"},
        {"(1+2)*3", "9"},
        {"2=2", "True"},
        {"2=3", "False"},
        {"(1<2)", "True"},
        {"1<>1", "False"},
        {"3>=3", "True"},
        {"(2=2)+1", "0"},     // a truth value is -1 in arithmetic
        {"2+7 mod 3", "3"},   // Mod binds tighter than +
        {"7 MOD 3*2", "1"},   // and looser than *
        {"-7 Mod 3", "-1"},   // the sign of the dividend
        {"7.5 Mod 2", "0"},   // operands rounded, halves to even: 8 Mod 2
        {"7 \\ 2", "3"},
        {"-2^2", "-4"},
        {"2^-1", "0.5"},
        {"2^3^2", "64"},
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {"10^15", "1E+15"},
        {"123456789012345", "123456789012345"},
        {"1/100000", "1E-05"},
        {"0.0001", "0.0001"},
        {"Sqr(16)+Abs(-2)", "6"},
        {"Int(-2.5)", "-3"},
        {"fix(-2.5)", "-2"},
        {"Sgn(-4)", "-1"},
        {"1.5e3", "1500"},
        {"True", "True"},     // a truth value shows as one
        {"True+0", "-1"},
        {"-0", "0"},
        {" 2 + 2 ", "4"},
    };
    for (const auto& [expr, expected] : cases) {
        calc::Result r = calc::Evaluate(QString::fromUtf8(expr));
        EXPECT_TRUE(r.ok) << expr << ": " << r.errorDescription.toStdString();
        EXPECT_EQ(r.text, QString::fromUtf8(expected)) << expr;
    }
}

TEST(CalcEngineTest, RejectedExpressions) {
    const std::pair<const char*, int> cases[] = {
        {"2+", 1002},   {"", 1002},         {"(1+2", 1002},   {"1,2", 1002},      {"1?2:3", 1002},
        {"1/0", 11},    {"5 Mod 0", 11},    {"0/0", 6},       {"Sqr(-1)", 5},     {"10^400", 6},
        {"Dates", 500}, {"CreateObject(1)", 500}, {"x=1", 500}, {"DateAdd(1)", 500},
        {"\"a\" * 2", 13}, {"\"\" + 1", 13},   {"-\"x\"", 13}, {"Date + 1e7", 6},  {"\"abc", 1033},
        {"\"a\" & ", 1002}, {"\"a\" \"b\"", 1002}, {"Date(1)", 1002},
    };
    for (const auto& [expr, number] : cases) {
        calc::Result r = calc::Evaluate(QString::fromUtf8(expr));
        EXPECT_FALSE(r.ok) << expr << " gave " << r.text.toStdString();
        EXPECT_EQ(r.errorNumber, number) << expr << ": " << r.errorDescription.toStdString();
        EXPECT_FALSE(r.errorDescription.isEmpty());
    }
}

TEST(CalcEngineTest, TextsJoinWithAmpersand) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"Ram\" & \" Lal\"", "Ram Lal"},
        {"\"Total: \" & 2+3", "Total: 5"},       // + binds tighter than &
        {"1 & 2", "12"},                           // numbers join as their texts
        {"1/4 & \"\"", "0.25"},
        {"10^15 & \"\"", "1E+15"},
        {"(2=2) & \"\"", "True"},
        {"\"a\" & 1 = \"a1\"", "True"},         // & binds tighter than =
        {"\"say \"\"hi\"\"\"", "say \"hi\""},  // a doubled quote is one quote
        {"\"Mod, Date & \\\" & \"x\"", "Mod, Date & \\x"},  // a text is taken as typed
        {"\"AbC\"", "AbC"},                      // its case kept
        {"\"a\" + \"b\"", "ab"},                 // + joins two texts
        {"\"2\" + 3", "5"},                      // a text with a number is read as a number
        {"\"2\" * \"3\"", "6"},
        {"\"\"", ""},
        {"\"a\" = \"a\"", "True"},
        {"\"a\" = \"A\"", "False"},              // texts compare by their character codes
        {"\"a\" < \"b\"", "True"},
        {"\"10\" = 10", "False"},                // a number is less than any text
        {"10 < \"1\"", "True"},
    };
    for (const auto& [expr, expected] : cases) {
        const calc::Result r = calc::Evaluate(QString::fromUtf8(expr));
        EXPECT_TRUE(r.ok) << expr << ": " << r.errorDescription.toStdString();
        EXPECT_EQ(r.text, QString::fromUtf8(expected)) << expr;
    }
}

TEST(CalcEngineTest, DateAndNowAndTheirArithmetic) {
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    const std::pair<const char*, const char*> cases[] = {
        {"Date", "05-Mar-24"},
        {"date()", "05-Mar-24"},
        {"DATE ( )", "05-Mar-24"},
        {"Now", "05-Mar-24 02:07:09 PM"},
        {"Now()", "05-Mar-24 02:07:09 PM"},
        {"Date + 1", "06-Mar-24"},
        {"Date + 26", "31-Mar-24"},
        {"1 + Date", "06-Mar-24"},
        {"Date - 5", "29-Feb-24"},                 // a leap year
        {"Date - 65", "31-Dec-23"},
        {"Date - (Date - 10)", "10"},              // a date less a date: the days between
        {"(Now - Date) * 24 > 14.1", "True"},    // a time is the fraction of a day
        {"(Now - Date) * 24 < 14.2", "True"},
        {"Date + 0.5", "05-Mar-24 12:00:00 PM"},
        {"Date - Date + Now - Now", "0"},
        {"Date * 1", "45356"},                     // in arithmetic a date is its day number
        {"Date \\ 1", "45356"},
        {"Now - 45356", "02:07:09 PM"},          // a time without a day shows only the time
        {"Now - 45356 + 0.25", "08:07:09 PM"},
        {"Date - 45356", "12:00:00 AM"},
        {"Date - 45357", "29-Dec-99"},
        {"Date - 45356 - 0.25", "06:00:00 AM"},    // before the first day: the time is counted back
        {"Date = Now", "False"},
        {"Date < Now", "True"},
        {"Date = 45356", "True"},
        {"Int(Now) = Date", "True"},
        {"\"Today is \" & Date", "Today is 05-Mar-24"},
        {"Now & \"\"", "05-Mar-24 02:07:09 PM"},
        {"-Date", "25-Oct-75"},
    };
    for (const auto& [expr, expected] : cases) {
        const calc::Result r = calc::Evaluate(QString::fromUtf8(expr), at);
        EXPECT_TRUE(r.ok) << expr << ": " << r.errorDescription.toStdString();
        EXPECT_EQ(r.text, QString::fromUtf8(expected)) << expr;
    }
    // without a given moment the clock's day is read
    const QDate before = clockToday();
    const QString today = calc::Evaluate(QStringLiteral("Date")).text;
    const QDate after = clockToday();  // the same day unless midnight passed
    EXPECT_TRUE(today == formatDateShort(before) || today == formatDateShort(after)) << today.toStdString();
}

TEST(CalcEngineTest, ValuesBeyondTheRangeOfADoubleAreAnOverflow) {
    const std::pair<const char*, const char*> cases[] = {
        {"1e309", nullptr},
        {"1E+309", nullptr},
        {"-1e309", nullptr},
        {"1e308*10", nullptr},
        {"-1e308*10", nullptr},
        {"1e308+1e308", nullptr},
        {"1/(1e308*10)", nullptr},  // an overflow inside the expression is not lost
        {"1e308/1e-10", nullptr},
        {"Exp(1000)", nullptr},
        {"10^309", nullptr},
        {"1e309 > 1", nullptr},
        {"1e308", "1E+308"},
        {"1e308*1", "1E+308"},
        {"-1.7976931348623157e308", "-1.79769313486232E+308"},
        {"1e-400", "0"},  // too small rounds to nothing
        {"2*3", "6"},
    };
    for (const auto& [expr, expected] : cases) {
        const calc::Result r = calc::Evaluate(QString::fromUtf8(expr));
        if (!expected) {
            EXPECT_FALSE(r.ok) << expr << " gave " << r.text.toStdString();
            EXPECT_EQ(r.errorNumber, 6) << expr;
            EXPECT_EQ(r.errorDescription, "Overflow") << expr;
        } else {
            EXPECT_TRUE(r.ok) << expr << ": " << r.errorDescription.toStdString();
            EXPECT_EQ(r.text, QString::fromUtf8(expected)) << expr;
        }
    }
    // a number made of 400 digits is as much an overflow as one with an exponent
    EXPECT_EQ(calc::Evaluate(QStringLiteral("1") + QString(400, QLatin1Char('0'))).errorDescription, "Overflow");
}

class CalcWindowTest : public ::testing::Test {
protected:
    ScriptedMsg msg;
};

TEST_F(CalcWindowTest, EnterEvaluatesAndABadExpressionShowsTheErrorBox) {
    frmCalculator w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Calculator");
    EXPECT_TRUE(w.txttype->text().isEmpty());
    EXPECT_TRUE(w.txtresult->text().isEmpty());

    QTest::keyClicks(w.txttype, "2+3*4");
    QTest::keyClick(w.txttype, Qt::Key_Return);
    EXPECT_EQ(w.txtresult->text(), "14");
    EXPECT_EQ(w.txttype->text(), "2+3*4");
    QTest::keyClick(w.txttype, Qt::Key_Enter);
    EXPECT_EQ(w.txtresult->text(), "14");

    w.txttype->setText("2+");
    QTest::keyClick(w.txttype, Qt::Key_Return);
    ASSERT_EQ(msg.records().size(), 1u);
    EXPECT_EQ(msg.lastText(), "Error 1002\r Syntax error");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.txtresult->text().isEmpty());

    msg.clear();
    w.txtresult->setText("14");
    w.txttype->setText("1e309");
    QTest::keyClick(w.txttype, Qt::Key_Return);
    ASSERT_EQ(msg.records().size(), 1u);
    EXPECT_EQ(msg.lastText(), "Error 6\r Overflow");
    EXPECT_EQ(msg.records().back().icon, MsgIcon::Critical);
    EXPECT_TRUE(w.txtresult->text().isEmpty());
}

TEST_F(CalcWindowTest, TypedTextsAndDatesShowTheirValues) {
    frmCalculator w;
    w.show();
    QTest::keyClicks(w.txttype, "\"Paid on \" & DATE");
    const QDate before = clockToday();
    QTest::keyClick(w.txttype, Qt::Key_Return);
    const QDate after = clockToday();  // the same day unless midnight passed
    EXPECT_TRUE(w.txtresult->text() == "Paid on " + formatDateShort(before) ||
                w.txtresult->text() == "Paid on " + formatDateShort(after))
        << w.txtresult->text().toStdString();
    EXPECT_TRUE(msg.records().empty());

    w.txttype->setText("\"unclosed");
    QTest::keyClick(w.txttype, Qt::Key_Return);
    ASSERT_EQ(msg.records().size(), 1u);
    EXPECT_EQ(msg.lastText(), "Error 1033\r Unterminated string constant");
    EXPECT_TRUE(w.txtresult->text().isEmpty());
}

TEST_F(CalcWindowTest, EscClosesFromEitherBox) {
    for (bool inResult : {false, true}) {
        QPointer<frmCalculator> w = new frmCalculator;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QTest::keyClick(inResult ? w->txtresult : w->txttype, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

}  // namespace

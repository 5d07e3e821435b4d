// The number, text, time and colour rules of platform/Format.
#include "platform/Format.h"
#include "platform/Amount.h"
#include "platform/Db.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hv;

namespace {

// One row of a value-to-text table, shared by several tests below. The expected text is read with
// fromLatin1, so keep it plain ASCII.
struct FixedCase {
    double value;
    const char* text;
};

TEST(Format00, HalvesGoAwayFromZero) {
    // 1.005 and 2.675 have no exact double, and the nearest ones lie just under the half, so
    // rounding the binary value would give 1.00 and 2.67. The expected 1.01 and 2.68 hold the
    // function to the decimal digits as written. A negative value that rounds to nothing loses its
    // sign: -0.001 shows as 0.00.
    const FixedCase cases[] = {
        {0, "0.00"},          {1, "1.00"},           {0.5, "0.50"},         {1.005, "1.01"},
        {2.675, "2.68"},      {-2.675, "-2.68"},     {0.125, "0.13"},       {-0.125, "-0.13"},
        {1234567.891, "1234567.89"}, {999.995, "1000.00"}, {-0.001, "0.00"}, {0.004999, "0.00"},
        {123456789012.345, "123456789012.35"},   {1e-20, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format00(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The "##0.00#" form of the day book, the log book's openings, the interest lists and the
// register totals: two decimals always, the third only when the value has one.
TEST(Format00Third, AThirdDecimalOnlyWhenItCounts) {
    // The value has to be taken to three decimals before deciding whether the third one shows.
    // 9.9995 first becomes 10.000, whose last digit is zero, so the text is 10.00; 0.1256 becomes
    // 0.126 and keeps all three.
    const FixedCase cases[] = {
        {0, "0.00"},
        {-0.0, "0.00"},
        {1500, "1500.00"},
        {-1500, "-1500.00"},
        {0.1, "0.10"},
        {123456.5, "123456.50"},
        {15.75, "15.75"},
        {-12.5, "-12.50"},
        {12.345, "12.345"},
        {0.125, "0.125"},
        {-12.345, "-12.345"},
        {-0.001, "-0.001"},
        {0.1256, "0.126"},      // taken to three decimals, halves away from zero
        {1.0005, "1.001"},
        {-1.0005, "-1.001"},
        {2.0004, "2.00"},       // the third decimal rounds to zero and is dropped
        {9.9995, "10.00"},
        {-0.0004, "0.00"},      // a zero carries no minus sign
        {999999999.99, "999999999.99"},
        {123456789012.345, "123456789012.345"},
        {1e15, "1000000000000000.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format00Third(c.value), QString::fromLatin1(c.text)) << c.value;
}

// With no decimals the point goes too, so 2.5 gives 3, away from zero. A large value such as 1e15
// is written out in digits, without an exponent.
TEST(FormatFixed, OtherDecimalCounts) {
    EXPECT_EQ(formatFixed(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(formatFixed(-2.5, 0), QStringLiteral("-3"));
    EXPECT_EQ(formatFixed(1.23456, 3), QStringLiteral("1.235"));
    EXPECT_EQ(formatFixed(1e15, 2), QStringLiteral("1000000000000000.00"));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // With two decimals the half is judged on the hundredths: 1.125 lies between 112 and 113 and
    // goes to the even 112, while 1.135 lies between 113 and 114 and goes up to 114. 2.51 is past
    // the half, so evenness plays no part and it becomes 3.
    const Case cases[] = {
        {0.5, 0, 0},   {1.5, 0, 2},    {2.5, 0, 2},     {3.5, 0, 4},   {-2.5, 0, -2}, {-3.5, 0, -4},
        {2.4, 0, 2},   {2.6, 0, 3},    {2.51, 0, 3},    {1.125, 2, 1.12}, {1.135, 2, 1.14}, {72.5, 0, 72},
        {1.005, 2, 1.0}, {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    // The same inputs under the other rule, to keep the two apart: 2.5 gives 3 here but 2 above,
    // and 1.005 at two decimals gives 1.01 here but 1.0 above. Without a second argument the
    // rounding is to whole numbers.
    EXPECT_DOUBLE_EQ(roundHalfAway(2.5), 3);
    EXPECT_DOUBLE_EQ(roundHalfAway(-2.5), -3);
    EXPECT_DOUBLE_EQ(roundHalfAway(1.005, 2), 1.01);
}

TEST(PlainNumber, FifteenSignificantDigitsNoGroupingNoTrailingZeros) {
    // Fifteen significant digits hide the noise of double arithmetic: 0.1 + 0.2 is
    // 0.30000000000000004 and shows as 0.3. The digits before the point count too, so 10000 / 12
    // keeps three before it and twelve after. Very large and very small values are still written
    // without an exponent, and negative zero shows as 0.
    const FixedCase cases[] = {
        {916.66, "916.66"},
        {916.6599999999999, "916.66"},
        {10000.0 / 12, "833.333333333333"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {1500.5, "1500.5"},
        {-250.25, "-250.25"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {0.00001, "0.00001"},
        {123456789.123456789, "123456789.123457"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainNumber(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that can't continue the number, and what was read so
    // far counts, so "1,500" is 1 and "1.2.3" is 1.2. Blanks are passed over even between digits,
    // which makes "1 234" read as 1234. An exponent without digits is ignored ("2e" is 2), and a
    // number too large for a double gives 0, not infinity.
    const Case cases[] = {
        {"", 0},          {"abc", 0},        {"12A", 12},      {"1,500", 1},     {"  42  ", 42},
        {"1 234", 1234},  {"-5", -5},        {"+5", 5},        {"--5", 0},       {"3.25", 3.25},
        {".5", 0.5},      {"5.", 5},         {"1.2.3", 1.2},   {"1e3", 1000},    {"1E-2", 0.01},
        {"2e", 2},        {"2e+", 2},        {"-", 0},         {".", 0},         {"\t7\n", 7},
        {"1e999", 0},     {"0012", 12},      {"12 A 3", 12},   {"Rs. 100", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ToNumber, RefusesTextThatIsNotANumber) {
    struct Case {
        const char* text;
        bool grouping;
        std::optional<double> value;
    };
    // Unlike Val, the whole text must be a number, so "12A" and "1 2" give no value instead of a
    // leading part. The flag lets commas through, but each needs digits before it: ",5" and "1,,5"
    // are refused even with grouping on.
    const Case cases[] = {
        {"12", false, 12},          {" -3.5 ", false, -3.5},     {"1e3", false, 1000},  {".5", false, 0.5},
        {"", false, std::nullopt},  {"12A", false, std::nullopt}, {"1,500", false, std::nullopt},
        {"1,500", true, 1500},      {"1,23,456.50", true, 123456.5}, {",5", true, std::nullopt},
        {"1,,5", true, std::nullopt}, {"abc", true, std::nullopt},  {"-", false, std::nullopt},
        {"1 2", false, std::nullopt},
    };
    for (const auto& c : cases) {
        auto v = toNumber(QString::fromLatin1(c.text), c.grouping);
        // This must be an ASSERT: once both sides agree on having a value, the check of v below
        // also covers reading c.value.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
    EXPECT_TRUE(isNumber(QStringLiteral("7")));
    EXPECT_FALSE(isNumber(QStringLiteral("7x")));
}

TEST(FormatIndianAmount, GroupsLastThreeDigitsThenPairs) {
    // Rounding to two decimals comes before grouping, because a carry can add a digit: 99999.999
    // becomes 100000.00 and then 1,00,000.00. The minus sign stays outside the groups.
    const FixedCase cases[] = {
        {0, "0.00"},
        {999.5, "999.50"},
        {1234, "1,234.00"},
        {123456.5, "1,23,456.50"},
        {1234567.5, "12,34,567.50"},
        {12345678, "1,23,45,678.00"},
        {-123456, "-1,23,456.00"},
        {1234567890, "1,23,45,67,890.00"},
        {-0.5, "-0.50"},
        {-1234.5, "-1,234.50"},
        {99999.999, "1,00,000.00"},
        {12.3, "12.30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatIndianAmount(c.value), QString::fromLatin1(c.text)) << c.value;
}

// The text form accepts commas already in place and regroups the number. Text that is no number,
// the empty text included, throws instead of showing as 0.00.
TEST(FormatIndianAmount, TextOfANumber) {
    EXPECT_EQ(FormatIndianAmount(QStringLiteral("123456.5")), QStringLiteral("1,23,456.50"));
    EXPECT_EQ(FormatIndianAmount(QStringLiteral("1,23,456.5")), QStringLiteral("1,23,456.50"));
    EXPECT_THROW(FormatIndianAmount(QStringLiteral("")), NumberError);
    EXPECT_THROW(FormatIndianAmount(QStringLiteral("abc")), NumberError);
}

TEST(BalanceText, DebitAboveZeroOtherwiseCredit) {
    // The side is chosen from the rounded paise, not from the raw value: 0.004 is zero paise and
    // so Cr., while 0.005 rounds to one paisa and is Dr. The suffix carries the sign, so the
    // figure itself has no minus.
    const FixedCase cases[] = {
        {1500, "1500.00 Dr."},   {-1500, "1500.00 Cr."}, {0, "0.00 Cr."},
        {0.004, "0.00 Cr."},     {-0.004, "0.00 Cr."},   {0.005, "0.01 Dr."},
        {1234567.891, "1234567.89 Dr."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Amount::fromStored(c.value).balanceText(), QString::fromLatin1(c.text)) << c.value;
    // The match is exact, in case and in length.
    EXPECT_TRUE(isDebit(QStringLiteral("D")));
    EXPECT_FALSE(isDebit(QStringLiteral("d")));
    EXPECT_FALSE(isDebit(QStringLiteral("Dr")));
}

TEST(FormatTime12, TwelveHourClock) {
    // Both midnight and noon show the hour as 12, told apart by AM and PM; other hours are padded
    // to two digits.
    EXPECT_EQ(formatTime12(QTime(0, 5, 9)), QStringLiteral("12:05:09 AM"));
    EXPECT_EQ(formatTime12(QTime(9, 30, 0)), QStringLiteral("09:30:00 AM"));
    EXPECT_EQ(formatTime12(QTime(12, 0, 0)), QStringLiteral("12:00:00 PM"));
    EXPECT_EQ(formatTime12(QTime(23, 59, 59)), QStringLiteral("11:59:59 PM"));
}

TEST(AddMonthsClamped, ShortMonthsTakeTheirLastDay) {
    struct Case {
        QDate from;
        int months;
        QDate expected;
    };
    // The day is clamped against the final month alone: 31 January plus two months is 31 March.
    // Adding one month twice would pass through 28 February and end on 28 March, so repeated steps
    // are no substitute for a single call.
    const Case cases[] = {
        {QDate(2025, 1, 31), 1, QDate(2025, 2, 28)},
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(2025, 1, 31), 2, QDate(2025, 3, 31)},
        {QDate(2025, 3, 31), -1, QDate(2025, 2, 28)},
        {QDate(2024, 8, 31), 1, QDate(2024, 9, 30)},
        {QDate(2024, 12, 15), 1, QDate(2025, 1, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addMonthsClamped(c.from, c.months), c.expected) << c.from.toString().toStdString();
}

// Red sits in the lowest byte and blue in the third: 15987693 is 0xF3F3ED, giving red 237 (ED),
// green 243 and blue 243. 0x80FF80 reads the same in either byte order, so the other cases are the
// ones that pin the order down.
TEST(OleColor, ConvertsBothWays) {
    EXPECT_EQ(oleColor(15987693), QColor(237, 243, 243));
    EXPECT_EQ(oleColor(16709619), QColor(243, 247, 254));
    EXPECT_EQ(oleColor(16115898), QColor(186, 232, 245));
    EXPECT_EQ(oleColor(0x80FF80), QColor(128, 255, 128));
    EXPECT_EQ(toOleColor(QColor(237, 243, 243)), 15987693u);
    EXPECT_EQ(toOleColor(oleColor(0x804000)), 0x804000u);
    EXPECT_TRUE(oleColor(0x80000012).isValid());  // a system colour
}

TEST(Dates, ExistingFormsStay) {
    // The day comes first both in writing and in reading, so "7-4-2024" is 7 April. parseDate
    // takes a day or month of one digit.
    EXPECT_EQ(formatDate(QDate(2024, 4, 7)), QStringLiteral("07-04-2024"));
    EXPECT_EQ(formatDateShort(QDate(2025, 2, 18)), QStringLiteral("18-Feb-25"));
    EXPECT_EQ(parseDate(QStringLiteral("7-4-2024")), QDate(2024, 4, 7));
}

// Amounts that are whole paise (every stored amount) take a quicker way to their text; it must
// come out as the decimal rounding does, across the range of amounts and at its edges.
TEST(Format00, WholePaiseComeOutAsTheDecimalRoundingHasThem) {
    // The fixed seed gives the same amounts on each run, so a failing value can be reproduced.
    QRandomGenerator rng(20240401);
    QVector<qint64> paise{0, 1, -1, 5, 10, 99, 100, 101, -100, 123456, 99999999999999, -99999999999999};
    // Every third value is scaled by 50000 to reach nearly 10^14 paise, and every even one is
    // shifted down by 10^9 so that negatives occur. The conversion to qint64 has to come before
    // the multiplication, which would overflow an int.
    for (int i = 0; i < 20000; ++i)
        paise << qint64(rng.bounded(2000000000)) * (i % 3 ? 1 : 50000) - (i % 2 ? 0 : 1000000000);
    for (qint64 p : paise) {
        const double v = double(p) / 100.0;
        QString three = formatFixed(v, 3);  // the decimal path
        // Whole paise leave a zero in the third decimal, so cutting it off loses nothing: 5 paise
        // give "0.050" and then "0.05". The ASSERT stops the test before a digit that counts could
        // be cut.
        ASSERT_TRUE(three.endsWith(QLatin1Char('0'))) << p;
        three.chop(1);
        EXPECT_EQ(format00(v), three) << p;
        // Builds the text expected of plainNumber: zeros go first, then a bare point, so "100.00"
        // becomes "100." and then "100". The point stops the loop before it reaches the zeros of
        // the whole part.
        QString trimmed = three;
        while (trimmed.endsWith(QLatin1Char('0')))
            trimmed.chop(1);
        if (trimmed.endsWith(QLatin1Char('.')))
            trimmed.chop(1);
        EXPECT_EQ(plainNumber(v), trimmed == QLatin1String("-0") ? QStringLiteral("0") : trimmed) << p;
        EXPECT_EQ(roundToPaise(v), v) << p;
        // Rounded to paise, whole paise are what the decimal rounding (at three decimals) gives.
        EXPECT_EQ(roundHalfAway(v, 2), roundHalfAway(v, 3)) << p;
        // Comparing with == treats 0.0 and -0.0 as equal, so the sign bit needs a check of its
        // own.
        EXPECT_EQ(std::signbit(roundHalfAway(v, 2)), std::signbit(roundHalfAway(v, 3))) << p;
    }
    // The loop can't produce negative zero, since zero paise divided by 100 is +0.0, so it is
    // tested here.
    EXPECT_FALSE(std::signbit(roundHalfAway(-0.0, 2)));
    EXPECT_EQ(roundHalfAway(2.675, 2), 2.68);  // not whole paise: the decimal rounding
}

// Stored dates are read digit by digit; whatever is not a plain "yyyy-MM-dd" still goes through
// the date parser, with the same results.
TEST(Dates, StoredDatesReadAsTheParserReadsThem) {
    const struct {
        const char* stored;
        QDate expected;
    } cases[] = {
        {"2024-04-07", QDate(2024, 4, 7)},          {" 2025-03-31 ", QDate(2025, 3, 31)},
        {"2024-04-07 10:11:12", QDate(2024, 4, 7)}, {"2024-04-07T10:11:12", QDate(2024, 4, 7)},
        {"2024-02-30", QDate()},                    {"2024-13-01", QDate()},
        {"2024-4-07", QDate()},                     {"20240407", QDate()},
        {"", QDate()},                              {"2024-04-0x", QDate()},
        {"0999-12-31", QDate(999, 12, 31)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateFromIso(QString::fromLatin1(c.stored)), c.expected) << c.stored;
        // Compares with the parser itself as well as with the fixed dates. Trimming comes before
        // the cut to ten characters; the other way round, " 2025-03-31 " would lose its last
        // digit. Refused text gives a null date, which equals QDate().
        EXPECT_EQ(dateFromIso(QString::fromLatin1(c.stored)),
                  QDate::fromString(QString::fromLatin1(c.stored).trimmed().left(10), QStringLiteral("yyyy-MM-dd")))
            << c.stored;
    }
    // Years are padded to four digits, and a null date gives an empty text.
    EXPECT_EQ(formatDate(QDate(999, 1, 2)), QStringLiteral("02-01-0999"));
    EXPECT_EQ(formatDate(QDate()), QString());
}

}  // namespace

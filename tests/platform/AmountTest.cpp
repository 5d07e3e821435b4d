// Amounts: the one paise rounding shared by the stored value (roundToPaise) and the shown "0.00" form,
// zero and side decided on paise, and the reading of typed amounts.
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"

#include <QVector>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace hv;

namespace {

// A value, what is stored for it and what is shown for it.
struct PaiseCase {
    double value;
    double stored;
    const char* shown;
    int sign;
};

const std::string kOneE308 = "1" + std::string(308, '0');

TEST(PaiseRounding, StoreAndShowAgree) {
    const std::string bigShown = kOneE308 + ".00";
    const std::string bigNegShown = "-" + bigShown;
    const PaiseCase cases[] = {
        {1.005, 1.01, "1.01", 1},
        {2.675, 2.68, "2.68", 1},
        {-1.005, -1.01, "-1.01", -1},
        {0.125, 0.13, "0.13", 1},
        {-0.125, -0.13, "-0.13", -1},
        {1e15 + 0.005, 1e15, "1000000000000000.00", 1},
        {1e308, 1e308, bigShown.c_str(), 1},
        {-1e308, -1e308, bigNegShown.c_str(), -1},
        {5.55e-17, 0, "0.00", 0},
        {-5.55e-17, 0, "0.00", 0},
        {-0.004, 0, "0.00", 0},
        {0.004999, 0, "0.00", 0},
        {0.005, 0.01, "0.01", 1},
        {-0.005, -0.01, "-0.01", -1},
        {999.995, 1000, "1000.00", 1},
        {0.1 + 0.2, 0.3, "0.30", 1},
        {0, 0, "0.00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        const double stored = roundToPaise(c.value);
        EXPECT_TRUE(std::isfinite(stored));
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(format00(c.value), QString::fromStdString(c.shown));
        // what is stored shows as the value shows, and the shown text reads back as what is stored
        EXPECT_EQ(format00(stored), format00(c.value));
        EXPECT_EQ(toNumber(format00(c.value)).value_or(-12345.0), stored);
        // A stored value of 10^12 rupees or more is no amount: it reads zero.
        const int storedSign = std::fabs(c.value) < kStoredAmountLimit ? c.sign : 0;
        EXPECT_EQ(Amount::fromStored(c.value).sign(), storedSign);
        EXPECT_EQ(Amount::fromStored(c.value).isZero(), storedSign == 0);
        EXPECT_FALSE(std::signbit(stored) && stored == 0) << "negative zero stored";
    }
}

TEST(PaiseRounding, NotFiniteStoresZero) {
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(roundToPaise(v), 0.0);
        EXPECT_EQ(format00(v), QStringLiteral("0.00"));
        EXPECT_TRUE(Amount::fromStored(v).isZero());
        EXPECT_EQ(toPaise(v), 0);
    }
}

TEST(PaiseRounding, PaiseAsAWholeNumberNeverOverflow) {
    const struct {
        double value;
        qint64 paise;
    } cases[] = {
        {1.005, 101},
        {-1.005, -101},
        {2.675, 268},
        {5.55e-17, 0},
        {-0.004, 0},
        {1234567.891, 123456789},
        {1e15 + 0.005, 100000000000000000},
        {1e308, std::numeric_limits<qint64>::max()},
        {-1e308, std::numeric_limits<qint64>::min()},
        {9.3e16, std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toPaise(c.value), c.paise) << c.value;
}

TEST(PaiseRounding, EqualityAndBalanceSideOnPaise) {
    const auto stored = [](double v) { return Amount::fromStored(v); };
    EXPECT_EQ(stored(0.1 + 0.2), stored(0.3));
    EXPECT_EQ(stored(100.001), stored(100.004));
    EXPECT_NE(stored(100.004), stored(100.005));
    EXPECT_EQ(stored(-0.004), stored(0));
    // a remainder below half a paisa has no side: zero shows as every other zero does, never "-0.00"
    EXPECT_EQ(stored(5.55e-17).balanceText(), QStringLiteral("0.00 Cr."));
    EXPECT_EQ(stored(-0.004).balanceText(), QStringLiteral("0.00 Cr."));
    EXPECT_EQ(stored(1.005).balanceText(), QStringLiteral("1.01 Dr."));
    EXPECT_EQ(stored(-1.005).balanceText(), QStringLiteral("1.01 Cr."));
}

// The one rule for every amount box and grid cell.
TEST(ReadAmount, TableOfTypedTexts) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,50,000", 150000},
        {"150,000", 150000},
        {"1,500", 1500},
        {"12,34,567.50", 1234567.5},
        {"1,234,567.50", 1234567.5},
        {"1,23,45,678", 12345678},
        {"-1,500", -1500},
        {"-1,50,000.25", -150000.25},
        {"150000", 150000},
        {"0.5", 0.5},
        {".5", 0.5},
        {"5.", 5},
        {"-0.75", -0.75},
        {"  1,500  ", 1500},
        {"\t42\n", 42},
        {"", 0},
        {"   ", 0},
        {"1,5", std::nullopt},
        {"1,e5", std::nullopt},
        {"1e5", std::nullopt},
        {"12A", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 500", std::nullopt},
        {"1,5000", std::nullopt},
        {"12,345,67", std::nullopt},
        {"1,23,4567", std::nullopt},
        {"123,45,678", std::nullopt},
        {",500", std::nullopt},
        {"1,500,", std::nullopt},
        {"1,,500", std::nullopt},
        {"1.500,00", std::nullopt},
        {"1,500.2,5", std::nullopt},
        {"+5", std::nullopt},
        {"--5", std::nullopt},
        {"5-", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"Rs. 100", std::nullopt},
        {"abc", std::nullopt},
        {"\u0661\u0662", std::nullopt},  // digits of another script
    };
    for (const auto& c : cases) {
        const std::optional<double> v = readAmount(QString::fromUtf8(c.text));
        ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_EQ(*v, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ReadAmount, EmptyRefusedWhereTheBoxNeedsAnAmount) {
    EXPECT_FALSE(readAmount(QString(), false).has_value());
    EXPECT_FALSE(readAmount(QStringLiteral("  "), false).has_value());
    EXPECT_EQ(readAmount(QStringLiteral("7"), false), 7.0);
}

// One bound for every amount, on either side: 99,99,99,999.99, decided on paise.
// An amount is rupees and paise: a decimal other than 0 after the second is refused with that
// reason, never rounded; zeros after it change nothing. A number that is no money (a period, a
// percentage) keeps its decimals.
TEST(ReadAmount, APartOfAPaisaIsRefusedWithItsReason) {
    const struct {
        const char* text;
        std::optional<double> amount;
        std::optional<double> number;
        bool belowPaisa;
    } cases[] = {
        {"1,400.005", std::nullopt, 1400.005, true},
        {"100.555", std::nullopt, 100.555, true},
        {"-0.001", std::nullopt, -0.001, true},
        {" 12.3401 ", std::nullopt, 12.3401, true},
        {"100.550", 100.55, 100.55, false},
        {"1,400.000", 1400, 1400, false},
        {"2.125", std::nullopt, 2.125, true},
        {"12A", std::nullopt, std::nullopt, false},
        {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(readAmount(text), c.amount);
        EXPECT_EQ(readTypedNumber(text), c.number);
        EXPECT_EQ(isAmountBelowPaisa(text), c.belowPaisa);
        EXPECT_EQ(readAmountPaise(text).has_value(), c.amount.has_value());
        if (c.belowPaisa) {
            EXPECT_EQ(amountRefusal(QStringLiteral("Total Amount"), text),
                      QStringLiteral("Total Amount: \"%1\" has more than two decimals.\nAn amount is rupees and paise: "
                                     "type at most two decimals, for example 1400.50.")
                          .arg(text.trimmed()));
        }
    }
    EXPECT_TRUE(amountRefusal(QStringLiteral("Amount"), QStringLiteral("12A")).contains("is not an amount"));
}

TEST(ReadAmount, AmountsBeyondTheBoundAreRefusedForTheirSize) {
    const std::string fourHundredNines(400, '9');
    const std::string longZeros = "0." + std::string(400, '0');
    const struct {
        std::string text;
        std::optional<double> value;  // nullopt: refused for its size
    } cases[] = {
        {"999999999.99", 999999999.99},
        {"99,99,99,999.99", 999999999.99},
        {"999,999,999.99", 999999999.99},
        {"-99,99,99,999.99", -999999999.99},
        {"999999999.990", 999999999.99},   // zeros past the paisa
        {"1,00,00,000", 10000000},
        {longZeros, 0},                    // more decimals than a double holds, all zeros
        {"1000000000", std::nullopt},      // 100 crore
        {"1,00,00,00,000.00", std::nullopt},
        {"-1000000000", std::nullopt},
        {"-1,00,00,00,000.000", std::nullopt},
        {"100000000000000000000", std::nullopt},  // 1e20
        {"10,00,00,00,00,00,00,00,000", std::nullopt},
        {"1,00,00,00,00,00,00,00,000", std::nullopt},
        {"-200,000,000,000,000,000,000", std::nullopt},
        {kOneE308, std::nullopt},
        {fourHundredNines, std::nullopt},  // more than a double holds: too large, never infinite
    };
    for (const auto& c : cases) {
        const QString text = QString::fromStdString(c.text);
        const std::optional<double> v = readAmount(text);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text.substr(0, 40);
        EXPECT_EQ(isAmountBeyondBound(text), !c.value.has_value()) << c.text.substr(0, 40);
        if (v) {
            EXPECT_EQ(*v, *c.value) << c.text;
            EXPECT_LE(std::llabs(toPaise(*v)), kMaxAmountPaise) << c.text;
        } else {
            EXPECT_EQ(amountRefusal(QStringLiteral("Amount"), text),
                      QStringLiteral("Amount: \"%1\" is too large.\nThe largest amount allowed is 99,99,99,999.99.")
                          .arg(text))
                << c.text.substr(0, 40);
        }
    }
    // a text that is no amount is refused for its form, whatever its size
    EXPECT_FALSE(isAmountBeyondBound(QStringLiteral("1e20")));
    EXPECT_FALSE(isAmountBeyondBound(QStringLiteral("1,0000,00,00,000")));
    EXPECT_TRUE(amountRefusal(QStringLiteral("Amount"), QStringLiteral("1e20"))
                    .contains(QStringLiteral("is not an amount")));
}

TEST(AmountBound, OneBoundInPaiseAndRupees) {
    EXPECT_EQ(toPaise(kMaxAmount), kMaxAmountPaise);
    EXPECT_EQ(FormatIndianAmount(kMaxAmount), QStringLiteral("99,99,99,999.99"));
    EXPECT_EQ(amountBoundText(), QStringLiteral("The largest amount allowed is 99,99,99,999.99."));
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool within;
    } cases[] = {
        {kMaxAmount, true},      {-kMaxAmount, true},      {999999999.994, true},  {0, true},
        {1e9, false},            {-1e9, false},            {999999999.995, false}, {1e20, false},
        {-1e20, false},          {2e20, false},            {1e308, false},         {inf, false},
        {-inf, false},           {std::nan(""), true},  // NaN is zero to the paise rounding
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWithinAmountBound(c.value), c.within) << c.value;
}

TEST(ReadAmount, RefusalNamesTheField) {
    const QString text = amountRefusal(QStringLiteral("Op. Bal."), QStringLiteral(" 1,5 "));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Op. Bal.: \"1,5\" is not an amount."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,50,000")));
}

// The grouped reading of toNumber (FormatIndianAmount of a text) takes commas only where the
// amount reader takes them.
TEST(ToNumber, GroupingOnlyInIndianOrWesternPlaces) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,50,000", 150000}, {"150,000", 150000}, {"1,5", std::nullopt}, {"1,e5", std::nullopt},
        {"1,000e3", std::nullopt}, {"1e3", 1000}, {"12,34,567.50", 1234567.5}, {"1,5000", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> v = toNumber(QString::fromLatin1(c.text), true);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_EQ(*v, *c.value) << c.text;
        }
    }
    EXPECT_THROW(FormatIndianAmount(QStringLiteral("1,5")), NumberError);
}

// Sums of amounts are exact on paise whatever the list: empty, mixed signs, or many small rows
// whose doubles would drift; a row's amount is taken by member, through a pointer or by a call.
TEST(AmountSum, ListsAndRowsAddUpOnPaise) {
    EXPECT_EQ(sumOf(QVector<Amount>{}), Amount());
    EXPECT_EQ(sumOf(QVector<Amount>{Amount::fromPaise(-250)}), Amount::fromPaise(-250));
    EXPECT_EQ(sumOf(QVector<Amount>{Amount::fromPaise(10050), Amount::fromPaise(-25025), Amount::fromPaise(14975)}),
              Amount());
    EXPECT_EQ(sumOf(QVector<Amount>{Amount::fromPaise(-1), Amount::fromPaise(-2), Amount::fromPaise(4)}),
              Amount::fromPaise(1));

    // A hundred thousand rows of ten paise: the doubles' sum is not 10000, the paise sum is.
    const QVector<Amount> tens(100000, Amount::fromStored(0.1));
    double doubles = 0;
    for (Amount a : tens)
        doubles += a.toDouble();
    ASSERT_NE(doubles, 10000.0);
    EXPECT_EQ(sumOf(tens), Amount::fromPaise(1000000));
    EXPECT_EQ(sumOf(tens).format00(), QStringLiteral("10000.00"));

    struct Row {
        QString name;
        Amount amount;
    };
    const QVector<Row> rows{{QStringLiteral("a"), Amount::fromPaise(123456)},
                            {QStringLiteral("b"), Amount::fromPaise(-99)},
                            {QStringLiteral("c"), Amount::fromPaise(kMaxAmountPaise)}};
    const Amount expected = Amount::fromPaise(123456 - 99 + kMaxAmountPaise);
    EXPECT_EQ(sumOf(rows, &Row::amount), expected);
    QVector<const Row*> pointers;
    for (const Row& r : rows)
        pointers << &r;
    EXPECT_EQ(sumOf(pointers, &Row::amount), expected);
    EXPECT_EQ(sumOf(rows, [](const Row& r) { return r.amount.abs(); }), Amount::fromPaise(123456 + 99 + kMaxAmountPaise));
    EXPECT_EQ(sumOf(QVector<Row>{}, &Row::amount), Amount());
}

}  // namespace

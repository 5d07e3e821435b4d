// The money type: paise made by the one rounding or the amount rule, exact sums and comparisons,
// rate products under each named rounding, and the shown forms.
#include "platform/Amount.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace hv;

namespace {

TEST(AmountType, StoredValuesTakeTheOnePaiseRounding) {
    struct Case {
        double stored;
        qint64 paise;
    };
    const Case cases[] = {
        {1.005, 101},   {2.675, 268},  {-0.005, -1}, {-2.675, -268}, {0.004, 0},
        {-0.004, 0},    {0.0, 0},      {1e-17, 0},   {916.66, 91666}, {999999999.99, 99999999999},
        {-999999999.99, -99999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const Amount a = Amount::fromStored(c.stored);
        EXPECT_EQ(a.paise(), c.paise);
        EXPECT_EQ(a.sign(), c.paise > 0 ? 1 : (c.paise < 0 ? -1 : 0));
        EXPECT_EQ(a.isZero(), c.paise == 0);
        // Written back it is the same REAL the one rounding stores.
        EXPECT_EQ(a.toDouble(), roundToPaise(c.stored));
    }
    EXPECT_TRUE(Amount::fromStored(std::numeric_limits<double>::quiet_NaN()).isZero());
    EXPECT_TRUE(Amount::fromStored(std::numeric_limits<double>::infinity()).isZero());
    EXPECT_TRUE(Amount::fromStored(QVariant()).isZero());
    EXPECT_TRUE(Amount::fromStored(QVariant(QStringLiteral("abc"))).isZero());
    EXPECT_EQ(Amount::fromStored(QVariant(QStringLiteral("12.5"))).paise(), 1250);
}

TEST(AmountType, SumsAndComparisonsAreExact) {
    // 0.1 + 0.2 is not 0.3 as doubles; as amounts it is.
    ASSERT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(Amount::fromStored(0.1) + Amount::fromStored(0.2), Amount::fromStored(0.3));
    EXPECT_EQ(Amount::fromStored(0.1 + 0.2), Amount::fromStored(0.3));
    EXPECT_LT(Amount::fromStored(0.29), Amount::fromStored(0.3));
    EXPECT_EQ(-Amount::fromStored(5.25), Amount::fromStored(-5.25));
    EXPECT_EQ(Amount::fromStored(-5.25).abs(), Amount::fromStored(5.25));
    EXPECT_TRUE((Amount::fromStored(10.1) - Amount::fromStored(10.1)).isZero());

    // A year's worth of stored amounts, small and at the bound: the sum is the exact sum of their
    // paise.
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<qint64> paise(-kMaxAmountPaise, kMaxAmountPaise);
    std::uniform_int_distribution<qint64> small(-1'000'000, 1'000'000);
    qint64 exact = 0;
    Amount total;
    for (int i = 0; i < 100000; ++i) {
        const qint64 p = i % 2 ? paise(rng) : small(rng);
        exact += p;
        total += Amount::fromStored(double(p) / 100.0);
    }
    EXPECT_EQ(total.paise(), exact);
}

TEST(AmountType, TypedTextFollowsTheAmountRule) {
    struct Case {
        const char* text;
        std::optional<qint64> paise;
    };
    const Case cases[] = {
        {"1,50,000", 15000000},   {"150,000", 15000000},     {"-12.5", -1250},   {" 7 ", 700},
        {"0.05", 5},              {"999999999.99", 99999999999},
        {"1,5", std::nullopt},    {"12A", std::nullopt},     {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},    {"+5", std::nullopt},      {"1 500", std::nullopt},
        {"1000000000", std::nullopt},   // beyond 99,99,99,999.99
        {"99,99,99,99,999.99", std::nullopt},
        {"'5", std::nullopt},     {"5,", std::nullopt},
        // read straight to paise; a part of a paisa is no amount, never rounded to one
        {"1.005", std::nullopt},  {"-2.675", std::nullopt},  {"0.004", std::nullopt}, {"-0.005", std::nullopt},
        {"1.0049999", std::nullopt},      {"1.00499999999999999", std::nullopt},
        {"1,400.005", std::nullopt},      {"100.555", std::nullopt},
        {"1.000", 100},           {"-2.670", -267},          {"100.550", 10055}, {"1,400.0000", 140000},
        {"0.29", 29},             {"0.07", 7},               {"000012.30", 1230},
        {"999999999.994", std::nullopt},  {"999999999.990", 99999999999},
        {"00000000000000000001", 100},    {"1234567890123", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Amount> a = Amount::fromTyped(QString::fromUtf8(c.text));
        ASSERT_EQ(a.has_value(), c.paise.has_value());
        if (a) {
            EXPECT_EQ(a->paise(), *c.paise);
        }
    }
    // Every text the amount rule reads gives the same paise either way it is read.
    for (const char* text : {"1,50,000", "12,34,567.50", "-0.75", ".5", "5.", "1.01", "2.340", "-1,500.55"}) {
        SCOPED_TRACE(text);
        const std::optional<double> v = readAmount(QString::fromUtf8(text));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(Amount::fromTyped(QString::fromUtf8(text))->paise(), Amount::fromStored(*v).paise());
    }
    EXPECT_EQ(Amount::fromTyped(QString())->paise(), 0);
    EXPECT_FALSE(Amount::fromTyped(QString(), false).has_value());
}

TEST(AmountType, TheLargestFiguresStayExact) {
    // 99,99,99,99,999.99: beyond what may be typed, still held and shown to the paisa (a total).
    const Amount big = Amount::fromPaise(9'999'999'999'999);
    EXPECT_FALSE(big.isWithinBound());
    EXPECT_EQ(big.indian(), QStringLiteral("99,99,99,99,999.99"));
    EXPECT_EQ(big.format00(), QStringLiteral("99999999999.99"));
    EXPECT_EQ(big.balanceText(), QStringLiteral("99999999999.99 Dr."));
    EXPECT_EQ(Amount::fromStored(big.toDouble()), big);
    EXPECT_TRUE(Amount::fromPaise(kMaxAmountPaise).isWithinBound());
    EXPECT_FALSE(Amount::fromPaise(kMaxAmountPaise + 1).isWithinBound());
    EXPECT_FALSE((-Amount::fromPaise(kMaxAmountPaise + 1)).isWithinBound());
}

TEST(AmountType, RateProductsUseTheRoundingNamedAtTheCall) {
    struct Case {
        double base;
        double factor;
        qint64 halfAway, halfEven, towardZero, floor;
    };
    const Case cases[] = {
        {100.00, 0.12345, 1235, 1234, 1234, 1234},      // an exact half
        {-100.00, 0.12345, -1235, -1234, -1234, -1235},
        {100.00, 0.12355, 1236, 1236, 1235, 1235},      // half after an odd digit goes up
        {0.29, 100, 2900, 2900, 2900, 2900},            // 28.999999999999996 as a double
        {10.00, 1.0 / 3.0, 333, 333, 333, 333},
        {-10.00, 1.0 / 3.0, -333, -333, -333, -334},
        {100000.00, 0.18 * 31 / 365, 152877, 152877, 152876, 152876},  // a month's interest
        {0.01, 0.5, 1, 0, 0, 0},
        {0.0, 0.5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " x " << c.factor);
        const Amount base = Amount::fromStored(c.base);
        EXPECT_EQ(Amount::times(base, c.factor, PaiseRounding::HalfAway).paise(), c.halfAway);
        EXPECT_EQ(Amount::times(base, c.factor, PaiseRounding::HalfEven).paise(), c.halfEven);
        EXPECT_EQ(Amount::times(base, c.factor, PaiseRounding::TowardZero).paise(), c.towardZero);
        EXPECT_EQ(Amount::times(base, c.factor, PaiseRounding::Floor).paise(), c.floor);
    }
}

// A worked-out value is money of any size: beyond the bound of a stored amount (10^12 rupees) it
// keeps its paise under every rounding, where a stored value of that size reads as no amount.
TEST(AmountType, WorkedOutValuesBeyondTheStoredBoundKeepTheirPaise) {
    const PaiseRounding roundings[] = {PaiseRounding::HalfAway, PaiseRounding::HalfEven, PaiseRounding::TowardZero,
                                       PaiseRounding::Floor};
    const struct {
        double rupees;
        qint64 paise;
    } cases[] = {
        {1e12, 100'000'000'000'000},
        {-1e12, -100'000'000'000'000},
        {-2.5e12, -250'000'000'000'000},
        {1e12 + 0.37, 100'000'000'000'037},
        {-(2.5e12 + 0.37), -250'000'000'000'037},
        {std::nextafter(1e12, 0.0), 100'000'000'000'000},  // just below the bound: 999999999999.99988
    };
    for (const auto& c : cases)
        for (PaiseRounding rounding : roundings) {
            SCOPED_TRACE(testing::Message() << c.rupees << " rounding " << int(rounding));
            EXPECT_EQ(Amount::rounded(c.rupees, rounding).paise(), c.paise);
        }
    // 10^9 rupees times 2,000: a product twice the bound.
    for (PaiseRounding rounding : roundings) {
        EXPECT_EQ(Amount::times(Amount::fromStored(1e9), 2000, rounding).paise(), 200'000'000'000'000) << int(rounding);
        EXPECT_EQ(Amount::times(Amount::fromStored(-1e9), 2000, rounding).paise(), -200'000'000'000'000) << int(rounding);
    }
    EXPECT_EQ(Amount::timesCount(Amount::fromStored(1e9), 2000).paise(), 200'000'000'000'000);
    // Stored, the same size is no amount.
    EXPECT_TRUE(Amount::fromStored(1e12).isZero());
}

TEST(AmountType, ShownForms) {
    struct Case {
        qint64 paise;
        const char* f00;
        const char* indian;
        const char* balance;
        const char* plain;
    };
    const Case cases[] = {
        {0, "0.00", "0.00", "0.00 Cr.", "0"},
        {123456750, "1234567.50", "12,34,567.50", "1234567.50 Dr.", "1234567.5"},
        {-12345600, "-123456.00", "-1,23,456.00", "123456.00 Cr.", "-123456"},
        {5, "0.05", "0.05", "0.05 Dr.", "0.05"},
        {-5, "-0.05", "-0.05", "0.05 Cr.", "-0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paise);
        const Amount a = Amount::fromPaise(c.paise);
        EXPECT_EQ(a.format00(), QString::fromUtf8(c.f00));
        EXPECT_EQ(a.indian(), QString::fromUtf8(c.indian));
        EXPECT_EQ(a.balanceText(), QString::fromUtf8(c.balance));
        EXPECT_EQ(a.plain(), QString::fromUtf8(c.plain));
        // The type's forms agree with the forms of the stored REAL.
        EXPECT_EQ(a.format00(), format00(a.toDouble()));
        EXPECT_EQ(a.indian(), FormatIndianAmount(a.toDouble()));
    }
    EXPECT_EQ(Amount::fromStored(1234.50).inWords(), AmountInWords(1234.50));
}

}  // namespace

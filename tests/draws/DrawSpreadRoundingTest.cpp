// The equal spread's rounding on amounts where halves-away, halves-to-even and toward-zero give
// different paise.
#include "draws/DrawReceipt.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(DrawSpreadRounding, EachShareRoundsHalvesAwayFromZero) {
    struct Case {
        qint64 paise;
        int rows;
        qint64 share;  // paise on every row
    };
    const Case cases[] = {
        {20000, 3, 6667},  // 66.666..: toward zero would give 66.66
        {10000, 3, 3333},  // 33.333..: every rule agrees
        {5, 2, 3},         // 0.025: halves to even would give 0.02, toward zero 0.02
        {7, 2, 4},         // 0.035: toward zero would give 0.03
        {100, 8, 13},      // 0.125: halves to even would give 0.12
        {1, 3, 0},         // a third of a paisa is nothing
        {30000, 1, 30000},
    };
    for (const Case& c : cases) {
        QVector<DrawShare> rows(c.rows);
        for (DrawShare& r : rows)
            r.monthly = Amount::fromPaise(100000);
        spreadEqually(rows, Amount::fromPaise(c.paise));
        for (const DrawShare& r : rows)
            EXPECT_EQ(r.share.paise(), c.share) << c.paise << " over " << c.rows;
    }
}

TEST(DrawSpreadRounding, NoRowsNothingSpread) {
    QVector<DrawShare> rows;
    spreadEqually(rows, Amount::fromPaise(20000));
    EXPECT_TRUE(rows.isEmpty());
}

}  // namespace
}  // namespace hv

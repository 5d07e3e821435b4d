// The equal spread in whole paise: the shares add up to the amount exactly, the paise left over
// one each on the first rows.
#include "draws/DrawReceipt.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(DrawSpreadRounding, SharesAddUpToTheAmountWithTheRemainderOnTheFirstRows) {
    struct Case {
        qint64 paise;
        int rows;
        QVector<qint64> shares;  // paise, row by row
    };
    const Case cases[] = {
        {20000, 3, {6667, 6667, 6666}},
        {10000, 3, {3334, 3333, 3333}},
        {10001, 3, {3334, 3334, 3333}},
        {5, 2, {3, 2}},
        {1, 3, {1, 0, 0}},
        {5, 9, {1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {100, 8, {13, 13, 13, 13, 12, 12, 12, 12}},
        {30000, 1, {30000}},
        {-10001, 3, {-3334, -3334, -3333}},
    };
    for (const Case& c : cases) {
        QVector<DrawShare> rows(c.rows);
        for (DrawShare& r : rows)
            r.monthly = Amount::fromPaise(100000);
        spreadEqually(rows, Amount::fromPaise(c.paise));
        QVector<qint64> got;
        for (const DrawShare& r : rows)
            got << r.share.paise();
        EXPECT_EQ(got, c.shares) << c.paise << " over " << c.rows;
        EXPECT_EQ(drawShareTotals(rows).shares.paise(), c.paise) << c.paise << " over " << c.rows;
    }
}

TEST(DrawSpreadRounding, NoRowsNothingSpread) {
    QVector<DrawShare> rows;
    spreadEqually(rows, Amount::fromPaise(20000));
    EXPECT_TRUE(rows.isEmpty());
}

}  // namespace
}  // namespace hv

// The SQL rounding of a stored amount to paise (storedPaiseSql) against the program's own
// (Amount::fromStored), cell by cell, over the values where SQL's round(x * 100) reads otherwise
// and many more: what a statement or a trigger counts is what a window shows.
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hv;

namespace {

class StoredPaiseSqlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Db::open(conn, dir.filePath(QStringLiteral("paise.db")));
        exec(conn, QStringLiteral("CREATE TABLE T (n INTEGER PRIMARY KEY, a REAL)"));
    }
    void TearDown() override { Db::close(conn); }

    void store(const QVector<QVariant>& cells) {
        Transaction tx(conn);
        for (const QVariant& c : cells)
            exec(conn, QStringLiteral("INSERT INTO T (a) VALUES (?)"), {c});
        tx.commit();
    }
    // Each stored cell whose SQL paise differ from Amount::fromStored's, with both.
    QStringList differing() {
        QStringList out;
        SqlRows r(Db::get(conn), QStringLiteral("SELECT a, %1, quote(a) FROM T ORDER BY n").arg(storedPaiseSql("a")));
        while (r.next()) {
            const qint64 program = Amount::fromStored(r.value(0)).paise();
            if (r.kind(1) != SqlRows::Cell::Integer || r.integer(1) != program)
                out << QStringLiteral("%1: SQL %2, program %3").arg(r.text(2), r.text(1)).arg(program);
        }
        return out;
    }

    QTemporaryDir dir;
    const QString conn = QStringLiteral("StoredPaiseDb");
};

}  // namespace

TEST_F(StoredPaiseSqlTest, TrickyValuesReadAsTheProgramReadsThem) {
    store({1.005, 0.285, 2.675, -1.005, -0.285, -2.675, 1e9 + 0.005, -(1e9 + 0.005), 999999999.995, 0.0049999,
           0.005, -0.005, 0.015, 1.015, 0.29, 0.07, 1.37, 0.1 + 0.2, 1234.565, 0.00499999999999999, 0.001, 0.0009999,
           1e-300, 0.0, -0.0, 12.345, 99999999999.995, 999999999999.995, -999999999999.995, 1e12, 1.5e12 + 0.25,
           4.6e13 + 0.5, 9.5e15, 1e17, 1e300, -1e300, std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), QVariant(), qint64(123), qint64(-7), qint64(99999999999),
           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), QString("abc"), QString("12abc"),
           QString(""), QString("1,000"), QString("inf"), QString("1.005"), QString(" 0.285 ")});
    EXPECT_EQ(differing(), QStringList());
    // The values SQL's round(x * 100) reads one paisa short, read here as the program reads them.
    SqlRows r(Db::get(conn), QStringLiteral("SELECT %1, %2 FROM (SELECT 1.005 AS a UNION ALL SELECT 0.285)")
                                 .arg(storedPaiseSql("a"), QStringLiteral("CAST(round(a*100) AS INTEGER)")));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer(0), 101);
    EXPECT_EQ(r.integer(1), 100);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer(0), 29);
    EXPECT_EQ(r.integer(1), 28);
}

// A blob is no stored amount: it reads 0, as the year change reads it.
TEST_F(StoredPaiseSqlTest, ABlobReadsZero) {
    exec(conn, QStringLiteral("INSERT INTO T (a) VALUES (x'31'), (x'')"));
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT SUM(%1) FROM T").arg(storedPaiseSql("a"))).toLongLong(), 0);
}

// Random amounts of every size below 10^12 rupees, most near a half paisa: thousandths, halves
// nudged either way, sums of amounts that hold no exact double, and values of any binary form.
TEST_F(StoredPaiseSqlTest, RandomValuesBelowTenToTheTwelveAgree) {
    QRandomGenerator rng(72);
    QVector<QVariant> cells;
    const double nudges[] = {0.005, -0.005, 0.0049999999, 0.0050000001, 1e-9, 0};
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        switch (i % 5) {
        case 0: v = double(qint64(rng.bounded(2000000001)) - 1000000000) / 1000.0; break;
        case 1: v = double(qint64(rng.bounded(200000001)) - 100000000) / 100.0 + nudges[rng.bounded(6)]; break;
        case 2: v = (rng.generateDouble() * 2 - 1) * 1e12; break;
        case 3: v = std::ldexp(rng.generateDouble(), int(rng.bounded(60)) - 20) * (rng.bounded(2) ? 1 : -1); break;
        default:
            for (int k = 0; k < 5; ++k)
                v += double(qint64(rng.bounded(200001)) - 100000) / 100.0;
        }
        cells << v;
    }
    store(cells);
    EXPECT_EQ(differing().mid(0, 10), QStringList());
}

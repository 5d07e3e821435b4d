// The SQL rounding of a stored amount to paise (storedPaiseSql) against the program's own
// (Amount::fromStored), cell by cell, over the values where SQL's round(x * 100) reads otherwise
// and many more: what a statement or a trigger counts is what a window shows.
#include "platform/Amount.h"
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/SqlRows.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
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

// A sixteenth digit of 5 after a run of 9s under half a paisa: the value's fifteen digits stay under
// the half (111120.134999999|4999…), so both readings give the lower paisa. SQLite's own decimal
// printing rounded these up at the fifteenth digit, a paisa above the program.
TEST_F(StoredPaiseSqlTest, SixteenthDigitTiesUnderAHalfPaisaReadTheLowerPaisa) {
    const struct {
        double stored;
        qint64 paise;
    } cases[] = {
        {111120.1349999995, 11112013},   {106576.6349999995, 10657663}, {100600.3849999995, 10060038},
        {-106068.8849999995, -10606888}, {111120.135, 11112014},        {2.6749999999999995, 268},
        // Fifteen digits that reach the half: the next paisa.
        {0.0049999999999999995, 1},      {999999999999.9949, 100000000000000},
    };
    QVector<QVariant> cells;
    for (const auto& c : cases) {
        EXPECT_EQ(Amount::fromStored(c.stored).paise(), c.paise) << c.stored;
        cells << c.stored;
    }
    store(cells);
    EXPECT_EQ(differing(), QStringList());
    SqlRows r(Db::get(conn), QStringLiteral("SELECT %1 FROM T ORDER BY n").arg(storedPaiseSql("a")));
    for (const auto& c : cases) {
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.integer(0), c.paise) << c.stored;
    }
}

// A value of 10^12 rupees or more, and an infinity, is no amount on both sides; a blob is none
// either, whatever its bytes spell.
TEST_F(StoredPaiseSqlTest, ValuesBeyondTheBoundAndBlobsAreNoAmount) {
    for (double v : {1e12, -1e12, 1e300, 1.5e12 + 0.25, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Amount::fromStored(v).paise(), 0) << v;
    EXPECT_EQ(Amount::fromStored(999999999999.99).paise(), 99999999999999);
    EXPECT_EQ(Amount::fromStored(QVariant(QByteArray("12"))).paise(), 0);
    EXPECT_EQ(Amount::fromStored(QVariant(QString("12abc"))).paise(), 0);
    exec(conn, QStringLiteral("INSERT INTO T (a) VALUES (1e300), (x'3132'), ('12abc'), (1e12), (-1e15)"));
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT SUM(%1) FROM T").arg(storedPaiseSql("a"))).toLongLong(), 0);
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT SUM(%1) FROM T").arg(storedPaiseCall("a"))).toLongLong(), 0);
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT SUM(%1) FROM T").arg(storedAmountSql("a"))).toDouble(), 0.0);
    SqlRows r(Db::get(conn), QStringLiteral("SELECT a FROM T ORDER BY n"));
    while (r.next())
        EXPECT_EQ(r.amount(0).paise(), 0);
}

namespace {

// The paise of the value's fifteen significant digits as the decimal formatting of the program
// writes them, halves away from zero: a reading worked out apart from both under test.
qint64 decimalPaise(double v) {
    const QString text = formatFixed(v, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString digits = QString(text).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return negative ? -digits.toLongLong() : digits.toLongLong();
}

// Rows of (value, storedPaiseSql, hv_paise) read and told apart: how many were read, on how many
// the SQL, hv_paise, the program and the decimal reading differ, the first ten of those named.
struct SpAgreement {
    qint64 checked = 0, differ = 0;
    QStringList shown;

    void read(SqlRows& r) {
        while (r.next()) {
            const double v = r.real(0);
            const qint64 program = Amount::fromStored(v).paise();
            ++checked;
            if (r.integer(1) != program || r.integer(2) != program || decimalPaise(v) != program) {
                if (++differ <= 10)
                    shown << QStringLiteral("%1: SQL %2, hv_paise %3, program %4, decimal %5")
                                 .arg(QString::number(v, 'g', 17))
                                 .arg(r.integer(1))
                                 .arg(r.integer(2))
                                 .arg(program)
                                 .arg(decimalPaise(v));
            }
        }
    }
    std::string told() const { return shown.join(QLatin1Char('\n')).toStdString(); }
};

}  // namespace

// Values next to every kind of half paisa and every sixteenth-digit tie below one, from 1 rupee to
// 10^12 rupees at every size: the double nearest the tie and its neighbours a few steps either
// side, either sign. fromStored, storedPaiseSql and hv_paise give the same paise on each, and
// those are the paise of the value's fifteen digits. 300,000 values in a normal run (HALVANE_FULL_SWEEP=1:
// 3,000,000).
TEST_F(StoredPaiseSqlTest, StoredPaiseSweep) {
    const qint64 count = qEnvironmentVariableIntValue("HALVANE_FULL_SWEEP") == 1 ? 3000000 : 300000;
    QRandomGenerator rng(79);
    const QString sql = QStringLiteral("SELECT value, %1, %2 FROM json_each(?)")
                            .arg(storedPaiseSql(QStringLiteral("value")), storedPaiseCall(QStringLiteral("value")));
    SpAgreement seen;
    while (seen.checked < count) {
        QByteArray json = "[";
        for (int i = 0; i < 4000; ++i) {
            // A tie: digits of 16 significant places ending in 5 (the half paisa itself, or a
            // run of 9s before the 5), placed at 1 to 10^12 rupees.
            const int wholeDigits = 1 + int(rng.bounded(12));
            std::string digits;
            for (int d = 0; d < wholeDigits; ++d)
                digits += char('0' + (d == 0 ? 1 + rng.bounded(9) : rng.bounded(10)));
            digits += '.';
            digits += char('0' + rng.bounded(10));
            digits += char('0' + rng.bounded(10));
            if (rng.bounded(2) == 0)
                digits += '5';  // a half paisa
            else {
                digits += rng.bounded(2) == 0 ? '4' : char('0' + rng.bounded(10));
                while (int(digits.size()) - 1 < 15)
                    digits += '9';
                digits += '5';  // the sixteenth digit
            }
            double v = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), v);
            for (int step = int(rng.bounded(7)) - 3; step < 0; ++step)
                v = std::nextafter(v, 0.0);
            for (int step = int(rng.bounded(7)) - 3; step > 0; --step)
                v = std::nextafter(v, 2e12);
            if (rng.bounded(2) == 0)
                v = -v;
            json += (i ? "," : "") + QByteArray::number(v, 'g', 17);
        }
        json += "]";
        SqlRows r(Db::get(conn), sql, {QString::fromLatin1(json)});
        seen.read(r);
    }
    EXPECT_EQ(seen.differ, 0) << seen.told();
}

// Below one rupee (0.001 to 1, either sign): the half paisa itself and the sixteenth-digit ties
// after a run of 9s, where the fifteen significant digits begin one, two or three places after
// the point, and the doubles a few steps either side. fromStored, storedPaiseSql and hv_paise give
// the paise of the value's fifteen digits.
TEST_F(StoredPaiseSqlTest, ValuesBelowOneRupeeAgree) {
    QRandomGenerator rng(85);
    QByteArray json = "[";
    int made = 0;
    for (int zeros = 0; zeros <= 2; ++zeros)
        for (int i = 0; i < 6000; ++i) {
            std::string digits = "0." + std::string(size_t(zeros), '0');
            digits += char('1' + rng.bounded(9));  // the first significant digit
            while (int(digits.size()) - 2 < 2)
                digits += char('0' + rng.bounded(10));
            if (int(digits.size()) - 2 == 2 && rng.bounded(2) == 0) {
                digits += '5';  // a half paisa
            } else {
                if (int(digits.size()) - 2 == 2)
                    digits += rng.bounded(2) == 0 ? '4' : char('0' + rng.bounded(10));
                while (int(digits.size()) - 2 - zeros < 15)
                    digits += '9';
                digits += '5';  // the sixteenth significant digit
            }
            double v = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), v);
            for (int step = int(rng.bounded(7)) - 3; step < 0; ++step)
                v = std::nextafter(v, 0.0);
            for (int step = int(rng.bounded(7)) - 3; step > 0; --step)
                v = std::nextafter(v, 1.0);
            if (i % 2)
                v = -v;
            json += (made++ ? "," : "") + QByteArray::number(v, 'g', 17);
        }
    json += "]";
    SqlRows r(Db::get(conn),
              QStringLiteral("SELECT value, %1, %2 FROM json_each(?)")
                  .arg(storedPaiseSql(QStringLiteral("value")), storedPaiseCall(QStringLiteral("value"))),
              {QString::fromLatin1(json)});
    SpAgreement seen;
    seen.read(r);
    EXPECT_EQ(seen.checked, made);
    EXPECT_EQ(seen.differ, 0) << seen.told();
}

// At the stored bound: 10^12 rupees reads as no amount, the double just below it as itself, and
// 0 as 0, on every road a stored amount is read (a REAL cell and a whole-number cell alike).
TEST_F(StoredPaiseSqlTest, AtTheBoundEveryReadingAgrees) {
    const double below = std::nextafter(1e12, 0.0);  // 999999999999.99988
    const struct {
        QVariant stored;
        qint64 paise;
        double asStored;  // storedAmountSql
    } cases[] = {
        {1e12, 0, 0},
        {-1e12, 0, 0},
        {qint64(1000000000000), 0, 0},
        {below, 100000000000000, below},
        {-below, -100000000000000, -below},
        {999999999999.99, 99999999999999, 999999999999.99},
        {qint64(999999999999), 99999999999900, 999999999999.0},
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {qint64(0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(Amount::fromStored(c.stored).paise(), c.paise);
        SqlRows r(Db::get(conn), QStringLiteral("SELECT %1, %2, %3 FROM (SELECT ? AS a)")
                                     .arg(storedPaiseSql("a"), storedPaiseCall("a"), storedAmountSql("a")),
                  {c.stored});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.integer(0), c.paise);
        EXPECT_EQ(r.integer(1), c.paise);
        EXPECT_EQ(r.real(2), c.asStored);
    }
}

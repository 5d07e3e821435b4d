// The writers of many rows bind on the SQLite handle itself: every kind of value a window or a
// posting binds is stored as the driver's own binding (insertRow, exec) stores it, the same storage
// class and the same value; and ISO dates are written as the date's text.
#include "platform/Db.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using namespace hv;

namespace {

class RepeatedWriteTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Db::open(conn, dir.filePath(QStringLiteral("repeated.db")));
        // A REAL column and a TEXT one with the affinities the company tables give their columns.
        exec(conn, QStringLiteral("CREATE TABLE T (k INTEGER, r REAL, t TEXT COLLATE NOCASE, n)"));
    }
    void TearDown() override { Db::close(conn); }
    // What a column holds, storage class and value.
    QString stored(int k, const char* column) {
        return scalar(conn, QStringLiteral("SELECT typeof(%1) || ':' || quote(%1) FROM T WHERE k = ?")
                                .arg(QString::fromLatin1(column)),
                      {k})
            .toString();
    }

    QTemporaryDir dir;
    const QString conn = QStringLiteral("RepeatedWriteDb");
};

TEST_F(RepeatedWriteTest, EveryKindOfValueIsStoredAsTheDriverStoresIt) {
    const QVariant values[] = {
        QVariant(),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Ravi Kumar")),
        QVariant(QStringLiteral("\u0930\u0935\u093f")),  // Devanagari
        QVariant(QStringLiteral("1200.50")),
        QVariant(12),
        QVariant(-3),
        QVariant(true),
        QVariant(Q_INT64_C(9000000000)),
        QVariant(4000000000u),
        QVariant(1200.5),
        QVariant(0.0),
        QVariant(-0.1),
        QVariant(QDate(2025, 3, 31)),
        QVariant(QDate()),
        QVariant(QDateTime(QDate(2025, 3, 31), QTime(10, 5, 9))),
        QVariant(QDateTime()),
        QVariant(QTime(10, 5, 9)),
        QVariant(QByteArray("\x01\x02", 2)),
        QVariant(QByteArray()),
    };
    const Transaction tx(conn);
    RepeatedWrite write(Db::get(conn), QStringLiteral("INSERT INTO T (k, r, t, n) VALUES (?, ?, ?, ?)"));
    int k = 0;
    for (const QVariant& v : values) {
        insertRow(conn, QStringLiteral("T"), {{QStringLiteral("k"), 2 * k}, {QStringLiteral("r"), v},
                                              {QStringLiteral("t"), v}, {QStringLiteral("n"), v}});
        write.run({2 * k + 1, v, v, v});
        for (const char* column : {"r", "t", "n"})
            EXPECT_EQ(stored(2 * k + 1, column), stored(2 * k, column)) << k << " " << column << " "
                                                                        << v.typeName();
        ++k;
    }
    // A refused write names its statement and stores nothing.
    RepeatedWrite wrong(Db::get(conn), QStringLiteral("INSERT INTO T (k) VALUES (?)"));
    EXPECT_THROW(wrong.run({1, 2}), DbError);
    exec(conn, QStringLiteral("CREATE UNIQUE INDEX ixK ON T (k)"));
    RepeatedWrite twice(Db::get(conn), QStringLiteral("INSERT INTO T (k) VALUES (?)"));
    EXPECT_THROW(twice.run({1}), DbError);
    twice.run({1000});
    twice.finish();
    EXPECT_THROW(twice.run({1001}), DbError);
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT count(*) FROM T WHERE k >= 1000")).toInt(), 1);
}

TEST(IsoDate, IsTheDatesTextOrNothing) {
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2025, 3, 31), "2025-03-31"}, {QDate(2024, 2, 29), "2024-02-29"}, {QDate(1, 1, 1), "0001-01-01"},
        {QDate(999, 12, 5), "0999-12-05"},  {QDate(9999, 12, 31), "9999-12-31"}, {QDate(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isoDate(c.date), QString::fromLatin1(c.text));
        EXPECT_EQ(isoDate(c.date), c.date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    EXPECT_TRUE(isoDate(QDate()).isNull());
}

}  // namespace

// Transaction scopes: one save is one transaction, and a scope nested in another joins it.
#include "platform/Db.h"
#include "platform/SqlRows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <tuple>

using namespace hv;

namespace {

class TransactionScopeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Db::open(conn, dir.filePath(QStringLiteral("scopes.db")));
        exec(conn, QStringLiteral("CREATE TABLE T (id INTEGER)"));
    }
    void TearDown() override { Db::close(conn); }

    void add(int id) { exec(conn, QStringLiteral("INSERT INTO T (id) VALUES (?)"), {id}); }
    int count() { return scalar(conn, QStringLiteral("SELECT count(*) FROM T")).toInt(); }
    // True while a transaction is open on the connection: BEGIN fails then.
    bool open() {
        QSqlQuery q(Db::get(conn));
        if (!q.exec(QStringLiteral("BEGIN")))
            return true;
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }

    QTemporaryDir dir;
    const QString conn = QStringLiteral("ScopeTestDb");
};

TEST_F(TransactionScopeTest, NestedScopesCommitOnceWithTheOuter) {
    {
        Transaction outer(conn);
        add(1);
        {
            Transaction inner(conn);
            add(2);
            inner.commit();
        }
        EXPECT_TRUE(open()) << "the inner commit must not end the outer transaction";
        add(3);
        outer.commit();
    }
    EXPECT_FALSE(open());
    EXPECT_EQ(count(), 3);
}

// A caller that catches an inner failure and goes on cannot commit half its work.
TEST_F(TransactionScopeTest, InnerFailureDoomsTheOuter) {
    {
        Transaction outer(conn);
        add(1);
        try {
            Transaction inner(conn);
            add(2);
            throw std::runtime_error("inner step failed");
        } catch (const std::runtime_error&) {
            // swallowed by the caller
        }
        add(3);
        try {
            outer.commit();
            ADD_FAILURE() << "the outer commit went through after an inner failure";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("rolled back"))) << e.message().toStdString();
        }
    }
    EXPECT_FALSE(open());
    EXPECT_EQ(count(), 0);

    // The next save on the connection starts clean.
    {
        Transaction next(conn);
        add(4);
        next.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionScopeTest, OuterWithoutCommitRollsBackCommittedInnerWork) {
    {
        Transaction outer(conn);
        {
            Transaction inner(conn);
            add(1);
            inner.commit();
        }
    }
    EXPECT_FALSE(open());
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionScopeTest, DeeperNestingDoomsEveryLevel) {
    {
        Transaction outer(conn);
        add(1);
        {
            Transaction middle(conn);
            {
                Transaction inner(conn);
                add(2);
            }  // ends without commit
            add(3);
            middle.commit();  // joins: commits nothing by itself
        }
        EXPECT_THROW(outer.commit(), DbError);
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionScopeTest, SingleScopeCommitsOrRollsBack) {
    {
        Transaction tx(conn);
        add(1);
    }
    EXPECT_EQ(count(), 0);
    {
        Transaction tx(conn);
        add(1);
        tx.commit();
        tx.commit();  // a second commit does nothing
    }
    EXPECT_EQ(count(), 1);
}

}  // namespace

// The next key of a table: the largest number plus one, read from the end of an INTEGER PRIMARY
// KEY; any other column is read as numbers, so that text keys count by value ("10" above "9").
TEST_F(TransactionScopeTest, NextKeyCountsByValueWhateverTheKeyColumn) {
    exec(conn, QStringLiteral("CREATE TABLE K (id INTEGER PRIMARY KEY, code TEXT, kind TEXT)"));
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("id")), 1);
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("code")), 1);
    for (const auto& [id, code, kind] : {std::tuple{7, "9", "A"}, std::tuple{3, "10", "B"}, std::tuple{12, "2", "A"}})
        exec(conn, QStringLiteral("INSERT INTO K (id, code, kind) VALUES (?, ?, ?)"), {id, code, kind});
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("id")), 13);
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("ID")), 13);
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("code")), 11);
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("K"), QStringLiteral("id"), QStringLiteral("kind = ?"), {"B"}), 4);
    // A column named like the key of a table whose key has two columns is not taken for it.
    exec(conn, QStringLiteral("CREATE TABLE P (id INTEGER, part TEXT, PRIMARY KEY (id, part))"));
    exec(conn, QStringLiteral("INSERT INTO P (id, part) VALUES ('5', 'x'), (40, 'y')"));
    EXPECT_EQ(nextKey(Db::get(conn), QStringLiteral("P"), QStringLiteral("id")), 41);
}

// Rows read straight from SQLite: parameters bound whatever their type (a quote in a text stays
// a character), cells read as the query layer would hand them, errors raised as DbError.
TEST_F(TransactionScopeTest, RowsReadStraightFromTheDatabase) {
    exec(conn, QStringLiteral("CREATE TABLE R (n INTEGER, x REAL, t TEXT)"));
    exec(conn, QStringLiteral("INSERT INTO R VALUES (1, 2.5, 'O''Brien'), (NULL, NULL, NULL), (3, -0.25, 'Zoë')"));
    {
        SqlRows rows(Db::get(conn), QStringLiteral("SELECT n, x, t FROM R WHERE t = ? OR n IS NULL OR x < ? ORDER BY rowid"),
                     {QStringLiteral("O'Brien"), 0.0});
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.integer(0), 1);
        EXPECT_DOUBLE_EQ(rows.real(1), 2.5);
        EXPECT_EQ(rows.text(2), QStringLiteral("O'Brien"));
        EXPECT_EQ(rows.value(0), QVariant(qint64(1)));
        EXPECT_EQ(rows.value(1), QVariant(2.5));
        ASSERT_TRUE(rows.next());
        EXPECT_TRUE(rows.isNull(0));
        EXPECT_TRUE(rows.value(2).isNull());
        EXPECT_EQ(rows.text(2), QString());
        EXPECT_DOUBLE_EQ(rows.real(1), 0.0);
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.text(2), QStringLiteral("Zoë"));
        EXPECT_FALSE(rows.next());
    }
    {
        SqlRows rows(Db::get(conn), QStringLiteral("SELECT count(*) FROM R WHERE n = ? OR n IS ?"), {qint64(3), QVariant()});
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.integer(0), 2);
    }
    {
        // A cell handed back as stored is bound again as it was stored, a blob (an empty one too)
        // as a blob: it finds itself and nothing of another kind.
        exec(conn, QStringLiteral("CREATE TABLE K (k)"));
        exec(conn, QStringLiteral("INSERT INTO K VALUES (NULL), (7), (2.5), ('ab'), (X'6162'), (X'')"));
        SqlRows cells(Db::get(conn), QStringLiteral("SELECT k FROM K ORDER BY rowid"));
        QVariantList stored;
        while (cells.next())
            stored << cells.stored(0);
        ASSERT_EQ(stored.size(), 6);
        EXPECT_EQ(stored[3], QVariant(QStringLiteral("ab")));
        EXPECT_EQ(stored[4], QVariant(QByteArray("ab")));
        for (qsizetype i = 1; i < stored.size(); ++i) {
            SqlRows same(Db::get(conn), QStringLiteral("SELECT count(*), min(rowid) FROM K WHERE k = ?"), {stored[i]});
            ASSERT_TRUE(same.next());
            EXPECT_EQ(same.integer(0), 1) << i;
            EXPECT_EQ(same.integer(1), i + 1) << i;
        }
    }
    EXPECT_THROW(SqlRows(Db::get(conn), QStringLiteral("SELECT nothing FROM Nowhere")), DbError);
    EXPECT_THROW(SqlRows(QSqlDatabase(), QStringLiteral("SELECT 1")), DbError);
}

// A date cell read from its bytes is the date dateFromIso reads from its text, whatever the cell
// holds: the stored form, a time after it, blanks, a digit of another script or a blank that is no
// ASCII after it, a number, a blob, nothing.
TEST_F(TransactionScopeTest, DateCellsReadAsTheirTextIsRead) {
    exec(conn, QStringLiteral("CREATE TABLE D (d)"));
    const QStringList texts{QStringLiteral("2024-04-07"),
                            QStringLiteral("2024-04-07 10:11:12"),
                            QStringLiteral("2024-04-07T10:11:12"),
                            QStringLiteral(" 2025-03-31 "),
                            QStringLiteral("2025-03-31\n"),
                            QStringLiteral("2024-04-075"),
                            QString::fromUtf8("2024-04-07\u0663"),
                            QString::fromUtf8("2024-04-07\u00a0"),
                            QStringLiteral("2024-02-30"),
                            QStringLiteral("2024-13-01"),
                            QStringLiteral("2024-4-07"),
                            QStringLiteral("20240407"),
                            QStringLiteral("2024-04-0x"),
                            QStringLiteral("0999-12-31"),
                            QString::fromUtf8("\u0662024-04-07"),
                            QString()};
    for (const QString& t : texts)
        exec(conn, QStringLiteral("INSERT INTO D VALUES (?)"), {t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t)});
    exec(conn, QStringLiteral("INSERT INTO D VALUES (NULL), (20240407), (2024.5), (X'323032342D30342D3037')"));
    SqlRows rows(Db::get(conn), QStringLiteral("SELECT d, d FROM D ORDER BY rowid"));
    int n = 0;
    while (rows.next()) {
        const QDate fromText = dateFromIso(rows.text(1));
        EXPECT_EQ(rows.date(0), fromText) << n << " " << rows.text(1).toStdString();
        ++n;
    }
    EXPECT_EQ(n, texts.size() + 4);
    // The stored form and the blob of its bytes are read; the rest as the parser has them.
    SqlRows dates(Db::get(conn), QStringLiteral("SELECT d FROM D WHERE rowid IN (1, 2, 4, ?) ORDER BY rowid"),
                  {qint64(texts.size() + 4)});
    QList<QDate> got;
    while (dates.next())
        got << dates.date(0);
    EXPECT_EQ(got, (QList<QDate>{QDate(2024, 4, 7), QDate(2024, 4, 7), QDate(2025, 3, 31), QDate(2024, 4, 7)}));
}

// A list of keys is written as JSON writes the same keys, and json_each reads them back as they
// were: whole numbers as their digits (the largest and the negative ones too), any other number
// in its shortest exact form.
TEST_F(TransactionScopeTest, KeyListsReadBackAsTheKeysGiven) {
    const QList<qint64> whole{0, 7, -12, 1234567890123, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() + 1};
    const QList<double> numbers{77509.0, -0.0, 0.5, -2.25, 1e15, 9007199254740993.0, 1e20, 0.1, 123456.789};
    QJsonArray wholeJson, numbersJson;
    for (qint64 k : whole)
        wholeJson.append(k);
    for (double k : numbers)
        numbersJson.append(k);
    EXPECT_EQ(jsonKeyList(whole), QString::fromUtf8(QJsonDocument(wholeJson).toJson(QJsonDocument::Compact)));
    EXPECT_EQ(jsonKeyList(numbers), QString::fromUtf8(QJsonDocument(numbersJson).toJson(QJsonDocument::Compact)));
    EXPECT_EQ(jsonKeyList(QList<qint64>{}), QStringLiteral("[]"));
    {
        SqlRows r(Db::get(conn), QStringLiteral("SELECT value FROM json_each(?)"), {jsonKeyList(whole)});
        QList<qint64> back;
        while (r.next())
            back << r.integer(0);
        EXPECT_EQ(back, whole);
    }
    SqlRows r(Db::get(conn), QStringLiteral("SELECT value FROM json_each(?)"), {jsonKeyList(numbers)});
    qsizetype i = 0;
    for (; r.next(); ++i)
        EXPECT_TRUE(i < numbers.size() && r.real(0) == numbers.at(i)) << i;  // -0 reads back as 0
    EXPECT_EQ(i, numbers.size());
}

// What runs after commit sees the rows stored and no transaction open; a joined scope's callback
// waits for the outer commit; a rolled-back or doomed transaction never runs it.
TEST_F(TransactionScopeTest, AfterCommitRunsOnlyOnceTheOuterCommitHasStoredTheRows) {
    QStringList seen;
    const auto note = [&](const QString& what) {
        return [&, what] { seen << QStringLiteral("%1:%2:%3").arg(what).arg(count()).arg(open() ? "open" : "closed"); };
    };
    // No transaction: at once.
    Transaction::afterCommit(Db::get(conn), note(QStringLiteral("now")));
    EXPECT_EQ(seen, QStringList{"now:0:closed"});

    seen.clear();
    {
        Transaction outer(conn);
        add(1);
        {
            Transaction inner(conn);
            add(2);
            Transaction::afterCommit(Db::get(conn), note(QStringLiteral("inner")));
            inner.commit();
        }
        EXPECT_TRUE(seen.isEmpty()) << "an inner commit stores nothing yet";
        Transaction::afterCommit(Db::get(conn), note(QStringLiteral("outer")));
        outer.commit();
    }
    EXPECT_EQ(seen, QStringList({"inner:2:closed", "outer:2:closed"}));

    // Rolled back (the scope ends without commit), and doomed by a failed inner scope.
    seen.clear();
    {
        Transaction tx(conn);
        add(3);
        Transaction::afterCommit(Db::get(conn), note(QStringLiteral("rolled back")));
    }
    {
        Transaction outer(conn);
        try {
            Transaction inner(conn);
            Transaction::afterCommit(Db::get(conn), note(QStringLiteral("doomed")));
            throw std::runtime_error("inner step failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_THROW(outer.commit(), DbError);
    }
    // The next transaction does not inherit the dropped callbacks.
    {
        Transaction tx(conn);
        add(4);
        tx.commit();
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(' ').toStdString();
    EXPECT_EQ(count(), 3);
}

// A callback that throws does not turn a stored save into a failure, nor stop the others.
TEST_F(TransactionScopeTest, AfterCommitFailureLeavesTheSaveStored) {
    int ran = 0;
    {
        Transaction tx(conn);
        add(1);
        Transaction::afterCommit(Db::get(conn), [] { throw std::runtime_error("listener failed"); });
        Transaction::afterCommit(Db::get(conn), [&] { ++ran; });
        EXPECT_NO_THROW(tx.commit());
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(open());
}

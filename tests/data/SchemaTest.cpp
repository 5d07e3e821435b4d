#include "data/Schema.h"
#include "platform/Db.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hv;

TEST(Schema, TemplateHoldsFixedGroupsAndAccounts) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t1"), dir.filePath(QStringLiteral("c.db")));
    schema::createCompanyDatabase(db);
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 50, 51, 99})
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM AccountsGroup WHERE AccountsGroupID=?", {g}).toInt(), 1) << g;
    for (int a : {1, 4, 7, 18, 42, 63, 990, 991})
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM Account WHERE AccountID=?", {a}).toInt(), 1) << a;
    for (const char* t : {"Options", "VoucherNumbering", "FinancialYear", "DBInfo"})
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(t))).toInt(), 1) << t;
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM State").toInt(), 37);
    EXPECT_EQ(scalar(db, "SELECT StateCode FROM State WHERE StateName='Andhra Pradesh'").toString(), "37");
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t1"));
}

TEST(Schema, UpgradeAddsMissingColumnsOnce) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t2"), dir.filePath(QStringLiteral("old.db")));
    // An older company database: Ref without its group and draw columns, no Reminder table.
    exec(db, "CREATE TABLE Ref (RefID REAL, RefNo TEXT, AccountID REAL, RefAmount REAL)");
    exec(db, "INSERT INTO Ref (RefID, RefNo, AccountID, RefAmount) VALUES (1, 'A', 5, 100)");
    exec(db, "CREATE TABLE Voucher (VoucherID INTEGER PRIMARY KEY, TransactionType TEXT)");
    schema::UpdateDatabaseSchema(db);
    EXPECT_TRUE(columnExists(db, "Ref", "DrawNo"));
    EXPECT_TRUE(columnExists(db, "Ref", "AccountsGroupID"));
    EXPECT_TRUE(tableExists(db, "Reminder"));
    // A column declared beside a comment, and a table declared below one, come in as well.
    EXPECT_TRUE(columnExists(db, "Voucher", "EditStamp"));
    EXPECT_TRUE(tableExists(db, "KeyMark"));
    EXPECT_EQ(scalar(db, "SELECT RefAmount FROM Ref WHERE RefID=1").toDouble(), 100.0);
    int cols = scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt();
    schema::UpdateDatabaseSchema(db);  // second opening changes nothing
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM pragma_table_info('Ref')").toInt(), cols);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM Options").toInt(), 1);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t2"));
}

TEST(Schema, UpgradeReportsRealFailure) {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("ro.db"));
    {
        QSqlDatabase db = Db::open(QStringLiteral("schema_t3"), file);
        exec(db, "CREATE TABLE Ref (RefID REAL)");
        db = QSqlDatabase();
        Db::close(QStringLiteral("schema_t3"));
    }
    QSqlDatabase ro = Db::open(QStringLiteral("schema_t3"), file, true);
    EXPECT_THROW(schema::UpdateDatabaseSchema(ro), DbError);
    ro = QSqlDatabase();
    Db::close(QStringLiteral("schema_t3"));
}

TEST(Schema, TextComparesAndSortsWithoutLetterCase) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t4"), dir.filePath(QStringLiteral("c.db")));
    schema::createCompanyDatabase(db);
    EXPECT_EQ(scalar(db, "SELECT AccountID FROM Account WHERE AccountName=?", {"CASH"}).toInt(), 1);
    QStringList names;
    for (const auto& r : rows(db, "SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID IN (1, 99) "
                                  "ORDER BY AccountsGroupName"))
        names << r.value("AccountsGroupName").toString();
    EXPECT_EQ(names, QStringList({"Capital Account", "CUSTOMERS"}));
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t4"));
}

TEST(Schema, UpgradeHashesEveryClearPasswordAndHandsTheMailPasswordOverOnce) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_secrets"), dir.filePath(QStringLiteral("c.db")));
    schema::createCompanyDatabase(db);
    // An older database: users' passwords in clear (one already hashed), the mail password in OT3.
    exec(db, "INSERT INTO Company (CompanyID, CompanyName, OT3) VALUES (1, 'Old Firm', 'mail-secret')");
    exec(db, "INSERT INTO Users (UserID, UserName, UserPosition, Password, Password1) VALUES "
             "(2, 'ADMIN', 'SUPER USER', 'admin1', NULL), (3, 'RAVI', 'OPERATOR', 'ravi1', 'ravi2'), "
             "(4, 'MEENA', 'OPERATOR', 'H:done', ''), (5, 'NOPW', 'OPERATOR', NULL, NULL)");
    int hashed = 0;
    QStringList handedOver;
    schema::ClearSecrets secrets;
    secrets.isHashed = [](const QString& s) { return s.startsWith(QStringLiteral("H:")); };
    secrets.hash = [&](const QString& s) {
        ++hashed;
        return QStringLiteral("H:") + s;
    };
    secrets.keepMailPassword = [&](const QString& s) { handedOver << s; };

    schema::UpdateDatabaseSchema(db, secrets);
    const struct {
        int id;
        const char* password;
        const char* password1;
    } expected[] = {{2, "H:admin1", ""}, {3, "H:ravi1", "H:ravi2"}, {4, "H:done", ""}, {5, "", ""}};
    for (const auto& e : expected) {
        QVariantMap u = firstRow(db, "SELECT Password, Password1 FROM Users WHERE UserID=?", {e.id});
        EXPECT_EQ(u.value("Password").toString(), e.password) << e.id;
        EXPECT_EQ(u.value("Password1").toString(), e.password1) << e.id;
    }
    EXPECT_EQ(hashed, 3);
    EXPECT_EQ(handedOver, QStringList{"mail-secret"});
    EXPECT_TRUE(scalar(db, "SELECT OT3 FROM Company").isNull());

    // A second opening finds nothing left in clear.
    schema::UpdateDatabaseSchema(db, secrets);
    EXPECT_EQ(hashed, 3);
    EXPECT_EQ(handedOver.size(), 1);
    EXPECT_EQ(scalar(db, "SELECT Password FROM Users WHERE UserID=2").toString(), "H:admin1");
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_secrets"));
}

namespace {

// The plan SQLite chooses for a statement, its steps joined in one text.
QString schemaPlanOf(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q = exec(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    return steps.join(QLatin1Char('\n'));
}

}  // namespace

TEST(Schema, UpgradeGivesAnOlderFileTheCaseReceiptsIndexForTheReceiptsSumOnly) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t5"), dir.filePath(QStringLiteral("old.db")));
    // An older company file with receipts and instalments but without the receipts index.
    schema::createCompanyDatabase(db);
    exec(db, "DROP INDEX ixRefCaseReceipts");
    exec(db, "INSERT INTO Ref (RefID, Method, ON6, RefAmount, DueDate) VALUES (1, 'New Ref', NULL, 500, '2024-05-01'), "
             "(1, 'Adjustment', 7, 200, NULL), (1, 'Adjustment', 7, 300, NULL)");
    schema::UpdateDatabaseSchema(db);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ixRefCaseReceipts'").toInt(), 1);
    // The receipts of every case summed by case read the index alone; the instalments falling due
    // in a period keep their due-date index.
    const QString receipts = schemaPlanOf(
        db, QStringLiteral("SELECT ON6, SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment' AND ON6 IS NOT NULL GROUP BY ON6"));
    EXPECT_TRUE(receipts.contains(QStringLiteral("COVERING INDEX ixRefCaseReceipts"))) << receipts.toStdString();
    const QString dues = schemaPlanOf(
        db, QStringLiteral("SELECT RefID FROM Ref WHERE Method = 'New Ref' AND DueDate BETWEEN '2024-04-01' AND '2025-03-31'"));
    EXPECT_TRUE(dues.contains(QStringLiteral("ixRefDueList"))) << dues.toStdString();
    EXPECT_EQ(scalar(db, "SELECT SUM(RefAmount) FROM Ref WHERE Method = 'Adjustment' AND ON6 = 7").toDouble(), 500.0);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t5"));
}

TEST(Schema, UpgradeGivesAnOlderFileTheDuesListIndexesInPlaceOfTheNarrowDueIndex) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t6"), dir.filePath(QStringLiteral("old.db")));
    // An older company file: the narrow due-date index, the receipts index without the set-offs'
    // days and receipts, the fined receipts by party.
    schema::createCompanyDatabase(db);
    exec(db, "DROP INDEX ixRefDueList");
    exec(db, "DROP INDEX ixVoucherFines");
    exec(db, "DROP INDEX ixRefSetOffs");
    exec(db, "DROP INDEX ixRefDueSumsOpenLines");
    exec(db, "CREATE INDEX ixRefDueSumsOpen ON RefDueSums(DueDate, RefID, RefNo, RefAmount, VoucherID, AccountID, "
             "EntryDate, AccountName, ReceivedPaise) WHERE Paise <> ReceivedPaise");
    exec(db, "CREATE INDEX ixRefDueCover ON Ref(DueDate, Method, RefID, RefNo, RefAmount, VoucherID, AccountID)");
    exec(db, "CREATE INDEX ixRefAdjusted ON Ref(RefID, RefAmount) WHERE Method = 'Adjustment'");
    exec(db, "CREATE INDEX ixVoucherPenalties ON Voucher(PartyID, TransactionType, BillSundryAmount) WHERE "
             "TransactionType = 'Quick Receipt' AND BillSundryAmount <> 0");
    exec(db, "INSERT INTO Voucher (VoucherID, TransactionType, PartyID, BillSundryAmount) VALUES "
             "(1, 'Quick Receipt', 7, 25), (2, 'Quick Receipt', 7, 0), (3, 'Journal', 7, 40), (4, 'Quick Receipt', 7, 5)");
    exec(db, "INSERT INTO Ref (RefID, Method, RefAmount, EntryDate, VoucherID) VALUES (11, 'New Ref', 500, '2024-05-01', 9), "
             "(11, 'Adjustment', 200, '2024-06-05', 1), (11, 'Adjustment', 300, '2024-07-05', 4)");
    schema::UpdateDatabaseSchema(db);
    const auto indexes = [&db](const char* name) {
        return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?", {QString::fromLatin1(name)})
            .toInt();
    };
    EXPECT_EQ(indexes("ixRefDueList"), 1);
    EXPECT_EQ(indexes("ixRefDueCover"), 0);
    EXPECT_EQ(indexes("ixRefSetOffs"), 1);
    EXPECT_EQ(indexes("ixRefAdjusted"), 0);
    EXPECT_EQ(indexes("ixVoucherFines"), 1);
    EXPECT_EQ(indexes("ixVoucherPenalties"), 0);
    EXPECT_EQ(indexes("ixRefDueSumsOpenLines"), 1);
    EXPECT_EQ(indexes("ixRefDueSumsOpen"), 0);
    // The instalments of a period with every column the dues list shows, from the index alone.
    const QString dues = schemaPlanOf(
        db, QStringLiteral("SELECT RefID, RefNo, DueDate, RefAmount, VoucherID, AccountID, EntryDate, AccountName FROM Ref "
                           "WHERE Method = 'New Ref' AND DueDate BETWEEN '2024-04-01' AND '2025-03-31'"));
    EXPECT_TRUE(dues.contains(QStringLiteral("COVERING INDEX ixRefDueList"))) << dues.toStdString();
    // The open instalments of a period from their kept sums, in the list's order, from the index
    // alone and without sorting them.
    const QString open = schemaPlanOf(
        db, QStringLiteral("SELECT r.RefID, r.RefNo, r.DueDate, r.RefAmount, r.VoucherID, r.AccountID, r.EntryDate, "
                           "r.AccountName, r.ReceivedPaise FROM RefDueSums r INDEXED BY ixRefDueSumsOpenLines WHERE "
                           "r.Paise <> r.ReceivedPaise AND r.DueDate BETWEEN '2024-04-01' AND '2025-03-31' ORDER BY "
                           "r.DueDate, r.RefID, r.RefNo, r.RefAmount, r.VoucherID, r.AccountID, r.EntryDate, "
                           "r.AccountName, r.RefRow"));
    EXPECT_TRUE(open.contains(QStringLiteral("COVERING INDEX ixRefDueSumsOpenLines"))) << open.toStdString();
    EXPECT_FALSE(open.contains(QStringLiteral("TEMP B-TREE"))) << open.toStdString();
    // An instalment's set-offs with their days and receipts, and which of those receipts took a
    // fine, each from its index alone: the sum of a column of the rows each finds.
    const auto fromIndexAlone = [&db](const char* index, const QString& sql, const char* column) {
        const QString plan = schemaPlanOf(db, sql);
        EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX ") + QLatin1String(index))) << plan.toStdString();
        return scalar(db, QStringLiteral("SELECT SUM(%1) FROM (%2)").arg(QLatin1String(column), sql)).toDouble();
    };
    EXPECT_EQ(fromIndexAlone("ixRefSetOffs",
                             "SELECT RefID, EntryDate, RefAmount, VoucherID FROM Ref INDEXED BY ixRefSetOffs WHERE "
                             "Method = 'Adjustment' AND RefID IN (SELECT value FROM json_each('[11]'))",
                             "VoucherID"),
              5.0);
    EXPECT_EQ(fromIndexAlone("ixVoucherFines",
                             "SELECT VoucherID, BillSundryAmount FROM Voucher INDEXED BY ixVoucherFines WHERE VoucherID "
                             "IN (SELECT value FROM json_each('[1,2,3,4]')) AND TransactionType = 'Quick Receipt' AND "
                             "BillSundryAmount <> 0",
                             "BillSundryAmount"),
              30.0);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t6"));
}

// A file an older program wrote keeps one clearing date per voucher: the upkeep gives it to each of
// the voucher's lines of a bank (a bank below Bank Accounts too), once. The voucher keeps none, so a
// line whose date the user takes away later is never dated again; the later years hear of nothing,
// for the dates they carry are the same; and the bank's cleared lines are summed from their index.
TEST(Schema, UpgradeGivesEachBankLineItsVouchersClearingDateOnce) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t7"), dir.filePath(QStringLiteral("old.db")));
    schema::createCompanyDatabase(db);
    // As an older program left it: the clearing dates on the vouchers, indexed there.
    exec(db, "DROP INDEX ixLedgerCleared");
    exec(db, "CREATE INDEX ixVoucherCleared ON Voucher(VoucherID, OD2) WHERE OD2 IS NOT NULL");
    exec(db, "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID) "
             "VALUES (401, 'City Banks', 'N', 12)");
    exec(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (501, 'State Bank', 12), "
             "(502, 'City Bank', 401)");
    exec(db, "INSERT INTO Voucher (VoucherID, OD2) VALUES (1, '2024-05-06'), (2, NULL), (3, '2024-06-01')");
    struct Line {
        int voucher;
        int account;
        double amount;
        const char* dc;
    };
    for (const Line& l : {Line{1, 501, 100, "D"}, Line{1, 1, 100, "C"}, Line{2, 501, 50, "C"}, Line{2, 1, 50, "D"},
                          Line{3, 501, 30, "C"}, Line{3, 502, 30, "D"}, Line{3, 1, 0, "D"}})
        exec(db, "INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount, DC) VALUES (?, ?, '2024-05-02', ?, ?)",
             {l.voucher, l.account, l.amount, l.dc});
    exec(db, "UPDATE BooksChange SET Stamp = 7");
    const auto dates = [&db] {
        QStringList out;
        for (QSqlQuery q = exec(db, "SELECT VoucherID, AccountID, IFNULL(OD2, '-') FROM Ledger ORDER BY rowid"); q.next();)
            out << QStringLiteral("%1/%2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
        return out;
    };
    schema::UpdateDatabaseSchema(db);
    const QStringList moved{"1/501 2024-05-06", "1/1 -", "2/501 -", "2/1 -", "3/501 2024-06-01", "3/502 2024-06-01", "3/1 -"};
    EXPECT_EQ(dates(), moved);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM Voucher WHERE OD2 IS NOT NULL").toInt(), 0);
    EXPECT_EQ(scalar(db, "SELECT Stamp FROM BooksChange").toLongLong(), 7);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_master WHERE name = 'ixVoucherCleared'").toInt(), 0);
    // The bank's cleared lines are read from their own index alone.
    const QString cleared = QStringLiteral("SELECT COUNT(*), TOTAL(Amount) FROM Ledger WHERE AccountID = 501 AND "
                                           "OD2 IS NOT NULL AND OD2 <= '2024-05-31'");
    const QString plan = schemaPlanOf(db, cleared);
    EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX ixLedgerCleared"))) << plan.toStdString();
    EXPECT_EQ(scalar(db, cleared).toInt(), 1);
    // A date taken away from a line since stays away when the upkeep runs again.
    exec(db, "UPDATE Ledger SET OD2 = NULL WHERE VoucherID = 3 AND AccountID = 502");
    exec(db, "PRAGMA user_version = 0");
    schema::UpdateDatabaseSchema(db);
    QStringList undone = moved;
    undone[5] = "3/502 -";
    EXPECT_EQ(dates(), undone);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t7"));
}

TEST(Schema, UpgradeGivesAnOlderFileTheLedgerIndexByAccountDateAndVoucher) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_t_lbo"), dir.filePath(QStringLiteral("old.db")));
    // An older company file: the account's covering index with the voucher after the amounts.
    schema::createCompanyDatabase(db);
    exec(db, "DROP INDEX ixLedgerAccountOrder");
    exec(db, "CREATE INDEX ixLedgerAccountBook ON Ledger(AccountID, EntryDate, ON5, Amount1, DC, TranType, Amount, "
             "VoucherID, OT5, OM6, OM7)");
    for (int i = 0; i < 20; ++i)
        exec(db, "INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount, DC) VALUES (?, ?, '2024-05-01', 10, 'D')",
             {i, 5 + i % 3});
    // Its indexes were measured for the planner: the new index is measured too.
    exec(db, "ANALYZE");
    schema::UpdateDatabaseSchema(db);
    const auto indexes = [&db](const char* name) {
        return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?", {QString::fromLatin1(name)})
            .toInt();
    };
    EXPECT_EQ(indexes("ixLedgerAccountOrder"), 1);
    EXPECT_EQ(indexes("ixLedgerAccountBook"), 0);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_stat1 WHERE idx = 'ixLedgerAccountOrder'").toInt(), 1);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_stat1 WHERE idx = 'ixLedgerAccountBook'").toInt(), 0);
    // An account's lines of a period by date and voucher with every column the log book lists, from
    // the index alone and without sorting them.
    const QString plan = schemaPlanOf(
        db, QStringLiteral("SELECT EntryDate, TranType, VoucherID, OT5, OM6, OM7, Amount, DC FROM Ledger "
                           "WHERE AccountID = 5 AND EntryDate BETWEEN '2024-04-01' AND '2025-03-31' "
                           "ORDER BY EntryDate, VoucherID"));
    EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX ixLedgerAccountOrder"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_t_lbo"));

    // A file never measured is not measured by the upgrade either.
    QSqlDatabase plain = Db::open(QStringLiteral("schema_t_lbo2"), dir.filePath(QStringLiteral("plain.db")));
    schema::createCompanyDatabase(plain);
    exec(plain, "DROP INDEX ixLedgerAccountOrder");
    exec(plain, "CREATE INDEX ixLedgerAccountBook ON Ledger(AccountID, EntryDate, ON5, Amount1, DC, TranType, Amount, "
                "VoucherID, OT5, OM6, OM7)");
    schema::UpdateDatabaseSchema(plain);
    EXPECT_EQ(scalar(plain, "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'").toInt(), 0);
    EXPECT_EQ(scalar(plain, "SELECT count(*) FROM sqlite_master WHERE name = 'ixLedgerAccountBook'").toInt(), 0);
    plain = QSqlDatabase();
    Db::close(QStringLiteral("schema_t_lbo2"));
}

TEST(Schema, AFileTheUpkeepBroughtUpToDateIsOnlyReadUntilItsSchemaOrKeptRowsChange) {
    // What is done to a file after the upkeep finished with it, and a count that is above 0 once
    // the upkeep has put it right again.
    const struct {
        const char* change;
        const char* putRight;
    } cases[] = {
        {"DROP INDEX ixRefAccount", "SELECT count(*) FROM sqlite_master WHERE name = 'ixRefAccount'"},
        {"DROP TRIGGER trLedgerDaysInsert", "SELECT count(*) FROM sqlite_master WHERE name = 'trLedgerDaysInsert'"},
        {"ALTER TABLE Ref RENAME COLUMN DrawName TO DrawTitle",
         "SELECT count(*) FROM pragma_table_info('Ref') WHERE name = 'DrawName'"},
        {"DELETE FROM LedgerDays", "SELECT count(*) FROM LedgerDays"},
        {"DELETE FROM RefDueSums", "SELECT count(*) FROM RefDueSums"},
        {"DELETE FROM Options", "SELECT count(*) FROM Options"},
        {"DELETE FROM SchemaMark", "SELECT count(*) FROM SchemaMark WHERE Cookie IS NOT NULL"},
        {"PRAGMA user_version = 7", "SELECT user_version <> 7 FROM pragma_user_version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c.db"));
        QSqlDatabase db = Db::open(QStringLiteral("schema_mark"), file);
        QSqlDatabase other = Db::open(QStringLiteral("schema_mark_other"), file);
        schema::createCompanyDatabase(db);
        exec(db, "INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount, DC, Amount1, TranType) "
                 "VALUES (1, 1, '2024-05-01', 10, 'D', 10, 'Journal')");
        exec(db, "INSERT INTO Ref (RefID, Method, AccountID, RefAmount, DueDate) VALUES (1, 'New Ref', 1, 100, '2024-06-01')");
        schema::UpdateDatabaseSchema(db);
        const auto written = [&other] { return scalar(other, "PRAGMA data_version").toLongLong(); };

        // Up to date: the opening reads and writes nothing.
        const qint64 before = written();
        schema::UpdateDatabaseSchema(db);
        EXPECT_EQ(written(), before);

        exec(db, c.change);
        const qint64 changed = written();
        schema::UpdateDatabaseSchema(db);
        EXPECT_NE(written(), changed);
        EXPECT_GT(scalar(db, c.putRight).toInt(), 0);
        // and the next opening is only a read again
        const qint64 after = written();
        schema::UpdateDatabaseSchema(db);
        EXPECT_EQ(written(), after);

        db = QSqlDatabase();
        other = QSqlDatabase();
        Db::close(QStringLiteral("schema_mark"));
        Db::close(QStringLiteral("schema_mark_other"));
    }
}

// The voucher ids that lines name without a voucher row are kept whoever writes the lines and the
// vouchers: every such id is in the table (the log book's reader trusts every other whole id to
// name a voucher), and an id whose voucher comes back leaves it. An older file gets the whole set
// counted from its lines.
TEST(Schema, LedgerVoucherGapsHoldEveryIdTheLinesNameWithoutAVoucher) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_gaps"), dir.filePath(QStringLiteral("c.db")));
    schema::createCompanyDatabase(db);
    const auto gaps = [&] {
        QList<qint64> out;
        QSqlQuery q = exec(db, "SELECT VoucherID FROM LedgerVoucherGaps ORDER BY VoucherID");
        while (q.next())
            out << q.value(0).toLongLong();
        return out;
    };
    const auto line = [&](const QVariant& voucher) {
        exec(db, "INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount, DC) VALUES (?, 5, '2024-06-01', 1, 'D')",
             {voucher});
    };
    exec(db, "INSERT INTO Voucher (VoucherID) VALUES (1), (2), (3), (4)");
    line(1);
    line(2.0);
    line(10);       // written before its voucher
    line(11);       // never has one
    line(12.5);     // no whole number: names no voucher, and is no gap to keep
    line("x13");
    line(QVariant());
    EXPECT_EQ(gaps(), (QList<qint64>{10, 11}));
    exec(db, "INSERT INTO Voucher (VoucherID) VALUES (10)");
    EXPECT_EQ(gaps(), (QList<qint64>{11}));
    exec(db, "DELETE FROM Voucher WHERE VoucherID IN (2, 3)");  // 3 names no line
    EXPECT_EQ(gaps(), (QList<qint64>{2, 11}));
    exec(db, "UPDATE Voucher SET VoucherID = 20 WHERE VoucherID = 1");
    EXPECT_EQ(gaps(), (QList<qint64>{1, 2, 11}));
    exec(db, "UPDATE Voucher SET VoucherID = 2 WHERE VoucherID = 4");
    EXPECT_EQ(gaps(), (QList<qint64>{1, 11}));
    exec(db, "UPDATE Ledger SET VoucherID = 30 WHERE VoucherID = 2");
    EXPECT_EQ(gaps(), (QList<qint64>{1, 11, 30}));
    exec(db, "INSERT OR REPLACE INTO Voucher (VoucherID) VALUES (30)");
    EXPECT_EQ(gaps(), (QList<qint64>{1, 11}));

    // A file the triggers did not keep: its gaps are counted from its lines at the next upkeep.
    exec(db, "DELETE FROM LedgerVoucherGaps");
    exec(db, "INSERT INTO LedgerVoucherGaps VALUES (99)");
    exec(db, "DROP TRIGGER trVoucherGapsVoucherDelete");
    exec(db, "DELETE FROM Voucher WHERE VoucherID = 10");
    schema::UpdateDatabaseSchema(db);
    EXPECT_EQ(gaps(), (QList<qint64>{1, 10, 11}));
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_master WHERE name = 'trVoucherGapsVoucherDelete'").toInt(), 1);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_gaps"));
}

// The books' change stamp moves with every column of a voucher or a draw membership changed alone,
// but for the copies of an account's name and groups, which only the account's rename and the
// group's save write: those are heard once, from the account's own row. A column added to either
// table without the stamp following it fails here. A row written again with the values it holds
// moves nothing; a name changed in letter case only is a change.
TEST(Schema, EveryCarriedColumnChangedStampsTheBooksAndNothingElseDoes) {
    QTemporaryDir dir;
    QSqlDatabase db = Db::open(QStringLiteral("schema_stamp"), dir.filePath(QStringLiteral("c.db")));
    schema::createCompanyDatabase(db);
    exec(db, "INSERT INTO Voucher (VoucherID, TransactionType, AccountID, AccountName) VALUES (1, 'Payment', 1, 'Cash')");
    exec(db, "INSERT INTO Ref1 (RefID, DrawNo, AccountID, AccountName, SubType) VALUES (-1, 5, 1, 'Cash', 'Active')");
    const auto stampMoves = [&](const QString& sql) {
        exec(db, "UPDATE BooksChange SET Stamp = 7");
        exec(db, sql);
        return scalar(db, "SELECT Stamp FROM BooksChange").toLongLong() != 7;
    };
    const QStringList copies{"AccountName", "PartyName", "AccountsGroupID", "AccountsGroupName", "UnderGroupID",
                             "UnderGroupName"};
    for (const char* table : {"Voucher", "Ref1"}) {
        SCOPED_TRACE(table);
        QStringList columns;
        for (QSqlQuery q = exec(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)); q.next();)
            columns << q.value(0).toString();
        ASSERT_GT(columns.size(), 70);
        for (const QString& c : columns) {
            EXPECT_FALSE(stampMoves(QStringLiteral("UPDATE %1 SET \"%2\" = \"%2\"").arg(table, c))) << c.toStdString();
            EXPECT_EQ(stampMoves(QStringLiteral("UPDATE %1 SET \"%2\" = IFNULL(\"%2\", 0) + 1").arg(table, c)),
                      !copies.contains(c))
                << c.toStdString();
        }
    }
    struct Write {
        const char* sql;
        bool moves;
    } const writes[] = {
        {"UPDATE Account SET AccountName = 'Cash In Hand' WHERE AccountID = 1", true},
        {"UPDATE Account SET AccountName = 'CASH IN HAND' WHERE AccountID = 1", true},
        {"UPDATE Account SET AccountName = 'CASH IN HAND', OpBal = OpBal, DC = DC, OpBal1 = OpBal1, "
         "AccountsGroupID = AccountsGroupID, mobile = '9800000000' WHERE AccountID = 1", false},
        {"UPDATE Account SET Email = 'x@y' WHERE AccountID = 1", false},
        {"UPDATE Account SET OpBal = 500, DC = 'D' WHERE AccountID = 1", true},
        {"UPDATE Account SET OpBal = 500.0 WHERE AccountID = 1", false},
        {"UPDATE Account SET DC = 'C' WHERE AccountID = 1", true},
        {"UPDATE Account SET AccountsGroupID = 99 WHERE AccountID = 1", true},
        {"UPDATE AccountsGroup SET UnderGroupID = UnderGroupID, PrimaryGroup = PrimaryGroup, "
         "AccountsGroupName = 'Renamed Group' WHERE AccountsGroupID = 99", false},
        {"UPDATE AccountsGroup SET UnderGroupID = 11 WHERE AccountsGroupID = 99", true},
        {"UPDATE FinancialYear SET StartDate = StartDate, EndDate = EndDate", false},
        {"UPDATE FinancialYear SET EndDate = '2030-03-31'", true},
        {"INSERT INTO Ref1 (RefID, DrawNo, AccountID, SubType) VALUES (-2, 6, 1, 'Active')", true},
        {"DELETE FROM Ref1 WHERE RefID = -2", true},
        {"DELETE FROM Ref1 WHERE RefID = -99", false},
        {"INSERT INTO CarriedBankLine (LineID, AccountID, Amount, DC) VALUES (1, 1, 100, 'D')", false},
        {"UPDATE CarriedBankLine SET OD2 = NULL WHERE LineID = 1", false},
        {"UPDATE CarriedBankLine SET OD2 = '2025-04-10' WHERE LineID = 1", true},
        {"UPDATE CarriedBankLine SET OD2 = '2025-04-10' WHERE LineID = 1", false},
        {"INSERT INTO Ledger (VoucherID, AccountID, Amount, DC) VALUES (1, 1, 100, 'D')", false},
        {"UPDATE Ledger SET OD2 = '2024-05-10' WHERE VoucherID = 1", true},
        {"UPDATE Ledger SET OD2 = '2024-05-10' WHERE VoucherID = 1", false},
        {"UPDATE Ledger SET OD2 = NULL WHERE VoucherID = 1", true},
    };
    for (const Write& w : writes)
        EXPECT_EQ(stampMoves(QString::fromUtf8(w.sql)), w.moves) << w.sql;
    exec(db, "UPDATE BooksChange SET Stamp = 7");
    schema::moveBooksStamp(db);
    EXPECT_NE(scalar(db, "SELECT Stamp FROM BooksChange").toLongLong(), 7);
    db = QSqlDatabase();
    Db::close(QStringLiteral("schema_stamp"));
}

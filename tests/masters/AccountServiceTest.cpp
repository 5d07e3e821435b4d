/*
 * Saves, changes and deletes accounts in a test database, then reads the rows back by SQL to check
 * what was really stored. Most tests build an AccountRecord with record() and hand it to
 * saveAccount with membership lines and attachments; an id of 0 adds an account, another id
 * changes that one. A rule that forbids the save arrives as MasterRefusal and a database failure
 * as DbError, and both must leave the rows as they were. Literal keys such as 992 or -1 hold only
 * while a test starts from the template's content.
 */
#include "AccountTestUtil.h"
#include "app/DataEvents.h"
#include "data/Schema.h"

#include <QSqlDriver>
#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class AccountServiceTest : public AccountsTest {};

// One save with every optional part filled in: two membership lines and five attachment slots, of
// which three are blank. It pins the keys handed out and the columns each part is written to.
TEST_F(AccountServiceTest, NewAccountKeysMembershipsAndAttachments) {
    // the template's largest account key is 991
    const qint64 id = newAccount("Ravi", "CUSTOMERS",
                                 {{0, 7, "Ravi", Amount::fromPaise(50000), "Active"}, {0, 8, "Ravi Jr", Amount::fromPaise(30000), "Close"}},
                                 {{"id.jpg", "/docs/id.jpg"}, {"", ""}, {"", ""}, {"deed.pdf", "/docs/deed.pdf"}, {"", ""}});
    // A new key is the largest one in use plus one: 991 gives 992, and the next save gives 993.
    EXPECT_EQ(id, 992);
    EXPECT_EQ(newAccount("Sunil"), 993);
    EXPECT_EQ(value("SELECT Tag FROM Account WHERE AccountID=992").toString(), "Y");
    EXPECT_EQ(value("SELECT Amount1 FROM Account WHERE AccountID=992").toDouble(), 0.0);

    // Membership keys count down from -1, so descending order returns the lines in the order they
    // were passed.
    const QVector<QVariantMap> memberships = rows(CompanyDb, "SELECT * FROM Ref1 ORDER BY RefID DESC");
    ASSERT_EQ(memberships.size(), 2);
    EXPECT_EQ(memberships[0]["RefID"].toInt(), -1);
    EXPECT_EQ(memberships[1]["RefID"].toInt(), -2);
    const QVariantMap& m = memberships[0];
    // The one draw number of a line, 7, is written to three columns, and all of them have to
    // agree.
    EXPECT_EQ(m["DrawNo"].toDouble(), 7);
    EXPECT_EQ(m["RefNo"].toDouble(), 7);
    EXPECT_EQ(m["VchNo"].toDouble(), 7);
    EXPECT_EQ(m["VoucherID"].toInt(), 0);
    EXPECT_EQ(m["TransactionType"].toString(), "Account");
    EXPECT_EQ(m["OT2"].toString(), "Account");
    EXPECT_EQ(m["Method"].toString(), "New Ref");
    EXPECT_EQ(m["AccountID"].toInt(), 992);
    EXPECT_EQ(m["AccountName"].toString(), "Ravi");
    // The line was given as 50000 paise and is stored in rupees, so 500.
    EXPECT_EQ(m["RefAmount"].toDouble(), 500);
    EXPECT_EQ(m["SubType"].toString(), "Active");
    // The membership row carries its own copy of the account's group and parent group: CUSTOMERS
    // is 99 and sits under Sundry Debtors, 16.
    EXPECT_EQ(m["AccountsGroupID"].toInt(), 99);
    EXPECT_EQ(m["AccountsGroupName"].toString(), "CUSTOMERS");
    EXPECT_EQ(m["UnderGroupID"].toInt(), 16);
    EXPECT_EQ(m["UnderGroupName"].toString(), "Sundry Debtors");
    EXPECT_EQ(memberships[1]["DrawName"].toString(), "Ravi Jr");
    EXPECT_EQ(memberships[1]["SubType"].toString(), "Close");

    // Blank slots store no row, but the others keep their slot number in ON1. The files sat in
    // slots 0 and 3 of five, so the rows hold 0 and 3, not 0 and 1.
    const QVector<QVariantMap> files = rows(CompanyDb, "SELECT * FROM Barcode ORDER BY ON1");
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0]["ON1"].toInt(), 0);
    EXPECT_EQ(files[1]["ON1"].toInt(), 3);
    EXPECT_EQ(files[1]["OT1"].toString(), "deed.pdf");
    EXPECT_EQ(files[1]["OM1"].toString(), "/docs/deed.pdf");
    EXPECT_EQ(files[1]["ItemId"].toInt(), 992);
    // ON5 tells the account's own attachments (1) from other files filed under the same ItemId
    // (0). Update and delete both depend on it.
    EXPECT_EQ(files[1]["ON5"].toInt(), 1);
}

// An opening balance as entered, with the side chosen, and what the row should then hold: the
// letter in DC and the signed amount in OpBal1.
struct SignCase {
    double opBal;
    bool debit;
    const char* dc;
    double signedBal;
};

// OpBal keeps the size, DC the side, and OpBal1 the signed value, positive for debit and negative
// for credit. 500 on the credit side gives 500, "C" and -500. 12.345 is rounded to paise first, so
// it is stored as 12.35 and -12.35.
TEST_F(AccountServiceTest, OpeningBalanceSignRule) {
    const SignCase cases[] = {{500, false, "C", -500}, {500, true, "D", 500}, {0, true, "D", 0}, {12.345, false, "C", -12.35}};
    int n = 0;
    for (const SignCase& c : cases) {
        // A used name is refused, so each case needs a name of its own.
        AccountRecord r = record(QStringLiteral("Party %1").arg(++n));
        r.opBal = Amount::fromStored(c.opBal);
        r.debit = c.debit;
        const qint64 id = saveAccount(r, {}, {}).id;
        const QVariantMap row = firstRow(CompanyDb, "SELECT OpBal, DC, OpBal1 FROM Account WHERE AccountID=?", {id});
        EXPECT_DOUBLE_EQ(row["OpBal"].toDouble(), std::abs(c.signedBal)) << n;
        EXPECT_EQ(row["DC"].toString(), c.dc) << n;
        EXPECT_DOUBLE_EQ(row["OpBal1"].toDouble(), c.signedBal) << n;
    }
}

// The save the account window and the address book's sheet use refuses an opening below zero
// whichever side it names, naming the account: nothing is stored.
TEST_F(AccountServiceTest, ANegativeOpeningIsRefusedOnEitherSide) {
    for (const bool debit : {true, false}) {
        AccountRecord r = record(QStringLiteral("Ravi"));
        r.opBal = Amount::fromPaise(-30000);
        r.debit = debit;
        try {
            saveAccount(r, {}, {});
            // Reached only when no refusal was thrown, so a save that goes through fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const MasterRefusal& e) {
            // -30000 paise appear in the message as -300.00, and the text is the same for debit
            // and credit.
            EXPECT_EQ(e.text(), "Opening Balance of Ravi can't be negative (Op. Bal. -300.00). Nothing has been saved.");
        }
        EXPECT_EQ(value("SELECT COUNT(*) FROM Account WHERE AccountName = 'Ravi'").toInt(), 0);
    }
}

// A group name as passed to the save, and the group and parent ids and parent name expected on the
// account's row.
struct ParentCase {
    const char* group;
    qint64 groupId;
    qint64 underId;
    const char* underName;
};

// The parent columns follow a rule with exceptions. A sub-group gives its parent, a primary group
// gives itself, 16 and 17 give themselves, and 15 and 31 give 0 with an empty name. So CUSTOMERS
// (99) stores 16, while Stock-in-hand stores 0.
TEST_F(AccountServiceTest, ParentGroupColumnsByKindOfGroup) {
    saveGroup({"Village Debtors", false, "Sundry Debtors", false});
    // The key of the new group is assigned by the save, so it is read back rather than written
    // into the table of cases.
    const qint64 village = value("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName='Village Debtors'").toLongLong();
    const ParentCase cases[] = {
        {"Sundry Debtors", 16, 16, "Sundry Debtors"},      // 16 and 17: the group itself
        {"Sundry Creditors", 17, 17, "Sundry Creditors"},
        {"Stock-in-hand", 15, 0, ""},                       // 15 and 31: no parent
        {"Closing Stock", 31, 0, ""},
        {"Fixed Assets", 4, 4, "Fixed Assets"},             // a primary group: itself
        {"CUSTOMERS", 99, 16, "Sundry Debtors"},            // a sub-group: its parent
        {"cash-in-hand", 11, 6, "Current Assets"},          // the group's name in other letter case
        {"Village Debtors", village, 16, "Sundry Debtors"},
    };
    int n = 0;
    for (const ParentCase& c : cases) {
        const AccountSaveResult r = saveAccount(record(QStringLiteral("P%1").arg(++n), c.group), {}, {});
        const QVariantMap row =
            firstRow(CompanyDb, "SELECT AccountsGroupID, UnderGroupID, UnderGroupName FROM Account WHERE AccountID=?", {r.id});
        EXPECT_EQ(row["AccountsGroupID"].toLongLong(), c.groupId) << c.group;
        EXPECT_EQ(row["UnderGroupID"].toLongLong(), c.underId) << c.group;
        EXPECT_EQ(row["UnderGroupName"].toString(), c.underName) << c.group;
        // The save also returns the parent it worked out, which has to agree with the column it
        // stored.
        EXPECT_EQ(r.parent.id, c.underId);
    }
}

// Other tables hold copies of an account's name and groups, so changing the account means
// rewriting those copies by account id. One save here changes both the name and the group, and a
// second account in the same tables shows that the rewrite stays with its own rows.
TEST_F(AccountServiceTest, RenameAndRegroupReachLedgerRefAndVoucher) {
    const qint64 id = newAccount("Ramesh");
    const qint64 other = newAccount("Suresh");
    ledgerLine(1, id, "Ramesh", "2024-05-01", 100);
    ledgerLine(1, other, "Suresh", "2024-05-01", -100);
    insertRow(CompanyDb, "Ref", {{"RefID", 1}, {"AccountID", id}, {"AccountName", "Ramesh"}, {"Method", "New Ref"},
                                 {"AccountsGroupID", 99}, {"AccountsGroupName", "CUSTOMERS"}});
    // The account stands in a different role in each voucher: as the account in 1, as the party in
    // 2 and as the agent in 3. Only the first two roles follow the rename.
    voucher(1, id, "Ramesh", other, "Suresh", QVariant(), "");
    voucher(2, 1, "Cash", id, "Ramesh", QVariant(), "");
    voucher(3, 1, "Cash", other, "Suresh", id, "Ramesh");  // agent
    insertRow(CompanyDb, "LoanMaster", {{"LoanMasterID", 1}, {"LoanMasterName", "Gold"}, {"AccountID", id},
                                        {"AccountName", "Ramesh"}});

    AccountRecord r = record("Ramesh Traders", "Sundry Creditors");
    // Setting the id turns the save into an update. With 0 it would add a second account.
    r.id = id;
    saveAccount(r, {}, {});

    for (const char* table : {"Ledger", "Ref"}) {
        const QVariantMap row = firstRow(CompanyDb, QStringLiteral("SELECT * FROM %1 WHERE AccountID=?").arg(table), {id});
        EXPECT_EQ(row["AccountName"].toString(), "Ramesh Traders") << table;
        EXPECT_EQ(row["AccountsGroupID"].toInt(), 17) << table;
        EXPECT_EQ(row["AccountsGroupName"].toString(), "Sundry Creditors") << table;
        EXPECT_EQ(row["UnderGroupID"].toInt(), 17) << table;
        EXPECT_EQ(row["UnderGroupName"].toString(), "Sundry Creditors") << table;
    }
    EXPECT_EQ(value("SELECT AccountName FROM Voucher WHERE VoucherID=1").toString(), "Ramesh Traders");
    EXPECT_EQ(value("SELECT PartyName FROM Voucher WHERE VoucherID=2").toString(), "Ramesh Traders");
    EXPECT_EQ(value("SELECT BrokerName FROM Voucher WHERE VoucherID=3").toString(), "Ramesh");  // stays as written
    // A loan master has a name of its own beside the account's name, and only the latter follows
    // the rename.
    EXPECT_EQ(value("SELECT LoanMasterName FROM LoanMaster").toString(), "Gold");
    EXPECT_EQ(value("SELECT AccountName FROM LoanMaster").toString(), "Ramesh Traders");
    // the other account's copies are untouched
    EXPECT_EQ(value("SELECT AccountName FROM Ledger WHERE AccountID=?", {other}).toString(), "Suresh");
    EXPECT_EQ(value("SELECT PartyName FROM Voucher WHERE VoucherID=1").toString(), "Suresh");
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {id}).toString(), "Ramesh Traders");
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountID=?", {id}), 1);
}

// The statements a connection runs that read a whole table (SQLite's count of full-scan steps),
// by their text, while the watch lives.
class FullScans {
public:
    // Qt hands out the SQLite handle as a QVariant holding a sqlite3*, so constData() points at
    // that pointer and needs the cast and the dereference. This works only with a connection on
    // Qt's SQLite driver, and the connection must stay open for as long as the watch lives.
    explicit FullScans(const QSqlDatabase& db) : m_db(*static_cast<sqlite3* const*>(db.driver()->handle().constData())) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &FullScans::heard, this);
    }
    // An empty mask and a null callback end the trace. Left in place, it would call back with the
    // address of a destroyed object.
    ~FullScans() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // The connection holds this object's address, so a copy would hear nothing, and its destructor
    // would switch off the trace of the original.
    FullScans(const FullScans&) = delete;
    FullScans& operator=(const FullScans&) = delete;
    // SQL text as prepared, with its placeholders and without the bound values.
    QStringList statements;

private:
    // SQLite calls this when a statement finishes, passing the registered object and the
    // statement. It has to be static to fit a C callback, hence the object comes in as a void
    // pointer.
    static int heard(unsigned, void* self, void* stmt, void*) {
        auto* s = static_cast<sqlite3_stmt*>(stmt);
        // The counter rises with each step forward in a full table scan, so any value above 0
        // means a table was read that way. The last argument, 0, reads the counter without
        // resetting it.
        if (sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) > 0)
            static_cast<FullScans*>(self)->statements << QString::fromUtf8(sqlite3_sql(s));
        return 0;
    }
    sqlite3* m_db;
};

// A rename finds the vouchers holding the account's name through an index of their account, in a
// file made before that index too (the upkeep adds it): no statement of the save reads every voucher.
TEST_F(AccountServiceTest, ARenameFindsTheVouchersOfTheAccountWithoutReadingEveryVoucher) {
    // Dropping the index puts the file in the state of one made before it existed. The schema
    // update then has to bring it back before the rename is measured.
    exec(db(), "DROP INDEX ixVoucherAccount");
    schema::UpdateDatabaseSchema(db());
    EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='ixVoucherAccount'"), 1);
    const qint64 id = newAccount("Ramesh");
    const qint64 other = newAccount("Suresh");
    // Of 300 vouchers, 100, 200 and 300 have the account as account, and 50, 100, 150, 200, 250
    // and 300 have it as party. That gives 3 and 6, and the three of the first set are also in the
    // second.
    for (int v = 1; v <= 300; ++v)
        voucher(v, v % 100 == 0 ? id : other, v % 100 == 0 ? "Ramesh" : "Suresh", v % 50 == 0 ? id : other,
                v % 50 == 0 ? "Ramesh" : "Suresh", QVariant(), "");
    // It has to come after the rows are in, as it records how they are spread. Two ids filling 300
    // vouchers make the account column look like a poor filter, which is when the planner may be
    // tempted to scan.
    exec(db(), "ANALYZE");  // as a busy file's statistics would stand
    AccountRecord r = record("Ramesh Traders");
    r.id = id;
    QStringList voucherScans;
    {
        // The watch covers the save alone. The block ends it before the counts below, which may
        // read the whole table themselves.
        FullScans scans(db());
        saveAccount(r, {}, {});
        for (const QString& sql : scans.statements)
            if (sql.contains("Voucher"))
                voucherScans << sql;
    }
    // Comparing with an empty list, rather than testing for emptiness, prints the offending SQL
    // when this fails.
    EXPECT_EQ(voucherScans, QStringList());
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE AccountID=? AND AccountName='Ramesh Traders'", {id}), 3);
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE PartyID=? AND PartyName='Ramesh Traders'", {id}), 6);
    // A voucher with the new name in both columns counts once, so the total is 6 and not 9. A
    // higher number would mean that other vouchers were renamed too.
    EXPECT_EQ(count("SELECT count(*) FROM Voucher WHERE 'Ramesh Traders' IN (AccountName, PartyName)"), 6);
}

// An update may write only the columns the record has fields for. The others are given values by
// SQL first, and must come through the second save unchanged.
TEST_F(AccountServiceTest, UpdateKeepsTheColumnsTheWindowDoesNotEdit) {
    AccountRecord r = record("Mohan");
    r.ifsc = "SBIN0000001";
    r.branch = "Camp";
    r.additional[0] = "first";
    r.additional[8] = "ninth";
    r.additional[9] = "tenth";
    r.birthday = "01-01-1980";
    const qint64 id = saveAccount(r, {}, {}).id;
    // These are set behind the writer's back because the test has no record field through which to
    // pass them. Anniversary is the exception: the record gets the same value before the save.
    exec(CompanyDb,
         "UPDATE Account SET MyOpBal=75, DC1='C', MyOpBal1=-75, Amount1=1234.5, CSTNo='CST1', TINNo='TIN1', "
         "CreditDaysSale=30, ON4=9, Anniversary='02-02-2000' WHERE AccountID=?",
         {id});

    // The same record is used again, so it still carries the birthday, IFSC, branch and additional
    // fields of the first save. A freshly built one would pass them as blank.
    r.id = id;
    r.address = "New Street";
    r.anniversary = "02-02-2000";
    saveAccount(r, {}, {});
    const QVariantMap row = firstRow(CompanyDb, "SELECT * FROM Account WHERE AccountID=?", {id});
    EXPECT_EQ(row["address"].toString(), "New Street");
    EXPECT_EQ(row["MyOpBal"].toDouble(), 75);
    EXPECT_EQ(row["DC1"].toString(), "C");
    EXPECT_EQ(row["MyOpBal1"].toDouble(), -75);
    EXPECT_EQ(row["Amount1"].toDouble(), 0.0);  // the cached balance is counted again: no opening, no lines
    EXPECT_EQ(row["CSTNo"].toString(), "CST1");
    EXPECT_EQ(row["TINNo"].toString(), "TIN1");
    EXPECT_EQ(row["CreditDaysSale"].toDouble(), 30);
    EXPECT_EQ(row["ON4"].toDouble(), 9);
    EXPECT_EQ(row["Birthday"].toString(), "01-01-1980");
    EXPECT_EQ(row["Anniversary"].toString(), "02-02-2000");
    // The additional fields do not run through the columns in one piece: the first goes to OT12,
    // but OT25 and OT26 belong to IFSC and branch, so the ninth and tenth go to OT27 and OT28.
    EXPECT_EQ(row["OT12"].toString(), "first");
    EXPECT_EQ(row["OT25"].toString(), "SBIN0000001");  // IFSC and branch keep their own columns
    EXPECT_EQ(row["OT26"].toString(), "Camp");
    EXPECT_EQ(row["OT27"].toString(), "ninth");        // additional fields 9 and 10
    EXPECT_EQ(row["OT28"].toString(), "tenth");
}

// Names are compared without regard to letter case or outer blanks, and an account does not clash
// with itself. The cases run in order on one database, so the later ones meet the names stored by
// the earlier ones.
TEST_F(AccountServiceTest, DuplicateNamesAreRefusedOnNewAndOnUpdate) {
    const qint64 ramesh = newAccount("RAMESH");
    const qint64 suresh = newAccount("Suresh");
    const int before = count("SELECT count(*) FROM Account");
    struct Case {
        const char* name;
        // 0 adds an account; any other id renames that account.
        qint64 id;
        bool refused;
    } cases[] = {
        {"ramesh", 0, true},        // a new account, other letter case
        {"Ramesh", suresh, true},   // another account renamed to a used name
        {"ramesh", ramesh, false},  // the account itself in other letter case
        {"Ram%", 0, false},         // wildcards are plain characters
        {"O'Brien", 0, false},      // so is the apostrophe
        {"Suresh ", 0, true},       // a blank after a used name is the same name
        {" RAMESH", suresh, true},  // and before it
        {"  Mahesh  ", 0, false},   // a new name is stored without its blanks
    };
    for (const Case& c : cases) {
        AccountRecord r = record(c.name);
        r.id = c.id;
        if (c.refused) {
            try {
                saveAccount(r, {}, {});
                ADD_FAILURE() << c.name;
            } catch (const MasterRefusal& e) {
                EXPECT_EQ(e.text(), "Master Already Exits");
            }
        } else {
            EXPECT_NO_THROW(saveAccount(r, {}, {})) << c.name;
        }
    }
    // Three cases add a row: "Ram%", "O'Brien" and "Mahesh". The accepted "ramesh" only respells
    // an existing account.
    EXPECT_EQ(count("SELECT count(*) FROM Account"), before + 3);
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountName = 'Mahesh'"), 1);
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {suresh}).toString(), "Suresh");
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {ramesh}).toString(), "ramesh");
    EXPECT_TRUE(accountNameExists("o'brien"));
    // "Ram%" is stored by now and has four characters, so a pattern match on "Ram_" would find it.
    // False shows that the underscore is compared as a plain character.
    EXPECT_FALSE(accountNameExists("Ram_"));
}

// The group is looked up by name, and a name that matches none stops the save before an account
// row is left behind. The message has to mention the group that was asked for.
TEST_F(AccountServiceTest, UnknownGroupIsRefusedAndWritesNothing) {
    const int before = count("SELECT count(*) FROM Account");
    try {
        saveAccount(record("Nobody", "No Such Group"), {}, {});
        ADD_FAILURE();
    } catch (const MasterRefusal& e) {
        EXPECT_TRUE(e.text().contains("No Such Group"));
    }
    EXPECT_EQ(count("SELECT count(*) FROM Account"), before);
}

// The save touches several tables, so it must be one transaction. The triggers make the membership
// write fail, and every other change of the same save then has to be undone with it.
TEST_F(AccountServiceTest, FailedSaveLosesNothing) {
    const qint64 id = newAccount("Ramesh", "CUSTOMERS", {{0, 5, "Ramesh", Amount::fromPaise(10000), "Active"}}, {{"a.jpg", "/a.jpg"}});
    ledgerLine(1, id, "Ramesh", "2024-05-01", 100);
    voucher(1, 1, "Cash", id, "Ramesh", QVariant(), "");
    // the last write of the save fails (a kept membership is changed in place, a new one inserted)
    exec(CompanyDb, "CREATE TRIGGER failRef1 BEFORE INSERT ON Ref1 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    exec(CompanyDb, "CREATE TRIGGER failRef1Kept BEFORE UPDATE ON Ref1 BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    AccountRecord r = record("Ramesh Kumar", "Sundry Creditors");
    r.id = id;
    r.address = "changed";
    // The membership is passed with its key -1, so it counts as a kept line and meets the update
    // trigger. The empty attachment list would also have removed a.jpg.
    EXPECT_THROW(saveAccount(r, {{-1, 5, "Ramesh", Amount::fromPaise(20000), "Active"}}, {}), DbError);

    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {id}).toString(), "Ramesh");
    EXPECT_TRUE(value("SELECT address FROM Account WHERE AccountID=?", {id}).toString().isEmpty());
    EXPECT_EQ(value("SELECT AccountName FROM Ledger WHERE AccountID=?", {id}).toString(), "Ramesh");
    // The ledger line was written without a group, which reads as 0. A surviving change would show
    // 17, Sundry Creditors.
    EXPECT_EQ(value("SELECT AccountsGroupID FROM Ledger WHERE AccountID=?", {id}).toInt(), 0);
    EXPECT_EQ(value("SELECT PartyName FROM Voucher WHERE VoucherID=1").toString(), "Ramesh");
    // Still 100, from the 10000 paise first saved, and not the 200 of the failed save.
    EXPECT_EQ(value("SELECT RefAmount FROM Ref1 WHERE AccountID=?", {id}).toDouble(), 100);
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=?", {id}), 1);

    // a new account that fails leaves no row behind
    const int before = count("SELECT count(*) FROM Account");
    // Here the new line meets the insert trigger. The account itself must not stay behind without
    // its membership.
    EXPECT_THROW(newAccount("Fresh", "CUSTOMERS", {{0, 9, "Fresh", Amount::fromPaise(10000), "Active"}}), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM Account"), before);
}

// Membership keys are unique over the whole table, not per account. Kept lines keep their key
// whatever their place in the list, and a new line needs a key that no account holds.
TEST_F(AccountServiceTest, MembershipKeysStayUniqueAcrossAnUpdate) {
    // A holds -1 and -2, B holds -3
    const qint64 a = newAccount("A", "CUSTOMERS", {{0, 1, "A", Amount::fromPaise(10000), "Active"}, {0, 2, "A", Amount::fromPaise(10000), "Active"}});
    newAccount("B", "CUSTOMERS", {{0, 3, "B", Amount::fromPaise(10000), "Active"}});
    AccountRecord r = record("A");
    r.id = a;
    // a new line listed before the kept ones, one kept line changed to "Close"
    saveAccount(r, {{0, 4, "A", Amount::fromPaise(5000), "Active"},
                  {-1, 1, "A", Amount::fromPaise(10000), "Close"},
                  {-2, 2, "A", Amount::fromPaise(10000), "Active"}}, {});
    const QVector<QVariantMap> mine = rows(CompanyDb, "SELECT RefID, DrawNo, SubType FROM Ref1 WHERE AccountID=? ORDER BY DrawNo", {a});
    ASSERT_EQ(mine.size(), 3);
    EXPECT_EQ(mine[0]["RefID"].toInt(), -1);
    EXPECT_EQ(mine[0]["SubType"].toString(), "Close");
    EXPECT_EQ(mine[1]["RefID"].toInt(), -2);
    // Counting within account A alone would give -3, which belongs to B. The new line gets -4.
    EXPECT_EQ(mine[2]["RefID"].toInt(), -4);
    EXPECT_EQ(count("SELECT count(DISTINCT RefID) FROM Ref1"), count("SELECT count(*) FROM Ref1"));
}

// The attachments passed to an update are the full list, not additions: two stored and three
// passed leave three, not five. Files with ON5 = 0 under the same ItemId are outside that list and
// stay.
TEST_F(AccountServiceTest, AnUpdateReplacesTheAttachmentsByTheGrid) {
    const qint64 id = newAccount("Files", "CUSTOMERS", {}, {{"a.jpg", "/a.jpg"}, {"b.jpg", "/b.jpg"}});
    insertRow(CompanyDb, "Barcode", {{"ItemId", id}, {"OT1", "case.pdf"}, {"ON5", 0}});  // a loan case's file
    AccountRecord r = record("Files");
    r.id = id;
    saveAccount(r, {}, {{"a.jpg", "/a.jpg"}, {"b.jpg", "/b.jpg"}, {"c.jpg", "/c.jpg"}});
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=? AND ON5=1", {id}), 3);
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=? AND ON5=0", {id}), 1);
}

// A draw number is taken only while an Active line holds it. Draw 11 is found, draw 12 is Close
// and so free, and draw 13 was not used at all.
TEST_F(AccountServiceTest, ActiveDrawHolderIgnoresClosedRowsAndTheAccountItself) {
    const qint64 a = newAccount("Holder", "CUSTOMERS", {{0, 11, "Holder Name", Amount::fromPaise(10000), "Active"}, {0, 12, "Old", Amount::fromPaise(10000), "Close"}});
    const std::optional<QVariantMap> h = activeDrawHolder(11);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->value("DrawName").toString(), "Holder Name");
    EXPECT_EQ(h->value("AccountName").toString(), "Holder");
    EXPECT_FALSE(activeDrawHolder(12).has_value());
    // The second argument leaves one account out of the search, so an account being edited does
    // not clash with its own draw.
    EXPECT_FALSE(activeDrawHolder(11, a).has_value());
    EXPECT_FALSE(activeDrawHolder(13).has_value());
}

// Each account is used in exactly one place, so each refusal can be traced to one check: an agent
// on a voucher, a ledger line, an opening bill, or a key the program reserves.
TEST_F(AccountServiceTest, InUseChecks) {
    const qint64 agent = newAccount("Agent", "Broker");
    const qint64 party = newAccount("Journal Party");
    const qint64 billed = newAccount("Opening Bills");
    const qint64 free = newAccount("Free");
    voucher(1, 1, "Cash", QVariant(), "", agent, "Agent");
    ledgerLine(2, party, "Journal Party", "2024-05-01", 10);
    insertRow(CompanyDb, "Ref", {{"RefID", 1}, {"AccountID", billed}, {"Method", "New Ref"}});
    const QString transaction = "This Master has been use in Transaction Can't be Deleted";
    struct Case {
        qint64 id;
        // Empty means that the account may be deleted.
        QString text;
    } cases[] = {
        {agent, transaction},
        {party, "This Master has been use in Ledger Can't be Deleted"},
        {billed, transaction},
        {63, "This Account is used by the program itself Can't be Deleted"},  // File Charges
        {free, QString()},
    };
    for (const Case& c : cases) {
        // The check returns its refusal instead of throwing it, and no value means there is no
        // objection.
        std::optional<MasterRefusal> r = accountDeleteRefusal(c.id);
        EXPECT_EQ(r.has_value(), !c.text.isEmpty()) << c.id;
        if (r) {
            EXPECT_EQ(r->text(), c.text);
            EXPECT_EQ(r->title(), "Can't be Delete");
        }
    }
}

TEST_F(AccountServiceTest, DeleteRemovesTheAccountItsMembershipsAndItsAttachmentsOnly) {
    const qint64 id = newAccount("Leaving", "CUSTOMERS",
                                 {{0, 1, "L", Amount::fromPaise(100), "Active"}, {0, 2, "L", Amount::fromPaise(100), "Close"}, {0, 3, "L", Amount::fromPaise(100), "Active"}},
                                 {{"a", "/a"}, {"b", "/b"}});
    const qint64 stays = newAccount("Staying", "CUSTOMERS", {{0, 4, "S", Amount::fromPaise(100), "Active"}}, {{"s", "/s"}});
    // This row shares the ItemId but has ON5 = 0, so it is not one of the account's attachments
    // and must outlive the account.
    insertRow(CompanyDb, "Barcode", {{"ItemId", id}, {"OT1", "case file"}, {"ON5", 0}});
    // deleteAccount is called only after the check has raised no objection. ASSERT ends the test
    // here if it does.
    ASSERT_FALSE(accountDeleteRefusal(id).has_value());
    deleteAccount(id);
    EXPECT_EQ(count("SELECT count(*) FROM Account WHERE AccountID=?", {id}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {id}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=?", {id}), 1);
    EXPECT_EQ(value("SELECT OT1 FROM Barcode WHERE ItemId=?", {id}).toString(), "case file");
    EXPECT_EQ(count("SELECT count(*) FROM Ref1 WHERE AccountID=?", {stays}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Barcode WHERE ItemId=?", {stays}), 1);
}

// The name finds the account, and its id then finds the memberships and attachments. Going by name
// for those as well would pick up rows that only carry a copy of the name.
TEST_F(AccountServiceTest, StoredAccountByNameReadsOnlyItsOwnRows) {
    const qint64 ravi = newAccount("Ravi", "CUSTOMERS", {{0, 1, "Ravi", Amount::fromPaise(10000), "Active"}}, {{"r", "/r"}});
    const qint64 other = newAccount("Other", "CUSTOMERS", {{0, 2, "Other", Amount::fromPaise(10000), "Active"}});
    // a membership of another account that still carries the name "Ravi"
    exec(CompanyDb, "UPDATE Ref1 SET AccountName='Ravi' WHERE AccountID=?", {other});
    // Memberships have keys below zero, so this row must not be listed although its AccountID
    // matches.
    insertRow(CompanyDb, "Ref1", {{"RefID", 5}, {"AccountID", ravi}, {"DrawNo", 9}});  // not a membership (positive id)

    std::optional<StoredAccount> s = storedAccountByName("RAVI");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->id(), ravi);
    ASSERT_EQ(s->draws.size(), 1);
    EXPECT_EQ(s->draws[0]["DrawNo"].toDouble(), 1);
    EXPECT_EQ(s->attachments.size(), 1);
    EXPECT_FALSE(storedAccountByName("Rav%").has_value());
    EXPECT_TRUE(storedAccountById(other).has_value());
    EXPECT_FALSE(storedAccountById(4711).has_value());
}

// The account writer tells others of each saved, changed and removed account once the rows are
// stored; a refused save tells nothing.
TEST_F(AccountServiceTest, ChangeNoticeFollowsTheCommit) {
    QVector<std::pair<qint64, DataEvents::Change>> heard;
    QStringList names;
    // Passed as the context of the connection, so the connection ends with it. The notifier
    // outlives the test and the lambda holds references to the two lists; being declared after
    // them, the listener is destroyed before them.
    QObject listener;
    QObject::connect(&DataEvents::instance(), &DataEvents::accountChanged, &listener,
                     [&](qint64 id, DataEvents::Change change) {
                         heard.push_back({id, change});
                         // Reading the row at the moment of the notice shows what a listener would
                         // find: the new name after a save, and nothing after a delete. A notice
                         // sent too early would show the old name for the rename.
                         names << scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString();
                     });
    const qint64 id = newAccount("Notice Party");
    AccountRecord changed = record("Notice Party Two");
    changed.id = id;
    saveAccount(changed, {}, {});
    // The name differs from the stored one in letter case only, so it is refused. With just three
    // notices expected below, a fourth from this call would fail the test.
    EXPECT_THROW(newAccount("notice party two"), MasterRefusal);  // "Master Already Exits"
    deleteAccount(id);
    using C = DataEvents::Change;
    EXPECT_EQ(heard, (QVector<std::pair<qint64, C>>{{id, C::Saved}, {id, C::Replaced}, {id, C::Removed}}));
    EXPECT_EQ(names, QStringList({"Notice Party", "Notice Party Two", ""}));
}

}  // namespace

// A name changed in letter case only is a new spelling: the copies compare the name as written,
// so every one of them takes it (the name columns ignore case when they compare).
TEST_F(AccountServiceTest, RenameInLetterCaseOnlyReachesEveryCopy) {
    const qint64 id = newAccount("Ramesh Traders");
    const qint64 other = newAccount("Suresh");
    ledgerLine(1, id, "Ramesh Traders", "2024-05-01", 100);
    ledgerLine(1, other, "Suresh", "2024-05-01", -100);
    // The lines carry the account's groups as the posting writer copies them: only the name differs.
    exec(CompanyDb, "UPDATE Ledger SET AccountsGroupID = A.AccountsGroupID, AccountsGroupName = A.AccountsGroupName, "
                    "UnderGroupID = A.UnderGroupID, UnderGroupName = A.UnderGroupName FROM Account A "
                    "WHERE A.AccountID = Ledger.AccountID");
    insertRow(CompanyDb, "Ref", {{"RefID", 1}, {"AccountID", id}, {"AccountName", "Ramesh Traders"},
                                 {"Method", "New Ref"}, {"AccountsGroupID", 99}, {"AccountsGroupName", "CUSTOMERS"}});
    voucher(1, id, "Ramesh Traders", other, "Suresh", QVariant(), "");
    voucher(2, 1, "Cash", id, "Ramesh Traders", QVariant(), "");
    insertRow(CompanyDb, "LoanMaster", {{"LoanMasterID", 1}, {"LoanMasterName", "Gold"}, {"AccountID", id},
                                        {"AccountName", "Ramesh Traders"}});

    AccountRecord r = record("RAMESH traders");
    r.id = id;
    saveAccount(r, {}, {});

    // The names are fetched and compared as QString, which heeds letter case. A comparison inside
    // the SQL would accept the old spelling too.
    const QString stored = QStringLiteral("RAMESH traders");
    EXPECT_EQ(value("SELECT AccountName FROM Account WHERE AccountID=?", {id}).toString(), stored);
    EXPECT_EQ(value("SELECT AccountName FROM Ledger WHERE AccountID=?", {id}).toString(), stored);
    EXPECT_EQ(value("SELECT AccountName FROM Ref WHERE AccountID=?", {id}).toString(), stored);
    EXPECT_EQ(value("SELECT AccountName FROM Voucher WHERE VoucherID=1").toString(), stored);
    EXPECT_EQ(value("SELECT PartyName FROM Voucher WHERE VoucherID=2").toString(), stored);
    EXPECT_EQ(value("SELECT AccountName FROM LoanMaster WHERE LoanMasterID=1").toString(), stored);
    EXPECT_EQ(value("SELECT AccountName FROM Ledger WHERE AccountID=?", {other}).toString(), "Suresh");
}

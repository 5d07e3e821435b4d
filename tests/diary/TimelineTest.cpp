// The activity timeline: logins with activity newest first, each login's rows by entry date,
// a deleted user's login, and the export.
#include "app/LoginState.h"
#include "diary/Timeline.h"
#include "entries/QuickStore.h"
#include "diary/frmTimeline.h"
#include "platform/Db.h"
#include "app/TypedListModel.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

using namespace hv;
using namespace hv::test;

namespace {

// Checks how logins and their logged actions are joined into a timeline, shown in a grid and
// written out as comma-separated text. Each test inserts its own login and action rows, then reads
// them through the query, the window or both. In the grid a login takes a heading row with its
// entries below it, so expected row numbers count headings and entries together. The export works
// from the rows in the grid, so OK has to be clicked before it has something to write.
class TimelineTest : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        // Empties both tables so that the row counts depend only on what a test inserts.
        exec(db(), "DELETE FROM Login");
        exec(db(), "DELETE FROM TimeLine");
        // The id is kept as text, so the helpers take it in the same way as made-up ids such as
        // "77" that belong to no user.
        userId = scalar(db(), "SELECT UserID FROM Users LIMIT 1").toString();
    }
    // Without a log-out the default is an invalid QVariant, which is stored as NULL: a login that
    // was never closed.
    void loginRow(qint64 no, const QString& user, const QString& at, const QVariant& out = {}) {
        insertRow(db(), "Login", {{"LoginNo", no}, {"UserID", user}, {"LoginDateTime", at}, {"LogOut", out}});
    }
    void action(qint64 loginNo, const QString& user, const QString& date, const QString& kind, const QVariant& amount,
                const QString& number = {}, const QString& description = {}) {
        // An empty number or description is stored as NULL and not as an empty string, so the
        // tests also cover missing values. Time and action are fixed because no test varies them.
        insertRow(db(), "TimeLine",
                  {{"LoginNo", loginNo}, {"UserID", user}, {"EntryDate", date}, {"EntryTime", "10:15:00 AM"},
                   {"TransactionType", kind}, {"ActionTaken", "New"}, {"OT2", number.isEmpty() ? QVariant() : number},
                   {"Description", description.isEmpty() ? QVariant() : description}, {"TotalAmount", amount}});
    }
    QString userId;
};

TEST_F(TimelineTest, LoginsNewestFirstWithTheirRowsByEntryDate) {
    loginRow(1, userId, "2025-03-01 09:00:00", "2025-03-01 18:00:00");
    loginRow(2, userId, "2025-03-02 09:30:00", "2025-03-02 17:45:10");
    loginRow(3, userId, "2025-03-03 08:05:00");
    action(2, userId, "2025-03-02", "Quick Receipt", 500.5, "7", "Ramesh (500.5+0)");
    // The amount is NULL here. It must read as a zero Amount and show as 0.00, while the missing
    // number and description stay blank.
    action(3, userId, "2025-03-03", "Quick Payment", {}, {}, {});
    // Inserted after the entry of 3 March but dated 27 February, so it must come first under login
    // 3.
    action(3, userId, "2025-02-27", "New Case", 1000.0, "12", "Rent, March");
    action(3, "99", "2025-03-03", "Quick Receipt", 1.0);  // another user's id under login 3

    const QVector<TimelineLogin> logins = readTimeline(db());
    ASSERT_EQ(logins.size(), 2);  // login 1 has no rows
    EXPECT_EQ(logins[0].loginNo, 3);
    EXPECT_EQ(logins[1].loginNo, 2);
    EXPECT_FALSE(logins[0].logOut.isValid());
    // Two and not three: an entry needs both the login number and the user of that login, so the
    // row of user 99 is left out.
    ASSERT_EQ(logins[0].entries.size(), 2);
    EXPECT_EQ(logins[0].entries[0].kind, "New Case");  // by the entry's own date
    EXPECT_EQ(logins[0].entries[1].amount, Amount());
    // 500.5 rupees must become exactly 50050 paise.
    EXPECT_EQ(logins[1].entries[0].amount, Amount::fromPaise(50050));

    frmTimeline w;
    EXPECT_EQ(w.GridRows->rowCount(), 0);
    w.cmdOK->click();
    w.cmdOK->click();  // twice: the same list once
    // Row 0 is the heading of login 3, rows 1 and 2 its entries, row 3 the heading of login 2 and
    // row 4 its entry.
    ASSERT_EQ(w.GridRows->rowCount(), 5);
    // A heading puts user, login date, login time and log-out time into the first four columns.
    // The last is blank here because login 3 has no log-out.
    const QStringList head{w.GridRows->cellText(0, 0), w.GridRows->cellText(0, 1), w.GridRows->cellText(0, 2),
                           w.GridRows->cellText(0, 3)};
    const QString name = scalar(db(), "SELECT UserName FROM Users LIMIT 1").toString();
    EXPECT_EQ(head, QStringList({name, "03-03-2025", "08:05:00 AM", ""}));
    EXPECT_EQ(w.GridRows->row(0).foreground, QColor(128, 0, 0));
    EXPECT_FALSE(w.GridRows->row(0).icon.isNull());
    EXPECT_EQ(w.GridRows->cellText(1, 0), "27-02-2025");
    EXPECT_EQ(w.GridRows->cellText(2, 4), "");
    EXPECT_EQ(w.GridRows->cellText(2, 5), "");
    EXPECT_EQ(w.GridRows->cellText(2, 6), "0.00");
    // The stored 17:45:10 is shown on the twelve-hour clock.
    EXPECT_EQ(w.GridRows->cellText(3, 3), "05:45:10 PM");
    EXPECT_EQ(w.GridRows->cellText(4, 6), "500.50");
}

TEST_F(TimelineTest, EmptyLogGivesAnEmptyGridAndNothingToExport) {
    frmTimeline w;
    w.cmdOK->click();
    EXPECT_EQ(w.GridRows->rowCount(), 0);
    EXPECT_TRUE(msg->records().empty());
    // With no rows the export only tells the user so and creates no file.
    w.cmdExcel->click();
    EXPECT_EQ(msg->texts(), QStringList({"No grid rows to export."}));
    EXPECT_FALSE(QFile::exists(home->path() + "/Exports/TimeLine.csv"));
}

// A login whose user was deleted is listed under a placeholder; older logins still follow.
TEST_F(TimelineTest, DeletedUsersLoginDoesNotStopTheList) {
    loginRow(1, userId, "2025-03-01 09:00:00");
    // The login without a user is the newer one, so it is listed first and would be the one to
    // break off the list.
    loginRow(2, "77", "2025-03-02 09:00:00");
    action(1, userId, "2025-03-01", "Quick Receipt", 10.0);
    action(2, "77", "2025-03-02", "Quick Receipt", 20.0);
    frmTimeline w;
    w.cmdOK->click();
    EXPECT_TRUE(msg->records().empty());
    ASSERT_EQ(w.GridRows->rowCount(), 4);
    EXPECT_EQ(w.GridRows->cellText(0, 0), deletedUserName("77"));
    // Row 2 is the heading of login 1, after the heading and single entry of login 2.
    EXPECT_EQ(w.GridRows->cellText(2, 1), "01-03-2025");
}

// The file goes into the home's Exports folder, replacing an older one, and the question says where.
TEST_F(TimelineTest, ExportWritesEveryCellFollowedByACommaAndReplacesTheFile) {
    const QString path = home->path() + "/Exports/TimeLine.csv";
    ASSERT_TRUE(QDir().mkpath(home->path() + "/Exports"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old text is longer than the new export, so writing without truncating would leave
        // its tail behind and spoil the lines compared below.
        old.write("old content that is longer than the new file will be, surely, very much longer ...........");
    }
    loginRow(4, userId, "2025-03-04 09:00:00");
    action(4, userId, "2025-03-04", "New Case", 1500.0, "3", "Rent, March");
    frmTimeline w;
    w.cmdOK->click();
    // No keeps the test from opening the file in another program.
    msg->answer(MsgResult::No);
    w.cmdExcel->click();
    ASSERT_EQ(msg->texts().size(), 1);
    EXPECT_EQ(msg->lastText(), "File " + QDir::toNativeSeparators(path) + " was saved.\nDo you want to open it?");
    QFile f(path);
    // Opened without the Text flag, so CR LF reaches the split unchanged on every platform.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    ASSERT_EQ(lines.size(), 4);  // heading, login, entry, and the empty rest after the last CR LF
    EXPECT_EQ(lines[0], "Date,Time,Entry,Action,Vch No.,Description,Value,Track,");
    // Six commas follow the time: its own and one for each of the five blank columns after it.
    EXPECT_TRUE(lines[1].endsWith(",09:00:00 AM,,,,,,"));
    // The comma in "Rent, March" becomes a blank beside the one already there, hence two blanks.
    // The blank Track column adds the last comma.
    EXPECT_EQ(lines[2], "04-03-2025,10:15:00 AM,New Case,New,3,Rent  March,1500.00,,");
    EXPECT_EQ(lines[3], "");
}

// A long description wraps within its column: its row grows, the others keep one line.
TEST_F(TimelineTest, LongDescriptionWrapsAndItsRowGrows) {
    loginRow(5, userId, "2025-03-05 09:00:00");
    action(5, userId, "2025-03-05", "Quick Receipt", 1.0, "1", "short");
    action(5, userId, "2025-03-06", "Quick Receipt", 1.0, "2",
           "a long description of the receipt that cannot fit on one line of a narrow column at all");
    frmTimeline w;
    // The window is kept narrow so that the long description cannot fit on one line.
    w.resize(700, 400);
    w.show();
    w.cmdOK->click();
    // Lets the pending layout work finish, since the row heights are measured right after.
    QApplication::processEvents();
    const int shortRow = w.Grid->visualRect(w.GridRows->index(1, 5)).height();
    const int longRow = w.Grid->visualRect(w.GridRows->index(2, 5)).height();
    // More than twice the height of a one-line row means that the text really wrapped, beyond a
    // small difference in padding.
    EXPECT_GT(longRow, shortRow * 2);
}

// The rows the quick entry writes show under the login in progress, with its user.
TEST_F(TimelineTest, RowsOfTheQuickEntryShowUnderTheCurrentLogin) {
    const LoginState& ls = login();
    // The quick entry is given no login number or user, so its row can only appear if a login row
    // exists for the current ones.
    loginRow(ls.CurrentLoginNo, QString::number(ls.CurrentUserID), "2025-03-07 10:00:00");
    QuickActivity a;
    a.voucherId = 44;
    a.entryDate = QDate(2025, 3, 7);
    a.kind = "Quick Receipt";
    a.saveAction = "New";
    a.partyName = "Ramesh";
    a.amount = Amount::fromPaise(150000);
    a.penalty = Amount::fromPaise(2550);
    a.vchNo = "12";
    // Writes the activity row. Amount and penalty are added into one total, 150000 + 2550 = 152550
    // paise, and the number shown is the voucher number 12, not the id 44.
    QuickStore::GetAddTimeLine(a);
    const QVector<TimelineLogin> logins = readTimeline(db());
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].userName, ls.CurrentUserName);
    ASSERT_EQ(logins[0].entries.size(), 1);
    const TimelineEntry& e = logins[0].entries[0];
    EXPECT_EQ(e.entryDate, QDate(2025, 3, 7));
    EXPECT_EQ(e.kind, "Quick Receipt");
    EXPECT_EQ(e.number, "12");
    EXPECT_EQ(e.amount, Amount::fromPaise(152550));
    // The activity carries no time of its own, so the store has to supply one.
    EXPECT_FALSE(e.time.isEmpty());
}

TEST(TimelineCsv, CommasBecomeBlanks) {
    // The comma ends a cell and does not just separate two, so a row of two cells has two commas
    // even when one is empty. Each line, the last included, ends in CR LF.
    EXPECT_EQ(timelineCsv({"A", "B"}, {{"x,y", ""}, {"", "z"}}), "A,B,\r\nx y,,\r\n,z,\r\n");
}

}  // namespace

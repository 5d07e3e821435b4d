/*
 * Tests making a new company: the financial year dates, the number a company gets, the checks on
 * what is typed, and the path of the keyboard through the create window. The window tests type
 * into the boxes, press the create button or call its handler, and then read both the company list
 * database and the new company's own database. The number test works without a window, on a list
 * and a data folder it rebuilds for each case. The keyboard tests share two helpers that name the
 * focused box and record the order in which boxes are reached, and they need an active window
 * first.
 */
#include "platform/Clock.h"
#include "AppTestUtil.h"
#include "app/AppEvents.h"
#include "app/CompanyService.h"
#include "app/LoginState.h"
#include "app/WindowHost.h"
#include "app/frmCreateCompany.h"
#include "app/frmLogin.h"
#include "platform/Db.h"
#include "support/Fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

class CreateCompanyTest : public HomeAndMsgTest {
protected:
    frmCreateCompany* show() { return showWindow<frmCreateCompany>("frmCreateCompany"); }
    // The named box that has the focus (a date box for its inner parts).
    static QString focused(QWidget* form) {
        // Climbs from the focused widget towards the form and stops at the first name that is not
        // Qt's own. The editor inside a date box has a name starting with "qt_", so it is passed
        // over and the answer is the date box around it.
        for (QWidget* f = QApplication::focusWidget(); f && f != form; f = f->parentWidget())
            if (!f->objectName().isEmpty() && !f->objectName().startsWith("qt_"))
                return f->objectName();
        // Reached when nothing has the focus, or when no named widget lies between the focus and
        // the form.
        return QString();
    }
    // Presses key until the focus has visited count boxes; the names in the order met.
    static QStringList walk(QWidget* form, Qt::Key key, qsizetype count,
                            const std::function<void(const QString&)>& onArrival = {}) {
        // The box that already has the focus counts as the first one met, so reaching count boxes
        // takes count - 1 moves.
        QStringList met{focused(form)};
        if (onArrival)
            onArrival(met.last());
        // The limit of 80 presses ends the walk when a key no longer moves the focus; the list is
        // then shorter than count and the caller's comparison fails.
        for (int presses = 0; presses < 80 && met.size() < count; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), key);
            const QString now = focused(form);
            // A press that stays inside the same box, as between the parts of a date, adds no
            // name. Only the last name is compared, so a box reached again later is listed twice
            // and shows up as a wrong order.
            if (now == met.last())
                continue;
            met << now;
            if (onArrival)
                onArrival(now);
        }
        return met;
    }
    int companies() { return scalar(CompanyListDb, "SELECT count(*) FROM Company").toInt(); }
};

}  // namespace

// January to March belong to the year that began the April before: 10 February 2025 gives 1 April
// 2024. The other two dates are the edges, the first day of a year and the last day of the one
// before.
TEST(CreateCompanyDefaults, FinancialYearRunsFromAprilToMarch) {
    EXPECT_EQ(currentFyStart(QDate(2025, 2, 10)), QDate(2024, 4, 1));
    EXPECT_EQ(currentFyStart(QDate(2025, 4, 1)), QDate(2025, 4, 1));
    EXPECT_EQ(currentFyStart(QDate(2025, 3, 31)), QDate(2024, 4, 1));
}

TEST_F(CreateCompanyTest, NewCompanyIsWrittenOpenedAndTheLoginFollows) {
    frmCreateCompany* w = show();
    // The expected dates come from the program's own clock, so the defaults can be checked on any
    // day. A start of 1 April 2024 must go with an end of 31 March 2025.
    const QDate start = currentFyStart(clockToday());
    EXPECT_EQ(w->dtpFrom->date(), start);
    EXPECT_EQ(w->dtpTo->date(), QDate(start.year() + 1, 3, 31));

    typeInto(w->txtCompanyName, "Shree Ganesh Finance");
    typeInto(w->txtAddress, "4 Station Road");
    typeInto(w->txtCity, "Nashik");
    typeInto(w->txtMobile, "9822000000");
    typeInto(w->txtEmail, "office@example.com");
    // Typed in small letters on purpose: the company's database must hold it in capitals.
    typeInto(w->txtGSTNo, "27abcde1234f1z5");
    typeInto(w->txtStateName, "Maharashtra");
    typeInto(w->txtStateCode, "27");
    typeInto(w->txtPincode, "422001");
    typeInto(w->txtCountryCode, "91");
    // Fixed dates replace the defaults, so the stored texts checked below do not depend on the day
    // of the run.
    w->dtpFrom->setDate(QDate(2024, 4, 1));
    w->dtpTo->setDate(QDate(2025, 3, 31));
    typeInto(w->txtUserName, "Owner");
    typeInto(w->txtPassword, "Pass1");
    typeInto(w->txtConfirmPassword, "Pass1");
    // A spy counts only what is emitted after it is made, so it has to exist before the click.
    QSignalSpy opened(&AppEvents::instance(), &AppEvents::companyOpened);
    w->cmdNew->click();

    EXPECT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    EXPECT_EQ(opened.count(), 1);
    // The row in the company list keeps its dates as day-month-year text, while the company's own
    // FinancialYear table, read further down, has year-month-day.
    auto row = firstRow(CompanyListDb, "SELECT * FROM Company");
    EXPECT_EQ(row.value("CompanyName").toString(), "Shree Ganesh Finance");
    EXPECT_EQ(row.value("city").toString(), "Nashik");
    EXPECT_EQ(row.value("StartDate").toString(), "01-04-2024");
    EXPECT_EQ(row.value("EndDate").toString(), "31-03-2025");
    const QString folder = row.value("path").toString();
    // The home starts without companies, so this one gets number 1 and the folder "Data 1".
    EXPECT_EQ(folder, dataPath() + "/Data 1");
    EXPECT_EQ(login().CompanyFolder, folder);
    EXPECT_EQ(Db::fileOf(CompanyDb), folder + "/Brevant12.db");

    auto company = firstRow(CompanyDb, "SELECT * FROM Company");
    // Several columns hold something other than their names say: the GST number is in DutyType,
    // the state code in SubName, the state name in EnableSED, the pincode in ExciseType and the
    // country code in ADD2. Renaming or remapping one breaks these checks.
    EXPECT_EQ(company.value("DutyType").toString(), "27ABCDE1234F1Z5");
    EXPECT_EQ(company.value("SubName").toString(), "27");
    EXPECT_EQ(company.value("EnableSED").toString(), "Maharashtra");
    EXPECT_EQ(company.value("ExciseType").toString(), "422001");
    EXPECT_EQ(company.value("ADD2").toString(), "91");
    EXPECT_EQ(scalar(CompanyDb, "SELECT EndDate FROM FinancialYear").toString(), "2025-03-31");
    auto user = firstRow(CompanyDb, "SELECT * FROM Users WHERE UserID=2");
    EXPECT_EQ(user.value("UserName").toString(), "Owner");
    EXPECT_EQ(user.value("UserPosition").toString(), "SUPER USER");
    // Compared without regard to letter case, so a password stored merely in capitals or small
    // letters fails too.
    EXPECT_FALSE(user.value("Password").toString().contains("Pass1", Qt::CaseInsensitive));

    frmLogin* l = openWindow<frmLogin>("frmLogin");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->txtUserName->text(), "Owner");
    EXPECT_EQ(l->lblCompanyName->text(), "Shree Ganesh Finance");
    // A window deleted through deleteLater goes only when its deferred delete event is handled.
    // Handling these events here lets the next line see whether the create window is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(openWindow<frmCreateCompany>("frmCreateCompany"));
}

// The number of a new company (and of its folder "Data n") is above the highest number ever given,
// which a home of an older version, without the mark, takes from the list's numbers and the
// "Data n" folders there; the folder of the number is not there. Finding it writes nothing.
TEST_F(CreateCompanyTest, NewNumberIsAboveEveryNumberGivenAndItsFolderIsFree) {
    // Each case states the recorded mark, the numbers in the list and the folders on disk; expect
    // is the number that must come out of the three.
    struct Case {
        const char* what;
        qint64 mark;  // 0: none
        QVector<int> listed;
        QStringList folders;
        int expect;
    };
    // Without a mark, "Data 7" beside a list ending at 2 gives 8. With mark 9 the folders no
    // longer raise the number, they only block it: 10 and 11 are taken, so 12 comes out although
    // "Data 20" exists. "Data 05" does not count as a numbered folder, so a list ending at 4 gives
    // 5.
    const Case cases[] = {
        {"an empty home", 0, {}, {}, 1},
        {"an older home: the list and its folders", 0, {1, 2}, {"Data 1", "Data 2"}, 3},
        {"an older home: a folder above the list", 0, {1, 2}, {"Data 1", "Data 2", "Data 7"}, 8},
        {"an older home: only folders named by a number count", 0, {4}, {"Data 05", "Data x", "Data 6 old", "Old 9"}, 5},
        {"the mark above the list", 9, {2}, {"Data 2"}, 10},
        {"the mark below the list", 3, {5}, {}, 6},
        {"a folder of the next number is there", 9, {2}, {"Data 2", "Data 10", "Data 11", "Data 20"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // List, mark and folders are all emptied, since anything left from the case before would
        // change the next number.
        exec(CompanyListDb, "DELETE FROM Company");
        exec(CompanyListDb, "DELETE FROM KeyMark");
        QDir(dataPath()).removeRecursively();
        QDir().mkpath(dataPath());
        if (c.mark > 0)
            markIssuedKey(Db::get(CompanyListDb), kCompanyIdMark, c.mark);
        // Only the row is written here; its folder exists only if the case names it, so list and
        // disk can disagree.
        for (int id : c.listed)
            exec(CompanyListDb, "INSERT INTO Company (CompanyID, CompanyName, path) VALUES (?, 'Firm', ?)",
                 {id, dataPath() + QString("/Data %1").arg(id)});
        for (const QString& f : c.folders)
            QDir(dataPath()).mkdir(f);
        // The order matters: nextCompanyId must leave the mark as it was, issueCompanyId then
        // returns the same number and records it, and only after that does the next number rise by
        // one.
        EXPECT_EQ(nextCompanyId(dataPath()), c.expect);
        EXPECT_EQ(issuedKeyMark(Db::get(CompanyListDb), kCompanyIdMark), c.mark);
        EXPECT_EQ(issueCompanyId(dataPath()), c.expect);
        EXPECT_EQ(issuedKeyMark(Db::get(CompanyListDb), kCompanyIdMark), c.expect);
        EXPECT_EQ(nextCompanyId(dataPath()), c.expect + 1);
    }
}

TEST_F(CreateCompanyTest, BadInputGetsAMessageAndCreatesNothing) {
    // Each row breaks one rule and keeps the other values valid, so the message can come only from
    // that rule. The long password has 16 characters, one above the limit, and the last row ends a
    // day before it starts.
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        const char* confirm;
        QDate from, to;
        const char* message;
    } cases[] = {
        {"", "Owner", "pw", "pw", {2024, 4, 1}, {2025, 3, 31}, "Enter Company Name"},
        {"   ", "Owner", "pw", "pw", {2024, 4, 1}, {2025, 3, 31}, "Enter Company Name"},
        {"Firm", "", "pw", "pw", {2024, 4, 1}, {2025, 3, 31}, "Enter User Name"},
        {"Firm", "Owner", "", "", {2024, 4, 1}, {2025, 3, 31}, "Enter Password"},
        {"Firm", "Owner", "pw", "pW", {2024, 4, 1}, {2025, 3, 31}, "Password and Confirm Password do not match."},
        {"Firm", "Owner", "Sixteen-chars-pw", "Sixteen-chars-pw", {2024, 4, 1}, {2025, 3, 31},
         "A password may have at most 15 characters."},
        {"Firm", "Owner", "pw", "pw", {2025, 4, 1}, {2025, 3, 31}, "The financial year must end after it starts."},
    };
    frmCreateCompany* w = show();
    for (const Case& c : cases) {
        msg->clear();
        typeInto(w->txtCompanyName, c.name);
        typeInto(w->txtUserName, c.user);
        typeInto(w->txtPassword, c.password);
        typeInto(w->txtConfirmPassword, c.confirm);
        w->dtpFrom->setDate(c.from);
        w->dtpTo->setDate(c.to);
        // The handler is called directly because its result is needed: false means nothing was
        // created.
        EXPECT_FALSE(w->cmdNew_Click()) << c.message;
        ASSERT_EQ(msg->records().size(), 1u) << c.message;
        EXPECT_EQ(msg->lastText(), c.message);
        EXPECT_EQ(msg->records().back().title, "Create Company");
    }
    // Checked once after all the cases: no row, no folder and no opened company may be left by any
    // of them.
    EXPECT_EQ(companies(), 0);
    EXPECT_TRUE(QDir(dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(Db::isOpen(CompanyDb));
    EXPECT_TRUE(openWindow<frmCreateCompany>("frmCreateCompany"));  // still open, boxes kept
    EXPECT_EQ(w->txtCompanyName->text(), "Firm");
}

TEST_F(CreateCompanyTest, TabAndEnterFollowTheOrderOnScreen) {
    const QStringList screen = {"txtCompanyName", "txtAddress",     "txtAddress2",  "txtCity",      "txtPincode",
                                "txtStateName",   "txtStateCode",   "txtPhone",     "txtMobile",    "txtEmail",
                                "txtWebsite",     "txtGSTNo",       "txtPAN",       "txtCountryCode", "dtpFrom",
                                "dtpTo",          "txtUserName",    "txtPassword",  "txtConfirmPassword", "cmdNew",
                                "cmdClose"};
    frmCreateCompany* w = show();
    // Key presses go to the application's focus widget, which exists only while one of its windows
    // is active, so the test stops here if activation fails.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtCompanyName->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(walk(w, Qt::Key_Tab, screen.size()), screen);

    // Enter moves on from every box as Tab does, as far as the Create button.
    w->txtCompanyName->setFocus(Qt::OtherFocusReason);
    // One name fewer than the full list: the walk ends on arriving at cmdNew, before Enter could
    // be pressed on the button itself.
    EXPECT_EQ(walk(w, Qt::Key_Return, screen.size() - 1), screen.mid(0, screen.size() - 1));
    EXPECT_TRUE(msg->records().empty());
}

TEST_F(CreateCompanyTest, DataTypedInScreenOrderWithTabLandsInItsBoxes) {
    // What a user types, box after box as they stand on the screen, pressing Tab after each.
    const std::pair<const char*, const char*> typed[] = {
        {"txtCompanyName", "Shree Ganesh Finance"}, {"txtAddress", "4 Station Road"}, {"txtAddress2", "Near Bus Stand"},
        {"txtCity", "Nashik"},         {"txtPincode", "422001"},          {"txtStateName", "Maharashtra"},
        {"txtStateCode", "27"},        {"txtPhone", "0253-2570000"},      {"txtMobile", "9822000000"},
        {"txtEmail", "office@example.com"}, {"txtWebsite", "example.com"}, {"txtGSTNo", "27ABCDE1234F1Z5"},
        {"txtPAN", "ABCDE1234F"},      {"txtCountryCode", "91"},          {"dtpFrom", nullptr},
        {"dtpTo", nullptr},            {"txtUserName", "Owner"},          {"txtPassword", "Pass1"},
        {"txtConfirmPassword", "Pass1"}};
    frmCreateCompany* w = show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->txtCompanyName->setFocus(Qt::OtherFocusReason);
    for (const auto& [box, text] : typed) {
        if (text) {
            // The keys go to whatever has the focus, not to the box named in the table. A wrong
            // tab order therefore puts the text in another box and shows up as a wrong column
            // below.
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            continue;
        }
        // A date box is left as shown: Tab steps through its day, month and year first.
        const QString here = focused(w);
        // Four presses at most: up to three move through the parts of the date and one leaves the
        // box. The loop ends as soon as the focused name changes.
        for (int i = 0; i < 4 && focused(w) == here; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(focused(w), "cmdNew");
    w->cmdNew->click();
    ASSERT_TRUE(msg->records().empty()) << msg->lastText().toStdString();
    auto company = firstRow(CompanyDb, "SELECT * FROM Company");
    // Pairs a column with the position of its text in typed: ADD2 has 13, which is txtCountryCode
    // and so "91".
    const std::pair<const char*, int> stored[] = {
        {"CompanyName", 0}, {"address", 1}, {"address2", 2}, {"city", 3},   {"ExciseType", 4},
        {"EnableSED", 5},   {"SubName", 6}, {"phone", 7},    {"mobile", 8}, {"Email", 9},
        {"Website", 10},    {"DutyType", 11}, {"ITPAN", 12}, {"ADD2", 13}};
    for (const auto& [column, index] : stored)
        EXPECT_EQ(company.value(column).toString().toStdString(), typed[index].second) << column;
    // The password is not readable in the database, so logging in shows that the user name and
    // password reached their own boxes.
    EXPECT_TRUE(Login("Owner", "Pass1"));
}

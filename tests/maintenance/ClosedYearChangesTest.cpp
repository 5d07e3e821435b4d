// What a closed year changes after the year change reaches the next year whole through the opening
// balance editor's update: an account the closed year merges into another and deletes opens at
// nothing, a Save from a grid narrowed by its filters writes every account's update, a late party
// comes into this year's group of its group's key, an account deleted here stays deleted, and an
// update from a year that is itself behind its previous year takes nothing.
#include "app/LoginState.h"
#include "loans/LoanFixture.h"
#include "maintenance/Backup.h"
#include "maintenance/YearChange.h"
#include "masters/AccountService.h"
#include "masters/Groups.h"
#include "masters/frmAccounts.h"
#include "masters/frmOpeningBalances.h"
#include "support/PreviousYearUpdate.h"
#include "support/ScriptedMsg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace hv::test {
namespace {

class ClosedYearChangesTest : public LoanFixture {
protected:
    void TearDown() override {
        closeOpenWindows();
        LoanFixture::TearDown();
    }
    QString nextYear() {
        const QDate start = login().FyEnd.addDays(1);
        return changeYearAndLogIn(start, start.addYears(1).addDays(-1));
    }
    QString opening(qint64 id) {
        return scalar(db(), "SELECT DC || ' ' || printf('%.2f', OpBal) FROM Account WHERE AccountID = ?", {id}).toString();
    }
    // The opening trial balance: every account's signed opening, added up (nothing when it agrees).
    Amount openingDifference() {
        Amount sum;
        for (const QVariantMap& r : rows(db(), "SELECT OpBal1 FROM Account"))
            sum += Amount::fromStored(r.value("OpBal1"));
        return sum;
    }
    // Deletes the account in the account window, answering Yes.
    void deleteInAccountWindow(qint64 id) {
        frmAccounts w;
        w.show();
        w.fillStored(*storedAccountById(id), QString());
        msg->clear();
        msg->answer(MsgResult::Yes);
        w.cmdDelete_Click();
        ASSERT_EQ(msg->lastText(), "Account Delete") << msg->texts().join("\n").toStdString();
    }
};

// 1,000 paid to a duplicate "Ravi Kumar (2)"; after the change the closed year moves the payment to
// Ravi Kumar and deletes the duplicate in the account window. The update opens the duplicate at
// nothing, names it, and the new year's openings agree; an update run again names it no more.
TEST_F(ClosedYearChangesTest, AnAccountDeletedInTheClosedYearOpensAtNothing) {
    AccountRecord r;
    r.name = "Ravi Kumar (2)";
    r.groupName = "Sundry Debtors";
    r.debit = true;
    const qint64 duplicate = saveAccount(r, {}, {}).id;
    const qint64 paid = cheque(1000, QDate(2025, 2, 10), "111", kLoanBank, duplicate);
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    ASSERT_EQ(opening(duplicate), "D 1000.00");

    openYearAndLogIn(first);
    cheque(1000, QDate(2025, 2, 10), "111", kLoanBank, kLoanRavi, paid);
    deleteInAccountWindow(duplicate);

    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("Accounts of this year that the previous year no longer holds (deleted there after the year "
                              "change, or not in a file of it put back from a backup) open here at nothing: Ravi Kumar "
                              "(2)."))
        << said.toStdString();
    EXPECT_EQ(opening(duplicate), "C 0.00");
    EXPECT_EQ(opening(kLoanRavi), "D 1000.00");
    EXPECT_EQ(opening(kLoanBank), "C 1000.00");
    EXPECT_EQ(openingDifference().format00(), "0.00");
    EXPECT_FALSE(updateAndSave(*msg).contains("Ravi Kumar (2)"));
}

// The second year lends Sita 2,000 in cash and issues her a cheque of 400 after the third year is
// made; the third year's editor, narrowed to "Sita", updates and saves: Sita, Cash and the bank all
// open the third year as the second closes, the update says the accounts left out change too, and
// the third year is up to date.
TEST_F(ClosedYearChangesTest, ASaveFromAFilteredGridWritesEveryAccountsUpdate) {
    const QString second = nextYear();
    const QString third = nextYear();
    openYearAndLogIn(second);
    LoanEntryForm lent = entryForm("1", 2000, kLoanSita);
    lent.date = QDate(2026, 3, 10);
    saveLoanEntry(lent);
    cheque(400, QDate(2026, 3, 12), "222");

    openYearAndLogIn(third);
    frmOpeningBalances w;
    w.txtSearch->setText("Sita");
    ASSERT_EQ(w.Grid->rowCount(), 1);
    msg->clear();
    w.lblAutoUpdate_Click();
    EXPECT_TRUE(msg->lastText().contains("Opening balances changed of accounts the list does not show (its filters leave "
                                         "them out): 2 (Save keeps them too)."))
        << msg->lastText().toStdString();
    w.cmdSave_Click();
    ASSERT_EQ(msg->lastText(), "Opening Balance Updated Sucessfully");
    EXPECT_EQ(opening(kLoanSita), "D 2400.00");
    EXPECT_EQ(opening(kLoanCash), "C 2000.00");
    EXPECT_EQ(opening(kLoanBank), "C 400.00");
    EXPECT_EQ(openingDifference().format00(), "0.00");
    msg->clear();
    openYearAndLogIn(third);
    EXPECT_TRUE(msg->records().empty()) << msg->texts().join("\n").toStdString();
}

// A party the closed year makes after the change, in a group that either year renamed since,
// comes into this year's group of the same key and opens at its closing there: Kamala Devi, lent
// 3,000 and paid 300 by cheque, who repaid 1,100, opens at 2,200 Dr under the name the group has
// here, no group is made beside it, and the openings agree. A group each year made after the change
// under one key is two groups: she is not brought, and the update says why. The list, unfiltered,
// counts her as brought, never among the accounts it leaves out.
struct LateGroupCase {
    const char* what;
    qint64 group;  // her group's key in the closed year
    std::function<void()> there, here;  // each year's own change of its groups, after the change
    const char* groupThere;             // her group's name in the closed year
    const char* groupHere;              // her group's name here; nullptr: she is not brought
};
void PrintTo(const LateGroupCase& c, std::ostream* os) { *os << c.what; }

class LateGroupTest : public ClosedYearChangesTest, public ::testing::WithParamInterface<LateGroupCase> {};

TEST_P(LateGroupTest, ALatePartyComesIntoThisYearsGroupOfItsGroupsKey) {
    const LateGroupCase& c = GetParam();
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    if (c.here)
        c.here();
    const int groupsHere = scalar(db(), "SELECT COUNT(*) FROM AccountsGroup").toInt();

    openYearAndLogIn(first);
    if (c.there)
        c.there();
    AccountRecord r;
    r.name = "Kamala Devi";
    r.groupName = c.groupThere;
    r.debit = true;
    const qint64 kamala = saveAccount(r, {}, {}).id;
    ASSERT_EQ(scalar(db(), "SELECT AccountsGroupID FROM Account WHERE AccountID = ?", {kamala}).toLongLong(), c.group);
    LoanEntryForm lent = entryForm("9", 3000, kamala);
    lent.date = QDate(2025, 1, 10);
    saveLoanEntry(lent);
    cheque(300, QDate(2025, 1, 10), "901", kLoanBank, kamala);
    LoanReceiptForm repaid = receiptForm("9", 1100, false, kamala);
    repaid.date = QDate(2025, 2, 10);
    saveLoanReceipt(repaid);

    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    EXPECT_FALSE(said.contains("the list does not show")) << said.toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup").toInt(), groupsHere);
    if (!c.groupHere) {
        EXPECT_TRUE(said.contains("Accounts of the previous year made after the year change whose group this year does not "
                                  "have are not brought, nor their openings and open items: Kamala Devi (group " +
                                  QString::fromUtf8(c.groupThere) + ")."))
            << said.toStdString();
        EXPECT_FALSE(storedAccountById(kamala));
        return;
    }
    EXPECT_TRUE(said.contains("Accounts brought in from the previous year with their openings (named below): 1 "))
        << said.toStdString();
    EXPECT_TRUE(said.contains("are brought into this year with their openings and open items: Kamala Devi (" +
                              QString::fromUtf8(c.groupHere) + ")."))
        << said.toStdString();
    EXPECT_EQ(scalar(db(), "SELECT CAST(AccountsGroupID AS INTEGER) || ' ' || AccountsGroupName FROM Account WHERE AccountID = ?", {kamala})
                  .toString(),
              QString::number(c.group) + " " + c.groupHere);
    EXPECT_EQ(opening(kamala), "D 2200.00");
    EXPECT_EQ(openingDifference().format00(), "0.00");
}

INSTANTIATE_TEST_SUITE_P(
    Groups, LateGroupTest,
    ::testing::Values(
        LateGroupCase{"CUSTOMERS in both years", 99, {}, {}, "CUSTOMERS", "CUSTOMERS"},
        LateGroupCase{"CUSTOMERS renamed here", 99, {},
                      [] { saveGroup({"CLIENTS", false, "Sundry Debtors", false}, 99); }, "CUSTOMERS", "CLIENTS"},
        LateGroupCase{"CUSTOMERS renamed in the closed year", 99,
                      [] { saveGroup({"CLIENTS", false, "Sundry Debtors", false}, 99); }, {}, "CLIENTS", "CUSTOMERS"},
        LateGroupCase{"a group of the company's own renamed here", 301, {},
                      [] { saveGroup({"LOCAL VENDORS", false, "Sundry Creditors", false}, 301); }, "LOCAL SUPPLIERS",
                      "LOCAL VENDORS"},
        LateGroupCase{"a group each year made after the change under one key", 302,
                      [] { saveGroup({"FIELD STAFF", false, "Sundry Debtors", false}); },
                      [] { saveGroup({"FIELD AGENTS", false, "Sundry Debtors", false}); }, "FIELD STAFF", nullptr}),
    [](const ::testing::TestParamInfo<LateGroupCase>& i) { return "Case" + std::to_string(i.index); });

// The company's own group LOCAL SUPPLIERS, copied by the year change and renamed LOCAL VENDORS here,
// is still one group at the second update: the first brings nothing; the closed year then makes
// Meena Traders in it, 750.00 Cr; the second update brings her into LOCAL VENDORS, no group made.
TEST_F(ClosedYearChangesTest, ASecondUpdateStillFindsAGroupRenamedHereByItsKey) {
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    saveGroup({"LOCAL VENDORS", false, "Sundry Creditors", false}, 301);
    const int groupsHere = scalar(db(), "SELECT COUNT(*) FROM AccountsGroup").toInt();
    const QString firstSaid = updateAndSave(*msg);
    EXPECT_FALSE(firstSaid.contains("are brought into this year")) << firstSaid.toStdString();

    openYearAndLogIn(first);
    AccountRecord r;
    r.name = "Meena Traders";
    r.groupName = "LOCAL SUPPLIERS";
    r.debit = false;
    r.opBal = Amount::fromPaise(75000);
    const qint64 meena = saveAccount(r, {}, {}).id;

    openYearAndLogIn(second);
    const QString said = updateAndSave(*msg);
    EXPECT_TRUE(said.contains("are brought into this year with their openings and open items: Meena Traders (LOCAL "
                              "VENDORS)."))
        << said.toStdString();
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM AccountsGroup").toInt(), groupsHere);
    EXPECT_EQ(scalar(db(), "SELECT CAST(AccountsGroupID AS INTEGER) || ' ' || AccountsGroupName FROM Account WHERE "
                           "AccountID = ?",
                     {meena})
                  .toString(),
              "301 LOCAL VENDORS");
    EXPECT_EQ(opening(meena), "C 750.00");
}

// A party the closed year makes after the change, brought by an update and deleted here since,
// stays deleted over the updates after it, however the closed year goes on with it.
TEST_F(ClosedYearChangesTest, ALatePartyDeletedHereStaysDeleted) {
    const QString first = login().CompanyFolder;
    const QString second = nextYear();
    openYearAndLogIn(first);
    AccountRecord r;
    r.name = "Late Party";
    r.groupName = "Sundry Debtors";
    r.debit = true;
    r.opBal = Amount::fromPaise(50000);
    const qint64 late = saveAccount(r, {}, {}).id;

    openYearAndLogIn(second);
    updateAndSave(*msg);
    ASSERT_EQ(opening(late), "D 500.00");
    deleteInAccountWindow(late);

    openYearAndLogIn(first);
    cheque(200, QDate(2025, 3, 5), "701", kLoanBank, late);
    openYearAndLogIn(second);
    for (int run = 0; run < 2; ++run) {
        const QString said = updateAndSave(*msg);
        EXPECT_FALSE(said.contains("Late Party (")) << said.toStdString();
        EXPECT_FALSE(storedAccountById(late));
    }
    EXPECT_EQ(opening(kLoanBank), "C 200.00");
}

// The second of three years put back from its archive after it took in a late cheque of the
// first: it holds the first year as it was carried before. The third year's update names the second
// as behind the first, and takes nothing; updated in order, the second and then the third, each
// opens as the year before it closes (Ravi 1,100 Dr, Sita 5,500 Dr, the bank 6,600 Cr).
TEST_F(ClosedYearChangesTest, AnUpdateFromAYearBehindItsOwnPreviousYearNamesItAndTakesNothing) {
    const QString first = login().CompanyFolder;
    cheque(5500, QDate(2025, 2, 10), "101", kLoanBank, kLoanSita);
    const QString second = nextYear();
    QTemporaryDir backups;
    const QString archive = backups.path() + "/second.zip";
    WriteBackupArchive(second + "/Brevant12.db", archive, "Brevant12.db");
    const QString third = nextYear();

    openYearAndLogIn(first);
    cheque(1100, QDate(2025, 3, 1), "102", kLoanBank, kLoanRavi);
    for (const QString& year : {second, third}) {
        openYearAndLogIn(year);
        updateAndSave(*msg);
        ASSERT_EQ(opening(kLoanRavi), "D 1100.00") << year.toStdString();
    }
    RestoreBackupArchive(archive, second);

    openYearAndLogIn(third);
    const EditorUpdateTold told = updateInEditor(*msg);
    EXPECT_EQ(told.update,
              "An earlier financial year has not taken in what its own previous year changed after its figures were "
              "carried into it: 01-04-2025 To 31-03-2026 (in " + second + "), behind its previous year 01-04-2024 To "
              "31-03-2025 (in " + first + "). This year would take from the previous year what it carried before. "
              "Update that year from its previous year first, then each year after it in turn up to this one, the "
              "earliest first (Opening Balance Editor, \"Click here to Automatically Update From Previous Year Closing "
              "Balances\", then Save). Nothing was changed.");
    EXPECT_EQ(opening(kLoanRavi), "D 1100.00");

    for (const QString& year : {second, third}) {
        openYearAndLogIn(year);
        const QString said = updateAndSave(*msg);
        EXPECT_FALSE(said.contains("An earlier financial year")) << said.toStdString();
        EXPECT_EQ(opening(kLoanRavi), "D 1100.00") << year.toStdString();
        EXPECT_EQ(opening(kLoanSita), "D 5500.00") << year.toStdString();
        EXPECT_EQ(opening(kLoanBank), "C 6600.00") << year.toStdString();
        EXPECT_EQ(openingDifference().format00(), "0.00");
    }
}

}  // namespace
}  // namespace hv::test

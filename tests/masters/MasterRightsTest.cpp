// The rights of "Accounts Master" and "Loan Master": the account master opens only with View (to
// read without Modify) and for a new account only with Add as well, and neither master saves or
// deletes without the right; each refusal is shown once and nothing is written.
#include "AccountTestUtil.h"
#include "app/LoginState.h"
#include "app/Rights.h"
#include "app/WindowHost.h"
#include "masters/AccountLoader.h"
#include "masters/LoanMaster.h"
#include "masters/frmAccounts.h"
#include "masters/frmLoanMaster.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hv;
using namespace hv::test;

namespace {

// Checks that a withheld right stops the action at the moment it is tried, with exactly one
// message and no change in the database. A test first stores the record it needs, then calls
// LoginWithout with the area and right to withhold, and only then opens a window and presses its
// buttons. The outcome is read from two sides: the texts in msg, cleared just before the step
// under test, and a query on the table concerned.
class MasterRightsTest : public AccountsTest {
protected:
    // Gives the open account master, or null when there is none, which is how the tests tell that
    // a refused call left no window behind.
    static frmAccounts* accountWindow() { return openWindow<frmAccounts>(QStringLiteral("frmAccounts")); }
    // Counts by exact name, so 0 shows that a refused save wrote nothing.
    qint64 accounts(const QString& name) {
        return scalar(db(), "SELECT COUNT(*) FROM Account WHERE AccountName = ?", {name}).toLongLong();
    }
};

// The window opens silently and even offers "Updat&e"; the missing right is noticed only when that
// button is pressed.
TEST_F(MasterRightsTest, AccountOpensToReadWithoutModify) {
    const qint64 id = newAccount("Ravi Kumar");
    LoginWithout({{RightsArea::Accounts, Right::Modify}});
    msg->clear();
    frmAccounts* w = LoadAccountForUpdate("Ledger", qint64(0), "Ravi Kumar");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(msg->texts().isEmpty());
    ASSERT_EQ(w->cmdAdd->text(), "Updat&e");
    EXPECT_EQ(w->txtAccountName->text(), "Ravi Kumar");
    w->txtAccountName->setText("Ravi Kumar Changed");
    w->cmdAdd->click();
    // The sentence is written out in full here, while the other tests take it from noRightText, so
    // this check is the one that holds its wording fixed.
    EXPECT_EQ(msg->texts(),
              QStringList{"You do not have the right to Modify in Accounts Master. Ask the administrator."});
    // Looked up by id and not by name, so a rename that slipped through would show as the changed
    // name.
    EXPECT_EQ(scalar(db(), "SELECT AccountName FROM Account WHERE AccountID = ?", {id}).toString(), "Ravi Kumar");
}

// Without View the account master opens by no door, and the refusal names View.
TEST_F(MasterRightsTest, AccountIsNotOpenedWithoutView) {
    newAccount("Ravi Kumar");
    LoginWithout({{RightsArea::Accounts, Right::View}});
    // Four ways to open the same window, each of which must refuse by itself. Comparing the whole
    // list of texts also catches a way that reports the refusal twice.
    const std::function<void()> doors[] = {
        [] { LoadAccountForUpdate("Ledger", qint64(0), "Ravi Kumar"); },
        [] { ShowAccountForNew(); },
        [] { ShowAccountForCaller("SPAYMENT"); },
        [] { showWindow<frmAccounts>(QStringLiteral("frmAccounts")); },
    };
    for (const auto& open : doors) {
        msg->clear();
        open();
        EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::View)});
        EXPECT_EQ(accountWindow(), nullptr);
    }
}

TEST_F(MasterRightsTest, AccountOpenedForChangeIsNotDeletedWithoutDelete) {
    const qint64 id = newAccount("Ravi Kumar");
    LoginWithout({{RightsArea::Accounts, Right::Delete}});
    frmAccounts* w = LoadAccountForUpdate("Ledger", qint64(0), "Ravi Kumar");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cmdAdd->text(), "Updat&e");
    // Delete stays enabled without the right; the refusal comes on the click and not from a greyed
    // button.
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    msg->clear();
    w->cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Delete)});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM Account WHERE AccountID = ?", {id}).toInt(), 1);

    // Modify is held: the change is saved.
    w->txtAddress->setText("12 New Road");
    msg->clear();
    w->cmdAdd->click();
    EXPECT_EQ(scalar(db(), "SELECT Address FROM Account WHERE AccountID = ?", {id}).toString(), "12 New Road");
    // Only the absence of the Modify refusal is checked, so other messages from the save do not
    // matter.
    EXPECT_FALSE(msg->texts().contains(noRightText(RightsArea::Accounts, Right::Modify)));
}

// Without Add no new account: the new-account door refuses, and the master opened all the same
// does not save one.
TEST_F(MasterRightsTest, NoNewAccountWithoutAdd) {
    LoginWithout({{RightsArea::Accounts, Right::Add}});
    msg->clear();
    EXPECT_EQ(ShowAccountForNew(), nullptr);
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Add)});
    EXPECT_EQ(accountWindow(), nullptr);

    // This way in needs no Add right, so the window opens ready for a new account and the save has
    // to do its own check.
    auto* w = showWindow<frmAccounts>(QStringLiteral("frmAccounts"));
    ASSERT_EQ(w->cmdAdd->text(), "&Save");
    w->txtAccountName->setText("New Party");
    msg->clear();
    w->cmdAdd->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::Accounts, Right::Add)});
    EXPECT_EQ(accounts("New Party"), 0);
    // The refused save must leave the typed name in the window.
    EXPECT_EQ(w->txtAccountName->text(), "New Party");
}

TEST_F(MasterRightsTest, LoanTypeIsNotAddedWithoutAdd) {
    LoginWithout({{RightsArea::LoanMaster, Right::Add}});
    frmLoanMaster w;
    w.cmdNew->click();
    w.txtLoanMasterName->setText("Gold Loan");
    // The first press of cmdNew only starts the entry. Clearing here means that just the messages
    // of the second press, the save, are compared.
    msg->clear();
    w.cmdNew->click();
    EXPECT_EQ(msg->texts(), QStringList{noRightText(RightsArea::LoanMaster, Right::Add)});
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM LoanMaster").toInt(), 0);
    EXPECT_EQ(w.txtLoanMasterName->text(), "Gold Loan");
}

TEST_F(MasterRightsTest, ReopenedLoanTypeIsNeitherChangedNorDeletedWithoutTheRights) {
    // The row is inserted directly under a known id, so that the loan type can be opened as "3"
    // below.
    insertRow(db(), "LoanMaster", {{"LoanMasterID", 3}, {"LoanMasterName", "Bike"}});
    LoginWithout({{RightsArea::LoanMaster, Right::Modify}, {RightsArea::LoanMaster, Right::Delete}});
    frmLoanMaster* w = LoadLoanMasterForUpdate("", "3", "");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cmdNew->text(), "Updat&e");
    w->txtLoanMasterName->setText("Scooter");
    msg->clear();
    w->cmdNew->click();
    // Pressed straight after the refused update, so the two refusals are expected in this order:
    // Modify, then Delete.
    w->cmdDelete->click();
    EXPECT_EQ(msg->texts(), QStringList({noRightText(RightsArea::LoanMaster, Right::Modify),
                                         noRightText(RightsArea::LoanMaster, Right::Delete)}));
    // One query covers both refusals: "Scooter" would mean the change was saved, and an empty text
    // that the row was deleted.
    EXPECT_EQ(scalar(db(), "SELECT LoanMasterName FROM LoanMaster WHERE LoanMasterID = 3").toString(), "Bike");
}

}  // namespace
